#include "xml/posix/XPathEvaluator.h"

#include <libxml/hash.h>
#include <libxml/xmlerror.h>
#include <libxml/xpathInternals.h>

#include "xml/DocumentService.h"
#include "xml/posix/LibxmlText.h"
#include "xml/posix/QueryPrefixes.h"

namespace pellar::xmlservice {

namespace {

// Room for every query the applet issues, with a margin; beyond it the oldest goes.
constexpr std::size_t maxCompiledQueries = 32;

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

std::uint32_t errorCode(const xmlError &error, int fallback) {
    return static_cast<std::uint32_t>(error.code != XML_ERR_OK ? error.code : fallback);
}

}  // namespace

XPathEvaluator &XPathEvaluator::shared() {
    // Destroyed at unload, after every handler has returned: no document is queried then.
    static XPathEvaluator evaluator;
    return evaluator;
}

XPathEvaluator::~XPathEvaluator() {
    for (auto &entry : compiledQueries) {
        xmlXPathFreeCompExpr(entry.second);
    }
    if (xpath != nullptr) {
        xmlXPathFreeContext(xpath);
    }
}

xmlXPathContext &XPathEvaluator::context() {
    if (xpath == nullptr) {
        xpath = xmlXPathNewContext(nullptr);
        if (xpath == nullptr) {
            throw XmlServiceFault{statusOutOfMemory};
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

xmlXPathCompExpr *XPathEvaluator::compiled(const std::string &query) {
    for (const auto &entry : compiledQueries) {
        if (entry.first == query) {
            return entry.second;
        }
    }
    if (!usesOnlyBoundPrefixes(query)) {
        throw XmlServiceFault{static_cast<std::uint32_t>(XML_XPATH_UNDEF_PREFIX_ERROR)};
    }
    // Not a character of a query; libxml2 would report it through its process-wide
    // error handler while it tries the query as a pattern.
    if (holdsNonCharacter(query)) {
        throw XmlServiceFault{static_cast<std::uint32_t>(XML_XPATH_INVALID_CHAR_ERROR)};
    }
    xmlXPathContext &xpathContext = context();
    xmlResetError(&xpathContext.lastError);
    xmlXPathCompExpr *expression = xmlXPathCtxtCompile(&xpathContext, asXmlChars(query));
    if (expression == nullptr) {
        throw XmlServiceFault{errorCode(xpathContext.lastError, XML_XPATH_EXPR_ERROR)};
    }
    if (compiledQueries.size() == maxCompiledQueries) {
        xmlXPathFreeCompExpr(compiledQueries.front().second);
        compiledQueries.erase(compiledQueries.begin());
    }
    try {
        compiledQueries.emplace_back(query, expression);
    } catch (...) {
        xmlXPathFreeCompExpr(expression);
        throw;
    }
    return expression;
}

XPathEvaluator::Result XPathEvaluator::selectNodes(xmlDoc *document, const std::string &query) {
    xmlXPathCompExpr *expression = compiled(query);
    xmlXPathContext &xpathContext = context();
    // Everything an evaluation reads from the context about where it stands.
    xpathContext.doc = document;
    xpathContext.node = reinterpret_cast<xmlNode *>(document);
    xpathContext.contextSize = -1;
    xpathContext.proximityPosition = -1;
    xpathContext.opCount = 0;  // the context counts work across queries; a bound is per query
    xmlResetError(&xpathContext.lastError);
    Result result(xmlXPathCompiledEval(expression, &xpathContext));
    // The context keeps no hold on a document between queries.
    xpathContext.doc = nullptr;
    xpathContext.node = nullptr;
    if (result == nullptr) {
        throw XmlServiceFault{errorCode(xpathContext.lastError, XML_XPATH_EXPR_ERROR)};
    }
    if (result->type != XPATH_NODESET) {
        throw XmlServiceFault{static_cast<std::uint32_t>(XML_XPATH_INVALID_TYPE)};
    }
    return result;
}

}  // namespace pellar::xmlservice
