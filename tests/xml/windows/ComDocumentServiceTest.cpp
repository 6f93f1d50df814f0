// The COM document service as the Windows binding uses it: the identifiers written
// out in the backend, the two document classes, element text stored exactly as given,
// the limits the service takes as document properties and the layer's own where it
// does not, and what the service itself does where wine's service does otherwise.

#include <map>
#include <msxml2.h>
#include <new>
#include <string>
#include <windows.h>

#include <gtest/gtest.h>

#include "KnownDeviations.h"
#include "XmlTestSupport.h"
#include "kit/Utf.h"
#include "xml/DocumentLimits.h"
#include "xml/DocumentService.h"
#include "xml/windows/Bstr.h"
#include "xml/windows/ComDocument.h"
#include "xml/windows/ComIdentifiers.h"
#include "xml/windows/ComPtr.h"
#include "xml/windows/DocumentService.h"
#include "xml/windows/Variant.h"

namespace pellar::xmlservice {
namespace {

using test::accepts;
using test::KnownDeviation;

// COM for the test's own thread, so the documents below are created at the first try.
class ComDocumentServiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(initialiseThread()); }
    void TearDown() override { uninitialiseThread(); }
};

TEST_F(ComDocumentServiceTest, ElementInterfaceIdIsTheSystemsOwn) {
    // The import library knows this one; the other identifiers have no import-library
    // counterpart and are proven by the creation tests below.
    EXPECT_TRUE(IsEqualGUID(elementInterfaceId, IID_IXMLDOMElement));
}

TEST_F(ComDocumentServiceTest, BothClassesGiveAVersion3Document) {
    for (const DocumentClass documentClass : {DocumentClass::forFile, DocumentClass::forText}) {
        const auto document = createDocument(documentClass);
        ASSERT_NE(document, nullptr);
        document->setAsync(false);
        ASSERT_TRUE(document->loadXML(u"<r a='1'><b>x</b></r>"));
        const auto root = document->documentElement();
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->isElement());
        EXPECT_EQ(root->nodeName(), u"r");
        const auto child = root->firstChild();
        ASSERT_NE(child, nullptr);
        const auto text = child->firstChild();
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->isElement());
        EXPECT_EQ(text->nodeName(), u"#text");
    }
}

TEST_F(ComDocumentServiceTest, ElementTextIsStoredAsCharacterDataExactlyAsGiven) {
    const auto document = createDocument(DocumentClass::forText);
    ASSERT_NE(document, nullptr);
    document->setAsync(false);
    ASSERT_TRUE(document->loadXML(u"<r/>"));
    const auto root = document->documentElement();
    for (const std::u16string text : {u"plain", u"a&b", u"k=1&v=2<3", u"&amp; stays literal", u"&lt;", u" x "}) {
        const auto element = document->createElement(u"e");
        element->putText(text);
        root->appendChild(*element);
        const auto content = element->firstChild();
        ASSERT_NE(content, nullptr) << kit::toUtf8(text);
        EXPECT_EQ(content->nodeValue(), text);
    }
    const auto empty = document->createElement(u"e");
    empty->putText(u"");
    EXPECT_FALSE(empty->hasChildNodes());
}

std::u16string nested(std::size_t depth) {
    std::u16string text;
    for (std::size_t i = 0; i < depth; ++i) {
        text += u"<e>";
    }
    text += u"x";
    for (std::size_t i = 0; i < depth; ++i) {
        text += u"</e>";
    }
    return text;
}

std::u16string rootName(Document &document) {
    const auto root = document.documentElement();
    return root == nullptr ? u"(none)" : root->nodeName();
}

TEST_F(ComDocumentServiceTest, ServiceTakesTheLimitPropertiesOfEveryDocument) {
    for (const DocumentClass documentClass : {DocumentClass::forFile, DocumentClass::forText}) {
        const auto document = std::dynamic_pointer_cast<ComDocument>(createDocument(documentClass));
        ASSERT_NE(document, nullptr);
        const ServiceLimits limits = document->enforcedByService();
        EXPECT_TRUE(limits.documentType);
        if (!limits.elementDepth && !limits.documentSize && accepts(KnownDeviation::limitPropertiesRefused)) {
            continue;
        }
        EXPECT_TRUE(limits.elementDepth);
        EXPECT_TRUE(limits.documentSize);
    }
}

