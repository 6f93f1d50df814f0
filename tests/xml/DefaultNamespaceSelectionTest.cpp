// The applet's element paths select by the names as written, prefix included, on every
// platform: a peer's payload that declares a default namespace is read as one without,
// and a prefixed element is never taken for an unprefixed one.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XmlTestSupport.h"

namespace pellar::test {
namespace {

// One document and query with the expected result. `count` also decides whether the query is
// expected to find anything at all.
struct SelectionCase {
    const char *what;
    std::u16string document;
    std::u16string query;
    std::int32_t count;
    std::u16string firstText;  // of the first node selected; empty when none is
};

const std::vector<SelectionCase> &selectionCases() {
    // Built on the first call and handed out by reference afterwards. The prefixed cases work as
    // pairs: with a prefixed parent, /data/message finds nothing because the first step fails on
    // the name p:data, while //message still finds the unprefixed child.
    static const std::vector<SelectionCase> cases = {
        {"no namespace", u"<data><message>a</message></data>", u"//message", 1, u"a"},
        {"default namespace on the root", u"<data xmlns=\"urn:peer\"><message>a</message></data>", u"//message", 1,
         u"a"},
        {"default namespace on the element", u"<data><message xmlns=\"urn:peer\">a</message></data>", u"//message", 1,
         u"a"},
        {"path from the root", u"<data xmlns=\"urn:peer\"><message>a</message></data>", u"/data/message", 1, u"a"},
        {"root alone", u"<message xmlns=\"urn:peer\">a</message>", u"/message", 1, u"a"},
        {"default namespace undone inside",
         u"<data xmlns=\"urn:peer\"><message>a</message><inner xmlns=\"\"><message>b</message></inner></data>",
         u"//message", 2, u"a"},
        {"two default namespaces",
         u"<data xmlns=\"urn:one\"><message>a</message><inner xmlns=\"urn:two\"><message>b</message></inner></data>",
         u"//message", 2, u"a"},
        {"steps through a namespace",
         u"<user-context xmlns=\"urn:peer\"><feature-response><feature-entry id=\"1\">x</feature-entry>"
         u"<feature-entry id=\"2\">y</feature-entry></feature-response></user-context>",
         u"//feature-response/feature-entry", 2, u"x"},
        {"prefixed element is another name", u"<data xmlns:p=\"urn:peer\"><p:message>a</p:message></data>",
         u"//message", 0, u""},
        {"prefixed parent breaks the path", u"<p:data xmlns:p=\"urn:peer\"><message>a</message></p:data>",
         u"/data/message", 0, u""},
        {"unprefixed child of a prefixed parent", u"<p:data xmlns:p=\"urn:peer\"><message>a</message></p:data>",
         u"//message", 1, u"a"},
        {"prefixed and unprefixed side by side",
         u"<data xmlns=\"urn:one\" xmlns:p=\"urn:one\"><p:message>a</p:message><message>b</message></data>",
         u"//message", 1, u"b"},
    };
    return cases;
}

// Each query goes through three calls, the node list, the existence check and the string value,
// which must agree on whether anything was selected.
TEST(DefaultNamespaceSelection, ElementPathsMatchNamesAsWritten) {
    for (const SelectionCase &c : selectionCases()) {
        SCOPED_TRACE(c.what);
        // A new parser for each case, so no document or selection carries over from the one
        // before.
        XMLParser parser;
        ASSERT_TRUE(parser.initWithXMLString(c.document));
        // Starts at -1, which no case expects, so a call that leaves the count unset fails even
        // where zero is right.
        std::int32_t count = -1;
        const XmlNodeList list = parser.getNodeListForXQuery(c.query, &count);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(list.empty(), c.count == 0);
        EXPECT_EQ(parser.nodeExistsXQuery(c.query), c.count > 0);
        // The marker tells "left alone" from "set to empty": when nothing is selected the call
        // must return false and keep the caller's text. With two matches, as in the case of two
        // default namespaces, the text is that of the first, "a".
        std::u16string text = u"(untouched)";
        EXPECT_EQ(parser.stringValueForXQuery(c.query, text), c.count > 0);
        EXPECT_EQ(text, c.count > 0 ? c.firstText : u"(untouched)");
    }
}

}  // namespace
}  // namespace pellar::test
