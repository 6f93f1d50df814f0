#include "xml/posix/DocumentParser.h"

#include <climits>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <new>

#include "xml/posix/OutOfMemoryWatch.h"
#include "xml/posix/QuietErrors.h"

namespace pellar::xmlservice {

namespace {

// What our hooks learnt during one parse; found through the context's _private slot
// (the SAX callbacks receive the context itself as their user data).
struct ParseGuard {
    bool refused = false;
    std::size_t nodes = 0;
    // Some character data came in a piece of white space only; without one no text node
    // can be white space only, and the tree needs no walk to remove such nodes.
    bool blankText = false;
    std::size_t declaredAttributes = 0;
};

xmlParserCtxt *contextOf(void *userData) { return static_cast<xmlParserCtxt *>(userData); }
ParseGuard &guardOf(void *userData) { return *static_cast<ParseGuard *>(contextOf(userData)->_private); }

void refuse(void *userData) {
    guardOf(userData).refused = true;
    xmlStopParser(contextOf(userData));
}

// Counts new nodes; false (and the parse refused) once the budget is spent.
bool spend(void *userData, std::size_t nodes) {
    ParseGuard &guard = guardOf(userData);
    guard.nodes += nodes;
    if (guard.nodes > maxDocumentNodes) {
        refuse(userData);
        return false;
    }
    return true;
}

// Whether the parse under way ran out of memory. libxml2 2.9 reports that as an error
// that a later one (of the text cut short, say) may overwrite in the context, and may
// go on with a tree short of a node without marking the text as not well-formed. The
// applet parses on one thread at a time and a parse never starts another.
bool parseRanOutOfMemory = false;

// Every message of the parser ends here: nothing goes to stderr or to any handler that
// the host may have installed process-wide.
void onParserError(void *, xmlError *error) {
    if (error != nullptr && error->code == XML_ERR_NO_MEMORY) {
        parseRanOutOfMemory = true;
    }
    // libxml2 reads on after an error that does not end the input (to report more of
    // them), resuming wherever the faulty construct stopped: inside a comment, a value,
    // an instruction. No document is read past its first error. Running out of memory
    // is reported from inside the tree builder, which goes on copying names and values
    // from the input that stopping the parser frees: that parse ends as out of memory
    // once it returns.
    if (error != nullptr && error->level == XML_ERR_FATAL && error->domain == XML_FROM_PARSER &&
        error->code != XML_ERR_NO_MEMORY && error->ctxt != nullptr) {
        xmlStopParser(static_cast<xmlParserCtxt *>(error->ctxt));
    }
}
void ignoreMessage(void *, const char *, ...) {}

void onInternalSubset(void *userData, const xmlChar *name, const xmlChar *externalId, const xmlChar *systemId) {
    if (externalId != nullptr || systemId != nullptr) {
        refuse(userData);
        return;
    }
    xmlSAX2InternalSubset(userData, name, nullptr, nullptr);
}

void onExternalSubset(void *, const xmlChar *, const xmlChar *, const xmlChar *) {}

void onEntityDeclaration(void *userData, const xmlChar *, int, const xmlChar *, const xmlChar *, xmlChar *) {
    refuse(userData);
}

void onUnparsedEntityDeclaration(void *userData, const xmlChar *, const xmlChar *, const xmlChar *, const xmlChar *) {
    refuse(userData);
}

// The attributes that a document type declaration gives a default are added to every
// start tag of their element, each checked against the tag's others: no more may be
// declared than a start tag may hold.
void onAttributeDeclaration(void *userData, const xmlChar *element, const xmlChar *name, int type, int def,
                            const xmlChar *defaultValue, xmlEnumeration *tree) {
    if (++guardOf(userData).declaredAttributes > maxAttributes) {
        xmlFreeEnumeration(tree);
        refuse(userData);
        return;
    }
    xmlSAX2AttributeDecl(userData, element, name, type, def, defaultValue, tree);
}

// Predefined entities never get here; any other name cannot be declared, so it is
// undefined.
xmlEntity *onGetEntity(void *userData, const xmlChar *) {
    refuse(userData);
    return nullptr;
}

xmlParserInput *onResolveEntity(void *userData, const xmlChar *, const xmlChar *) {
    refuse(userData);
    return nullptr;
}

void onReference(void *userData, const xmlChar *) { refuse(userData); }

void onStartElement(void *userData, const xmlChar *localName, const xmlChar *prefix, const xmlChar *uri,
                    int namespaceCount, const xmlChar **namespaces, int attributeCount, int defaulted,
                    const xmlChar **attributes) {
    // The element stack holds the ancestors of this element.
    if (static_cast<std::size_t>(contextOf(userData)->nameNr) >= maxElementDepth) {
        refuse(userData);
        return;
    }
    // Each attribute costs its node and the text node of its value.
    if (!spend(userData, 1 + 2 * static_cast<std::size_t>(attributeCount))) {
        return;
    }
    xmlSAX2StartElementNs(userData, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaulted,
                          attributes);
}

bool isWhiteSpace(xmlChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void onCharacters(void *userData, const xmlChar *text, int length) {
    ParseGuard &guard = guardOf(userData);
    if (!guard.blankText) {
        int index = 0;
        while (index < length && isWhiteSpace(text[index])) {
            ++index;
        }
        guard.blankText = index == length;
    }
    // Consecutive pieces of character data join the text node before them.
    const xmlNode *parent = contextOf(userData)->node;
    const bool joins = parent != nullptr && parent->last != nullptr && parent->last->type == XML_TEXT_NODE;
    if (!joins && !spend(userData, 1)) {
        return;
    }
    xmlSAX2Characters(userData, text, length);
}

void onCdataBlock(void *userData, const xmlChar *text, int length) {
    if (spend(userData, 1)) {
        xmlSAX2CDataBlock(userData, text, length);
    }
}

void onComment(void *userData, const xmlChar *text) {
    if (spend(userData, 1)) {
        xmlSAX2Comment(userData, text);
    }
}

void onProcessingInstruction(void *userData, const xmlChar *target, const xmlChar *data) {
    if (spend(userData, 1)) {
        xmlSAX2ProcessingInstruction(userData, target, data);
    }
}

void installHooks(xmlParserCtxt &context, ParseGuard &guard) {
    // Start from the library's own SAX2 handlers, not from a default a host may have
    // changed, then put ours in front of them.
    xmlSAXHandler &sax = *context.sax;
    xmlSAXVersion(&sax, 2);
    sax.internalSubset = onInternalSubset;
    sax.externalSubset = onExternalSubset;
    sax.entityDecl = onEntityDeclaration;
    sax.unparsedEntityDecl = onUnparsedEntityDeclaration;
    sax.attributeDecl = onAttributeDeclaration;
    sax.getEntity = onGetEntity;
    sax.getParameterEntity = onGetEntity;
    sax.resolveEntity = onResolveEntity;
    sax.reference = onReference;
    sax.startElementNs = onStartElement;
    sax.characters = onCharacters;
    // All white space arrives as character data; removeWhiteSpaceText decides after
    // the parse, whatever blank handling is the process-wide default.
    sax.ignorableWhitespace = onCharacters;
    sax.cdataBlock = onCdataBlock;
    sax.comment = onComment;
    sax.processingInstruction = onProcessingInstruction;
    sax.serror = onParserError;
    sax.error = ignoreMessage;
    sax.warning = ignoreMessage;
    sax.fatalError = ignoreMessage;
    context.vctxt.error = ignoreMessage;
    context.vctxt.warning = ignoreMessage;
    context._private = &guard;
    // Settings that the context took over from process-wide defaults.
    context.replaceEntities = 0;
    context.loadsubset = 0;
    context.validate = 0;
    context.pedantic = 0;
    context.keepBlanks = 1;
    context.recovery = 0;
}

struct ParserContextDeleter {
    void operator()(xmlParserCtxt *context) const { xmlFreeParserCtxt(context); }
};
using ParserContextPointer = std::unique_ptr<xmlParserCtxt, ParserContextDeleter>;

// The parser context that every parse reuses: setting one up costs about as much as
// parsing a small payload, and one message parses several documents. The applet
// parses on one thread at a time and a parse never starts another. Freed at unload.
ParserContextPointer &sharedContext() {
    static ParserContextPointer context;
    return context;
}

// The context's dictionary keeps every name it has seen (documents share it, counting
// references); a context that has learnt this many is replaced, so that payloads with
// ever new names cannot make it grow without end.
constexpr int maxDictionaryNames = 4096;

// Up to this many bytes the parser's copy of the text is given no read function.
// libxml2 2.9 asks a memory input to read more at almost every token near its end,
// which is all of a small payload (a third of its parse); with the whole text in the
// buffer and nothing to read, it does not. The gain fades with the size (none left at
// 75 KB, bench/README.md), and a larger input keeps the library's usual memory input,
// whose limits on very large documents differ from those of an input without a reader.
// Reading the text in place instead (xmlParserInputBufferCreateStatic) would save the
// copy as well, but 2.9.14 then refuses some well-formed documents.
constexpr std::size_t maxTextWithoutReader = 65536;

xmlParserInputBuffer *inputFor(std::string_view text) {
    xmlParserInputBuffer *buffer =
        xmlParserInputBufferCreateMem(text.data(), static_cast<int>(text.size()), XML_CHAR_ENCODING_NONE);
    if (buffer != nullptr && text.size() <= maxTextWithoutReader) {
        buffer->readcallback = nullptr;
    }
    return buffer;
}

// The shared context, reset, with text as its only input (read while the parse runs).
// Raises std::bad_alloc when memory ran out.
xmlParserCtxt &contextFor(std::string_view text) {
    ParserContextPointer &shared = sharedContext();
    if (shared != nullptr && xmlDictSize(shared->dict) > maxDictionaryNames) {
        shared.reset();
    }
    if (shared == nullptr) {
        shared.reset(xmlNewParserCtxt());
        // A context without its dictionary or its handlers is one whose set-up ran out
        // of memory part-way.
        if (shared == nullptr || shared->sax == nullptr || shared->dict == nullptr) {
            shared.reset();
            throw std::bad_alloc();
        }
    }
    xmlParserCtxt *context = shared.get();
    xmlCtxtReset(context);
    // Both fail only for memory.
    xmlParserInputBuffer *buffer = inputFor(text);
    if (buffer == nullptr) {
        throw std::bad_alloc();
    }
    xmlParserInput *input = xmlNewIOInputStream(context, buffer, XML_CHAR_ENCODING_NONE);
    if (input == nullptr) {
        xmlFreeParserInputBuffer(buffer);
        throw std::bad_alloc();
    }
    // After the reset the input stack is empty and has room: the push cannot fail.
    inputPush(context, input);
    return *context;
}

bool isWhiteSpaceOnly(const xmlChar *text) {
    if (text == nullptr) {
        return true;
    }
    for (; *text != 0; ++text) {
        if (!isWhiteSpace(*text)) {
            return false;
        }
    }
    return true;
}

// The next node in document order that is not inside node; null at the end of the
// document.
xmlNode *nextOutside(xmlNode *node, const xmlNode *document) {
    while (node != nullptr && node != document) {
        if (node->next != nullptr) {
            return node->next;
        }
        node = node->parent;
    }
    return nullptr;
}

// White-space-only text between elements is not part of a loaded document, and an
// element whose content is only white space has no content.
void removeWhiteSpaceText(xmlDoc &document) {
    const auto *documentNode = reinterpret_cast<const xmlNode *>(&document);
    xmlNode *current = document.children;
    while (current != nullptr) {
        if (current->type == XML_TEXT_NODE && isWhiteSpaceOnly(current->content)) {
            xmlNode *next = nextOutside(current, documentNode);
            xmlUnlinkNode(current);
            xmlFreeNode(current);
            current = next;
        } else if (current->type == XML_ELEMENT_NODE && current->children != nullptr) {
            current = current->children;
        } else {
            current = nextOutside(current, documentNode);
        }
    }
}

constexpr int parseOptions = XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

}  // namespace

namespace {

// The parse itself; owner, when given, holds text and is emptied once the parser has
// its own copy of it (before the parse).
XmlDocPointer parseText(std::string_view text, std::string *owner) {
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) {
        return nullptr;
    }
    OutOfMemoryWatch memory;
    const QuietErrors quiet(memory);
    parseRanOutOfMemory = false;
    xmlParserCtxt *context = &contextFor(text);
    if (owner != nullptr) {
        std::string().swap(*owner);
    }
    ParseGuard guard;
    xmlCtxtUseOptions(context, parseOptions);
    installHooks(*context, guard);
    xmlParseDocument(context);
    XmlDocPointer document(context->myDoc);
    context->myDoc = nullptr;
    // A text that could not be read for lack of memory is no fault of the text.
    const bool outOfMemory = parseRanOutOfMemory || memory.ranOut() || context->errNo == XML_ERR_NO_MEMORY;
    // A prefix without a declaration is refused too, as by a namespace-aware DOM.
    const bool accepted = !guard.refused && context->wellFormed != 0 && context->nsWellFormed != 0;
    // The context lets go of the text, the input and any error it holds until the next
    // parse; it keeps only its dictionary.
    context->_private = nullptr;
    xmlCtxtReset(context);
    if (outOfMemory) {
        throw std::bad_alloc();
    }
    if (!accepted || document == nullptr || xmlDocGetRootElement(document.get()) == nullptr) {
        return nullptr;
    }
    if (guard.blankText) {
        removeWhiteSpaceText(*document);
    }
    return document;
}

}  // namespace

XmlDocPointer parseDocument(std::string_view text) {
    // U+0000 cannot occur in XML. Zero bytes at the start would also make libxml2 take
    // the text for UTF-16 or UCS-4 and report the failed conversion through its
    // process-wide error handler (the host's stderr).
    if (text.find('\0') != std::string_view::npos) {
        return nullptr;
    }
    return parseText(text, nullptr);
}

XmlDocPointer parseDocumentWithoutNul(std::string text) { return parseText(text, &text); }

}  // namespace pellar::xmlservice