// The service itself, without the layer's check before it: where it takes ProhibitDTD,
// a document type declaration stops the parse.
TEST_F(ComDocumentServiceTest, ServiceThatTakesProhibitDtdRefusesADeclaration) {
    IXMLDOMDocument2 *raw = nullptr;
    ASSERT_EQ(
        CoCreateInstance(documentClassId, nullptr, CLSCTX_ALL, documentInterfaceId, reinterpret_cast<void **>(&raw)),
        S_OK);
    const ComPtr<IXMLDOMDocument2> document = ComPtr<IXMLDOMDocument2>::attach(raw);
    ASSERT_EQ(document->put_async(VARIANT_FALSE), S_OK);
    ASSERT_EQ(document->put_resolveExternals(VARIANT_FALSE), S_OK);
    const Bstr property(u"ProhibitDTD");
    if (FAILED(document->setProperty(property.get(), Variant::fromBool(true).get()))) {
        GTEST_SKIP() << "this service does not know ProhibitDTD: the layer's own check stands alone";
    }
    const Bstr text(u"<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>");
    VARIANT_BOOL loaded = VARIANT_TRUE;
    EXPECT_TRUE(SUCCEEDED(document->loadXML(text.get(), &loaded)));
    if (loaded == VARIANT_TRUE && accepts(KnownDeviation::documentTypeProhibitionIgnored)) {
        return;
    }
    EXPECT_EQ(loaded, VARIANT_FALSE);
}

// The limits hold whichever document property the service refuses: the layer then
// checks the text or the file's bytes itself, before the service sees them.
struct Refusal {
    const char *name;
    ServiceLimits refused;
};

class ForcedRefusalTest : public ComDocumentServiceTest, public ::testing::WithParamInterface<Refusal> {
protected:
    std::shared_ptr<Document> document(DocumentClass documentClass) {
        auto created = createDocumentRefusing(documentClass, GetParam().refused);
        if (created != nullptr) {
            created->setAsync(false);
        }
        return created;
    }
};

TEST_P(ForcedRefusalTest, TextsDeeperThanTheLimitOrWithADocumentTypeNeverReachTheService) {
    const auto parsed = document(DocumentClass::forText);
    ASSERT_NE(parsed, nullptr);
    EXPECT_TRUE(parsed->loadXML(nested(maxElementDepth)));
    ASSERT_TRUE(parsed->loadXML(u"<old/>"));
    const std::u16string refused[] = {
        nested(maxElementDepth + 1),
        u"<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>",
        u"<?xml version='1.0'?>\n<!-- c --><?p i?>  <!DOCTYPE a><a/>",
        u"<!DOCTYPE a SYSTEM 'http://127.0.0.1:9/x.dtd'><a/>",
    };
    for (const std::u16string &text : refused) {
        EXPECT_FALSE(parsed->loadXML(text)) << kit::toUtf8(text.substr(0, 60));
        // A text the service had parsed would have replaced the document (wine's, which
        // ignores ProhibitDTD, parses a declaration without entities): it is still there.
        EXPECT_EQ(rootName(*parsed), u"old") << kit::toUtf8(text.substr(0, 60));
    }
    // Markup characters inside comments, sections, instructions and attribute values
    // are not markup: the text is as deep as its elements.
    EXPECT_TRUE(parsed->loadXML(u"<a b='x>y' c=\"/>\"><!--<e><e>--><![CDATA[<!DOCTYPE <e>]]><?p <!x?></a>"));
    EXPECT_EQ(rootName(*parsed), u"a");
}

