#include "xml/posix/XPathEvaluator.h"

#include <libxml/hash.h>
#include <libxml/xmlerror.h>
#include <libxml/xpathInternals.h>
#include <new>

#include "xml/DocumentService.h"
#include "xml/posix/LibxmlText.h"
#include "xml/posix/QueryPrefixes.h"

namespace pellar::xmlservice {

namespace {

void ignoreStructuredError(void *, xmlError *) {}

// Stands for a function that the library does not have: fails the query through the
// context's own error hook (libxml2 would report the missing function on stderr).
void unknownFunction(xmlXPathParserContext *parser, int) { xmlXPathErr(parser, XPATH_UNKNOWN_FUNC_ERROR); }

// Consulted before the library's own function table: a name found there is left to
// the library, any other name gets unknownFunction.
xmlXPathFunction lookUpFunction(void *data, const xmlChar *name, const xmlChar *namespaceUri) {
    const auto *context = static_cast<const xmlXPathContext *>(data);
    if (context->funcHash != nullptr && xmlHashLookup2(context->funcHash, name, namespaceUri) != nullptr) {
        return nullptr;
    }
    return unknownFunction;
}

// A failed query's status; running out of memory is no fault of the query.
XmlServiceFault queryFault(const xmlError &error, int fallback) {
    if (error.code == XML_ERR_NO_MEMORY) {
        throw std::bad_alloc();
    }
    return XmlServiceFault{static_cast<std::uint32_t>(error.code != XML_ERR_OK ? error.code : fallback)};
}

// libxml2 tries a query without a parenthesis as a streaming pattern first, and leaks
// the pattern when memory runs out just after it; in parentheses the query selects the
// same nodes, and one without a parenthesis of its own stays valid or invalid as it was.
std::string unstreamable(const std::string &query) {
    return query.find('(') == std::string::npos ? "(" + query + ")" : query;
}

}  // namespace

XPathEvaluator &XPathEvaluator::shared() {
    // Destroyed at unload, after every handler has returned: no document is queried then.
    static XPathEvaluator evaluator;
    return evaluator;
}

XPathEvaluator::~XPathEvaluator() {
    if (xpath != nullptr) {
        xmlXPathFreeContext(xpath);
    }
}

xmlXPathContext &XPathEvaluator::context() {
    if (xpath == nullptr) {
        xpath = xmlXPathNewContext(nullptr);
        if (xpath == nullptr) {
            throw std::bad_alloc();
        }
        // Errors of compilation and evaluation end here, not in a process-wide handler.
        xpath->error = ignoreStructuredError;
        xpath->userData = nullptr;
        xmlXPathRegisterFuncLookup(xpath, lookUpFunction, xpath);
#ifdef PELLAR_XPATH_OP_LIMIT
        // A build that evaluates arbitrary queries (the fuzz targets) bounds the work of
        // each; the applet's own queries are fixed paths and need no bound.
        xpath->opLimit = PELLAR_XPATH_OP_LIMIT;
#endif
        // Reuses the result objects of earlier queries instead of allocating anew.
        xmlXPathContextSetCache(xpath, 1, -1, 0);
    }
    return *xpath;
}

// Compiled and evaluated in one call, which checks the evaluation's own allocations;
// evaluating a compiled query does not in libxml2 2.9. The applet's own queries do
// not come here (ElementPath), so compiling each time costs it nothing.
XPathEvaluator::Result XPathEvaluator::selectNodes(xmlDoc *document, const std::string &query) {
    if (!usesOnlyBoundPrefixes(query)) {
        throw XmlServiceFault{static_cast<std::uint32_t>(XML_XPATH_UNDEF_PREFIX_ERROR)};
    }
    // Not a character of a query; libxml2 would report it through its process-wide
    // error handler while it tries the query as a pattern.
    if (holdsNonCharacter(query)) {
        throw XmlServiceFault{static_cast<std::uint32_t>(XML_XPATH_INVALID_CHAR_ERROR)};
    }
    const std::string expression = unstreamable(query);
    xmlXPathContext &xpathContext = context();
    // Everything an evaluation reads from the context about where it stands.
    xpathContext.doc = document;
    xpathContext.node = reinterpret_cast<xmlNode *>(document);
    xpathContext.contextSize = -1;
    xpathContext.proximityPosition = -1;
    xpathContext.opCount = 0;  // the context counts work across queries; a bound is per query
    xmlResetError(&xpathContext.lastError);
    Result result(xmlXPathEval(asXmlChars(expression), &xpathContext));
    // The context keeps no hold on a document between queries.
    xpathContext.doc = nullptr;
    xpathContext.node = nullptr;
    if (result == nullptr) {
        throw queryFault(xpathContext.lastError, XML_XPATH_EXPR_ERROR);
    }
    if (result->type != XPATH_NODESET) {
        throw XmlServiceFault{static_cast<std::uint32_t>(XML_XPATH_INVALID_TYPE)};
    }
    return result;
}

}  // namespace pellar::xmlservice
