// The fixed element paths that the Linux build evaluates itself select exactly what
// libxml2's XPath engine selects wherever no namespace is in play, in the same order;
// anything that is not such a path is left to the engine.

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xml/posix/ElementPath.h"

namespace pellar::test {
namespace {

using xmlservice::ElementPath;

// Gives the engine's own answer to a query, the reference that ElementPath is measured against.
// The vector holds pointers into the document, which owns the nodes, so they stay valid after the
// result object is freed but not after xmlFreeDoc.
std::vector<xmlNode *> byXPath(xmlDoc *document, const std::string &query) {
    xmlXPathContext *context = xmlXPathNewContext(document);
    xmlXPathObject *result = xmlXPathEval(reinterpret_cast<const xmlChar *>(query.c_str()), context);
    std::vector<xmlNode *> nodes;
    // A failed evaluation gives no result object and an empty selection may come without a node
    // set; both leave the vector empty.
    if (result != nullptr && result->nodesetval != nullptr) {
        nodes.assign(result->nodesetval->nodeTab, result->nodesetval->nodeTab + result->nodesetval->nodeNr);
    }
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    return nodes;
}

TEST(ElementPath, SelectsWhatXPathSelectsWithoutNamespaces) {
    // Names repeat at several depths so that a wrong parent check or order shows. In the fourth
    // document "//a/b" selects all three b elements, but "//a/a/b" only the first: the second's
    // parent is the root, and the third's grandparent is a b.
    const char *const documents[] = {
        "<a/>",
        "<a><b>1</b><c><b>2</b></c><b>3</b></a>",
        "<HXConfig><config><namespace name='x'/><namespace name='y'><namespace/></namespace></config>"
        "<config><namespace/></config></HXConfig>",
        "<a><a><a><b/></a></a><b><a><b/></a></b></a>",
        "<x-y.z><x-y.z/><_q/></x-y.z>",
        "<a>t<!--c--><?p d?><b/>u<![CDATA[v]]><b>w</b></a>",
    };
    const char *const queries[] = {
        "/a",
        "//a",
        "/a/b",
        "//a/b",
        "//b",
        "/b",
        "//c/b",
        "/a/c/b",
        "//a/a/b",
        "/a/a",
        "//HXConfig/config/namespace",
        "//namespace",
        "/x-y.z/_q",
        "//x-y.z",
        "//nothing",
        "/HXConfig/config",
    };
    for (const char *text : documents) {
        xmlDoc *document = xmlReadMemory(text, static_cast<int>(std::char_traits<char>::length(text)), nullptr, nullptr,
                                         XML_PARSE_NONET);
        ASSERT_NE(document, nullptr) << text;
        for (const char *query : queries) {
            SCOPED_TRACE(std::string(text) + "  " + query);
            ElementPath path;
            ASSERT_TRUE(ElementPath::parse(query, path));
            std::vector<xmlNode *> nodes;
            path.select(*document, nodes);
            // The vectors hold node pointers, so this compares identity and order, not just names
            // or counts.
            EXPECT_EQ(nodes, byXPath(document, query));
        }
        xmlFreeDoc(document);
    }
}

TEST(ElementPath, LeavesEveryOtherQueryToTheEngine) {
    // Some of these are valid XPath ("//a//b", "//a[1]", "// a") and some are not ("///a",
    // "//1a"). parse() answers false to both kinds, which leaves the verdict on the query to the
    // engine.
    const char *const others[] = {
        "",     "/",     "//",     "a",      "a/b",        "./a",        "//a/",      "//a//b",   "///a",
        "//*",  "//p:a", "//a[1]", "//a/@b", "//a/text()", "(//a)",      "//a | //b", "// a",     "//a ",
        "//1a", "//-a",  "//.a",   "//a/..", "/a/.",       "//\xc3\xa9", "child::a",  "//a/b[c]",
    };
    for (const char *query : others) {
        SCOPED_TRACE(query);
        ElementPath path;
        EXPECT_FALSE(ElementPath::parse(query, path));
    }
}

}  // namespace
}  // namespace pellar::test
