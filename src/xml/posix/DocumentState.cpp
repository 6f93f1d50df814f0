#include "xml/posix/DocumentState.h"

#include <libxml/hash.h>
#include <libxml/xmlerror.h>
#include <libxml/xpathInternals.h>

#include "xml/DocumentService.h"
#include "xml/posix/LibxmlNodeList.h"
#include "xml/posix/LibxmlText.h"
#include "xml/posix/QueryPrefixes.h"

namespace pellar::xmlservice {

namespace {

// A document's queries are the few fixed paths of one payload format.
constexpr std::size_t maxCompiledQueries = 8;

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

struct XPathObjectDeleter {
    void operator()(xmlXPathObject *object) const { xmlXPathFreeObject(object); }
};

std::uint32_t errorCode(const xmlError &error, int fallback) {
    return static_cast<std::uint32_t>(error.code != XML_ERR_OK ? error.code : fallback);
}

}  // namespace

DocumentState::DocumentState(XmlDocPointer document) : doc(document.release()) {}

DocumentState::~DocumentState() {
    for (auto &entry : compiledQueries) {
        xmlXPathFreeCompExpr(entry.second);
    }
    if (xpath != nullptr) {
        xmlXPathFreeContext(xpath);
    }
    // Only the roots of detached subtrees are freed; their descendants go with them.
    // The roots are found first, as freeing one frees nodes that later entries name.
    std::vector<xmlNode *> roots;
    for (xmlNode *node : detached) {
        if (node->parent == nullptr) {
            roots.push_back(node);
        }
    }
    for (xmlNode *root : roots) {
        xmlFreeNode(root);
    }
    xmlFreeDoc(doc);
}

void DocumentState::keepDetached(xmlNode *node) { detached.push_back(node); }

xmlXPathContext &DocumentState::xpathContext() {
    if (xpath == nullptr) {
        xpath = xmlXPathNewContext(doc);
        if (xpath == nullptr) {
            throw XmlServiceFault{statusOutOfMemory};
        }
        // Errors of compilation and evaluation end here, not in a process-wide handler.
        xpath->error = ignoreStructuredError;
        xpath->userData = nullptr;
        xmlXPathRegisterFuncLookup(xpath, lookUpFunction, xpath);
    }
    return *xpath;
}

xmlXPathCompExpr *DocumentState::compiled(const std::string &query) {
    for (const auto &entry : compiledQueries) {
        if (entry.first == query) {
            return entry.second;
        }
    }
    if (!usesOnlyBoundPrefixes(query)) {
        throw XmlServiceFault{static_cast<std::uint32_t>(XML_XPATH_UNDEF_PREFIX_ERROR)};
    }
    xmlXPathContext &context = xpathContext();
    xmlResetError(&context.lastError);
    xmlXPathCompExpr *expression = xmlXPathCtxtCompile(&context, asXmlChars(query));
    if (expression == nullptr) {
        throw XmlServiceFault{errorCode(context.lastError, XML_XPATH_EXPR_ERROR)};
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

std::shared_ptr<LibxmlNodeList> DocumentState::select(const std::u16string &query) {
    xmlXPathCompExpr *expression = compiled(toServiceText(query));
    xmlXPathContext &context = xpathContext();
    context.node = documentNode();
    xmlResetError(&context.lastError);
    const std::unique_ptr<xmlXPathObject, XPathObjectDeleter> result(xmlXPathCompiledEval(expression, &context));
    if (result == nullptr) {
        throw XmlServiceFault{errorCode(context.lastError, XML_XPATH_EXPR_ERROR)};
    }
    if (result->type != XPATH_NODESET) {
        throw XmlServiceFault{static_cast<std::uint32_t>(XML_XPATH_INVALID_TYPE)};
    }
    return LibxmlNodeList::fromNodeSet(shared_from_this(), result->nodesetval);
}

}  // namespace pellar::xmlservice
