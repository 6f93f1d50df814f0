// The COM document service as the Windows binding uses it: the identifiers written
// out in the backend, the two document classes, and element text stored exactly as
// given.

#ifdef _WIN32

#include <msxml2.h>
#include <string>
#include <windows.h>

#include <gtest/gtest.h>

#include "kit/Utf.h"
#include "xml/DocumentService.h"
#include "xml/windows/ComIdentifiers.h"

namespace pellar::xmlservice {
namespace {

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

}  // namespace
}  // namespace pellar::xmlservice

#endif
