// A namespace declaration's URI reads as the document gave it, references replaced,
// and the layer's own serialisation gives it back. libxml2 keeps each "&" of such a URI
// as the text "&#38;"; taken as it was, that once made markup which no longer parsed.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XmlTestSupport.h"

namespace pellar::test {
namespace {

struct UriCase {
    const char *what;
    std::u16string document;
    std::u16string declaration;  // the attribute name of the declaration
    std::u16string uri;          // as it reads
};

const std::vector<UriCase> &uriCases() {
    static const std::vector<UriCase> cases = {
        {"entity reference", u"<r xmlns:p=\"a&amp;b\"/>", u"xmlns:p", u"a&b"},
        {"character reference", u"<r xmlns:p=\"a&#38;b\"/>", u"xmlns:p", u"a&b"},
        {"hexadecimal reference", u"<r xmlns:p=\"a&#x26;b\"/>", u"xmlns:p", u"a&b"},
        {"default namespace", u"<r xmlns=\"a&amp;b\"/>", u"xmlns", u"a&b"},
        {"other reference", u"<r xmlns:p=\"a&#47;b\"/>", u"xmlns:p", u"a/b"},
        {"plain", u"<r xmlns:p=\"urn:a\"/>", u"xmlns:p", u"urn:a"},
    };
    return cases;
}

// The declaration's URI as the root's attribute map gives it.
std::u16string uriOf(XMLParser &parser, const std::u16string &declaration) {
    XmlElement root;
    if (!parser.getRootNode(root)) {
        return u"(no root)";
    }
    const StringMap attributes = parser.getAttrsMapOfNode(root);
    const auto found = attributes.find(declaration);
    return found != attributes.end() ? found->second : u"(no declaration)";
}

TEST(NamespaceUri, ReadsAndWritesBackAsTheDocumentGaveIt) {
    for (const UriCase &c : uriCases()) {
        SCOPED_TRACE(c.what);
        XMLParser parser;
        ASSERT_TRUE(parser.initWithXMLString(c.document));
        EXPECT_EQ(uriOf(parser, c.declaration), c.uri);
        EXPECT_TRUE(parser
                        .getAttributeTextsOfNode([&] {
                            XmlElement root;
                            parser.getRootNode(root);
                            return root;
                        }())
                        .is(c.declaration, c.uri));

        std::u16string markup;
        ASSERT_TRUE(parser.getXMLString(markup));
        XMLParser again;
        ASSERT_TRUE(again.initWithXMLString(markup)) << kit::toUtf8(markup);
        EXPECT_EQ(uriOf(again, c.declaration), c.uri);
    }
}

}  // namespace
}  // namespace pellar::test
