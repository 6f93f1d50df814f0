#pragma once

#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pellar::xmlservice {

// The layer's one XPath context and the queries compiled on it, shared by every
// document. A new context costs more than parsing a small payload (it fills a table of
// every built-in function), and each message parses a few documents and asks each the
// same few fixed queries, so neither is made per document. The applet calls the layer
// from one thread at a time and an evaluation never starts another, so one context
// serves all: each evaluation points it at its own document.
class XPathEvaluator {
public:
    // The evaluator of the loaded applet; freed when the applet is unloaded.
    static XPathEvaluator &shared();

    ~XPathEvaluator();
    XPathEvaluator(const XPathEvaluator &) = delete;
    XPathEvaluator &operator=(const XPathEvaluator &) = delete;
    XPathEvaluator(XPathEvaluator &&) = delete;
    XPathEvaluator &operator=(XPathEvaluator &&) = delete;

    struct ObjectDeleter {
        void operator()(xmlXPathObject *object) const { xmlXPathFreeObject(object); }
    };
    using Result = std::unique_ptr<xmlXPathObject, ObjectDeleter>;

    // The node set that the XPath 1.0 query (UTF-8) selects from document, whose
    // document node is the context node. Raises with libxml2's error code when the
    // query is rejected or its result is not a node set.
    Result selectNodes(xmlDoc *document, const std::string &query);

private:
    XPathEvaluator() = default;
    xmlXPathCompExpr *compiled(const std::string &query);
    xmlXPathContext &context();

    xmlXPathContext *xpath = nullptr;
    // The system's queries are a few fixed paths; any others only pass through.
    std::vector<std::pair<std::string, xmlXPathCompExpr *>> compiledQueries;
};

}  // namespace pellar::xmlservice