TEST_P(ForcedRefusalTest, FilesAreCheckedTooAndStillDecodedByTheService) {
    const auto loaded = document(DocumentClass::forFile);
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->loadXML(u"<old/>"));
    const test::TempFile deep(kit::toUtf8(nested(maxElementDepth + 1)));
    const test::TempFile declared("<?xml version='1.0'?><!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>");
    for (const test::TempFile *file : {&deep, &declared}) {
        EXPECT_FALSE(loaded->load(file->widePath()));
        EXPECT_EQ(rootName(*loaded), u"old");
    }
    const test::TempFile latin1("<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>");
    ASSERT_TRUE(loaded->load(latin1.widePath()));
    EXPECT_EQ(loaded->documentElement()->text(), u"\u00E9");
    std::string utf16;
    for (const char c : std::string("<?xml version='1.0' encoding='UTF-16'?><a>\xE9</a>")) {
        utf16 += {c, '\0'};
    }
    const test::TempFile utf16File(utf16);
    ASSERT_TRUE(loaded->load(utf16File.widePath()));
    EXPECT_EQ(loaded->documentElement()->text(), u"\u00E9");
}

INSTANTIATE_TEST_SUITE_P(Properties, ForcedRefusalTest,
                         ::testing::Values(Refusal{"none", {}}, Refusal{"depth", {true, false, false}},
                                           Refusal{"size", {false, true, false}},
                                           Refusal{"documentType", {false, false, true}},
                                           Refusal{"all", {true, true, true}}),
                         [](const ::testing::TestParamInfo<Refusal> &refusal) {
                             return std::string(refusal.param.name);
                         });

TEST_F(ComDocumentServiceTest, NamespaceDeclarationsAreItemsOfTheAttributeMap) {
    const auto document = createDocument(DocumentClass::forText);
    ASSERT_NE(document, nullptr);
    document->setAsync(false);
    ASSERT_TRUE(document->loadXML(u"<r a='0' xmlns='urn:d' xmlns:p='urn:p' p:b='1'/>"));
    const auto root = document->documentElement();
    std::shared_ptr<AttributeMap> attributes;
    ASSERT_TRUE(root->attributes(attributes));
    ASSERT_NE(attributes, nullptr);
    std::int32_t length = 0;
    ASSERT_TRUE(attributes->length(length));
    EXPECT_EQ(length, 4);
    std::map<std::u16string, std::u16string> items;
    for (std::int32_t index = 0; index < length; ++index) {
        try {
            const auto item = attributes->item(index);
            ASSERT_NE(item, nullptr);
            items.emplace(item->nodeName(), item->nodeValue());
        } catch (const std::bad_alloc &) {
            // Only the default declaration's item, and only under wine.
            EXPECT_TRUE(accepts(KnownDeviation::defaultNamespaceItemFails)) << "item " << index;
            items.emplace(u"xmlns", u"(not given)");
        }
    }
    EXPECT_EQ(items.size(), 4u);
    EXPECT_EQ(items.count(u"xmlns"), 1u);
    EXPECT_EQ(items[u"xmlns:p"], u"urn:p");
    // Read in one go, the map is whole on every service.
    std::map<std::u16string, std::u16string> map;
    ASSERT_TRUE(root->addAttributesTo(map));
    EXPECT_EQ(map, (std::map<std::u16string, std::u16string>{
                       {u"a", u"0"}, {u"p:b", u"1"}, {u"xmlns", u"urn:d"}, {u"xmlns:p", u"urn:p"}}));
}

TEST_F(ComDocumentServiceTest, SerialisedDocumentsAreOneLineWithCrLfAfterTheRoot) {
    const auto document = createDocument(DocumentClass::forText);
    ASSERT_NE(document, nullptr);
    document->setAsync(false);
    // A line break read as CR LF is stored as LF, and written as CR LF.
    ASSERT_TRUE(document->loadXML(u"<r><a>x\r\ny</a><b/></r>"));
    EXPECT_EQ(document->documentElement()->firstChild()->text(), u"x\ny");
    std::u16string markup;
    ASSERT_TRUE(document->xml(markup));
    if (markup == u"<r>\r\n\t<a>x\r\ny</a>\r\n\t<b/>\r\n</r>\r\n" && accepts(KnownDeviation::serialisationIndented)) {
        return;
    }
    EXPECT_EQ(markup, u"<r><a>x\r\ny</a><b/></r>\r\n") << kit::toUtf8(markup);
}

}  // namespace
}  // namespace pellar::xmlservice
