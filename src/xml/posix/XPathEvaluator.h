#pragma once

#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <memory>
#include <string>

namespace pellar::xmlservice {

// The layer's one XPath context, shared by every document, for the queries that are not
// fixed element paths (ElementPath takes those). A new context costs more than parsing
// a small payload (it fills a table of every built-in function), so it is not made per
// document. The applet calls the layer from one thread at a time and an evaluation
// never starts another, so one context serves all: each evaluation points it at its
// own document.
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
    // query is rejected or its result is not a node set; with std::bad_alloc when memory
    // ran out.
    Result selectNodes(xmlDoc *document, const std::string &query);

private:
    XPathEvaluator() = default;
    xmlXPathContext &context();

    xmlXPathContext *xpath = nullptr;
};

}  // namespace pellar::xmlservice
