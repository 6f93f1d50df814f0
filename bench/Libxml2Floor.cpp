/*
 * Does the XML work of the panel's messages with direct libxml2 calls: parse a payload, pick
 * values by XPath, build the resulting documents and write them out as UTF-16. Text turns into
 * UTF-8 on its way into the parser or a tree, and back when firstText or serialise reads it out.
 * The parser, the compiled queries and the text buffers are members that successive messages
 * reuse, so a result in output lasts only until the next document is serialised, and one object
 * handles one message at a time.
 */
#include "Libxml2Floor.h"

#include <array>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "Payloads.h"

namespace pellar::bench {

namespace {

// No network, no messages, white space between elements dropped: what the applet asks
// of its parser too.
constexpr int parseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS;

const xmlChar *chars(const char *text) { return reinterpret_cast<const xmlChar *>(text); }

// The conversions at the two ends, in one pass each: the output is sized for the
// longest result first and cut to what was written.
void appendUtf8(std::u16string_view text, std::string &out) {
    const std::size_t before = out.size();
    // Three bytes per unit suffice: a single unit needs at most three, and a surrogate pair needs
    // four for its two units.
    out.resize(before + 3 * text.size());
    char *write = out.data() + before;
    const char16_t *read = text.data();
    const char16_t *const end = read + text.size();
    while (read < end) {
        char32_t c = *read++;
        if (c < 0x80) {
            *write++ = static_cast<char>(c);
            continue;
        }
        // The check on read keeps a high surrogate in last place from reading past the end. The
        // pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && read < end) {
            c = 0x10000 + ((c - 0xD800) << 10) + (*read++ - 0xDC00);
        }
        // Each branch writes the lead byte and any middle ones; the last byte is common to all
        // three. U+00E9 becomes C3 here and A9 after the branches.
        if (c < 0x800) {
            *write++ = static_cast<char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *write++ = static_cast<char>(0xE0 | (c >> 12));
            *write++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            *write++ = static_cast<char>(0xF0 | (c >> 18));
            *write++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *write++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        *write++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    out.resize(static_cast<std::size_t>(write - out.data()));
}

// libxml2 hands out only well-formed UTF-8.
void appendUtf16(const xmlChar *text, std::size_t length, std::u16string &out) {
    const std::size_t before = out.size();
    // One unit per byte suffices, as even a four-byte sequence yields only two units.
    out.resize(before + length);
    char16_t *write = out.data() + before;
    const xmlChar *read = text;
    const xmlChar *const end = text + length;
    while (read < end) {
        const unsigned char lead = *read;
        if (lead < 0x80) {
            *write++ = lead;
            ++read;
            continue;
        }
        // Here units counts the bytes of the sequence, and the mask keeps the lead byte's payload
        // bits: 0x1F, 0x0F or 0x07 for two, three or four bytes. E2 82 AC has three: 2, then 0x82,
        // then 0x20AC.
        const std::size_t units = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t c = lead & (0x3F >> (units - 1));
        for (std::size_t next = 1; next < units; ++next) {
            c = (c << 6) | (read[next] & 0x3F);
        }
        read += units;
        // Beyond 16 bits the value splits into a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
        // whose upper bits 0x3D give D83D and lower ten bits 0x200 give DE00.
        if (c >= 0x10000) {
            *write++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            *write++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            *write++ = static_cast<char16_t>(c);
        }
    }
    out.resize(static_cast<std::size_t>(write - out.data()));
}

void appendUtf16(const xmlChar *text, std::u16string &out) {
    // Null text, such as a missing attribute's value, adds nothing and leaves out as it was.
    if (text != nullptr) {
        appendUtf16(text, std::strlen(reinterpret_cast<const char *>(text)), out);
    }
}

// The text content of a node: its character data and that of its descendants.
void appendTextContent(const xmlNode *node, std::u16string &out) {
    // Walks the children in document order and appends to out without clearing it. Comments and
    // other node types are passed over; the recursion goes as deep as the elements nest.
    for (const xmlNode *child = node->children; child != nullptr; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            appendUtf16(child->content, out);
        } else if (child->type == XML_ELEMENT_NODE) {
            appendTextContent(child, out);
        }
    }
}

// The value of an attribute straight from the tree, without a copy.
const xmlChar *attributeValue(const xmlNode *element, const char *name) {
    for (const xmlAttr *attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        if (xmlStrEqual(attribute->name, chars(name)) != 0) {
            // An attribute that is present but empty has no child node; it yields "", so that null
            // can mean absent. The pointer belongs to the tree and dies with the document.
            return attribute->children != nullptr ? attribute->children->content : chars("");
        }
    }
    return nullptr;
}

// The XPath context of one document: the floor's shared one pointed at it, or (for the
// loose floor) one of its own.
class XPathContext {
public:
    XPathContext(xmlXPathContext *shared, xmlDoc *document)
        : context(shared != nullptr ? shared : xmlXPathNewContext(document)), owned(shared == nullptr) {
        // A shared context still has no document at this point, so both the document and the
        // starting node must be set before a query runs.
        context->doc = document;
        context->node = reinterpret_cast<xmlNode *>(document);
    }
    ~XPathContext() {
        if (owned) {
            xmlXPathFreeContext(context);
        } else {
            // The shared context outlives the document, so it must not keep pointers into it.
            // Callers declare the Document first, which makes this run before the tree is freed.
            context->doc = nullptr;
            context->node = nullptr;
        }
    }
    XPathContext(const XPathContext &) = delete;
    XPathContext &operator=(const XPathContext &) = delete;
    xmlXPathContext *get() const { return context; }

private:
    xmlXPathContext *context;
    bool owned;
};

// One context for every document, reusing its result objects, as the applet keeps it.
xmlXPathContext *newSharedXPath() {
    xmlXPathContext *context = xmlXPathNewContext(nullptr);
    // Turns the cache on; -1 with options 0 leaves its size at libxml2's default.
    xmlXPathContextSetCache(context, 1, -1, 0);
    return context;
}

// Owns the result of one query, but not the nodes in it: those belong to the document, which must
// outlive their use.
class Selection {
public:
    Selection(xmlXPathCompExpr *query, xmlXPathContext *context) : result(xmlXPathCompiledEval(query, context)) {}
    ~Selection() { xmlXPathFreeObject(result); }
    Selection(const Selection &) = delete;
    Selection &operator=(const Selection &) = delete;
    // A failed evaluation or a result without a node set counts as no nodes. at() checks nothing,
    // so its index must be below size().
    int size() const { return result != nullptr && result->nodesetval != nullptr ? result->nodesetval->nodeNr : 0; }
    xmlNode *at(int index) const { return result->nodesetval->nodeTab[index]; }

private:
    xmlXPathObject *result;
};

// Freeing the document frees the whole tree, so nodes linked into it need no owner of their own.
struct DocumentDeleter {
    void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};
using Document = std::unique_ptr<xmlDoc, DocumentDeleter>;

xmlXPathCompExpr *compile(const char *query) { return xmlXPathCompile(chars(query)); }

xmlNode *newRoot(xmlDoc *document, const char *name) {
    xmlNode *root = xmlNewDocNode(document, nullptr, chars(name), nullptr);
    // From here the document owns the root and frees it.
    xmlDocSetRootElement(document, root);
    return root;
}

struct LocalizedText {
    const char16_t *id;
    const char16_t *text;
};

// The panel's display texts as the INIT payload carries them, in key order (the
// extension of the bench host knows no key, so the defaults show).
constexpr std::array<LocalizedText, 6> displayTexts{{
    {u"additionalString", u"$$$/ZHDC/Pellview/AdditionalString"},
    {u"goString", u"Go"},
    {u"heading", u"Introducing Zorvex Pellar"},
    {u"learnMore", u"LEARN MORE"},
    {u"searchString", u"Search"},
    {u"subHeading",
     u"Millions of high-quality, royalty-free photos and graphics to jump-start your creative projects."},
}};

}  // namespace

// Compiled queries are tied to no document, so compiling them once serves every message. Without
// XPathUse::shared, sharedXPath stays null and each XPathContext creates and frees its own.
Libxml2Floor::Libxml2Floor(XPathUse xpathUse)
    : parser(xmlNewParserCtxt()),
      sharedXPath(xpathUse == XPathUse::shared ? newSharedXPath() : nullptr),
      buffer(xmlBufferCreate()),
      messageQuery(compile("//message")),
      queryDataQuery(compile("//queryData")),
      targetUrlQuery(compile("//targetURL")),
      analyticsQuery(compile("//shouldPellarHandleAnalytics")),
      featureEntryQuery(compile("//feature-response/feature-entry")),
      logInfoQuery(compile("/xmldata/logInfo")),
      outputQuery(compile("//output")),
      namespaceQuery(compile("//HXConfig/config/namespace")) {}

Libxml2Floor::~Libxml2Floor() {
    for (xmlXPathCompExpr *compiled : {messageQuery, queryDataQuery, targetUrlQuery, analyticsQuery, featureEntryQuery,
                                       logInfoQuery, outputQuery, namespaceQuery}) {
        xmlXPathFreeCompExpr(compiled);
    }
    xmlBufferFree(buffer);
    if (sharedXPath != nullptr) {
        xmlXPathFreeContext(sharedXPath);
    }
    xmlFreeParserCtxt(parser);
}

xmlDoc *Libxml2Floor::parseBytes(const std::string &bytes) {
    // The parser takes the length as an int, so a larger size is refused before the cast. Null
    // also stands for text that does not parse; otherwise the caller owns the document.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return nullptr;
    }
    return xmlCtxtReadMemory(parser, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, parseOptions);
}

xmlDoc *Libxml2Floor::parse(const std::u16string &text) {
    // The parsed tree keeps its own copy of the text, so utf8 may be refilled while the document
    // is alive.
    utf8.clear();
    appendUtf8(text, utf8);
    return parseBytes(utf8);
}

bool Libxml2Floor::firstText(xmlXPathContext *context, xmlXPathCompExpr *compiled, std::u16string &text) {
    const Selection selection(compiled, context);
    // False means that no node matched, and text is then unchanged. An element that is present but
    // empty gives true and an empty text.
    if (selection.size() == 0) {
        return false;
    }
    text.clear();
    appendTextContent(selection.at(0), text);
    return true;
}

// The pointer is into utf8 and lasts only until the next parse or utf8Of, so callers use it at
// once.
const xmlChar *Libxml2Floor::utf8Of(std::u16string_view text) {
    utf8.clear();
    appendUtf8(text, utf8);
    return chars(utf8.c_str());
}

xmlNode *Libxml2Floor::addChild(xmlNode *parent, const char *name, std::u16string_view text) {
    // xmlNewTextChild takes raw text and escapes it, which the & in the jump addresses needs;
    // xmlNewChild would read it as the start of an entity. Empty text becomes null, giving an
    // element without a text node.
    return xmlNewTextChild(parent, nullptr, chars(name), text.empty() ? nullptr : utf8Of(text));
}

void Libxml2Floor::serialise(xmlDoc *document) {
    // xmlNodeDump appends, so the buffer is emptied first. Dumping the root rather than the
    // document leaves out the XML declaration, and the two zeros mean no indentation.
    xmlBufferEmpty(buffer);
    xmlNodeDump(buffer, document, xmlDocGetRootElement(document), 0, 0);
    output.clear();
    appendUtf16(xmlBufferContent(buffer), static_cast<std::size_t>(xmlBufferLength(buffer)), output);
}

void Libxml2Floor::releaseBuffers() {
    // Swapping with an empty string gives the memory back, where clear() would keep the capacity.
    // The libxml2 buffer is replaced for the same reason.
    for (std::string *text : {&utf8, &fileBytes}) {
        std::string().swap(*text);
    }
    for (std::u16string *text : {&output, &action, &searchQuery, &scratch}) {
        std::u16string().swap(*text);
    }
    xmlBufferFree(buffer);
    buffer = xmlBufferCreate();
}

bool Libxml2Floor::showView(const std::u16string &payload) {
    // Nothing is read from the payload; the result only says whether it parsed.
    const Document document(parse(payload));
    return document != nullptr;
}

bool Libxml2Floor::init(const std::u16string &payload) {
    // The temporary tree is freed at the end of this condition, before the answer is built.
    if (Document(parse(payload)) == nullptr) {
        return false;
    }
    const Document document(xmlNewDoc(chars("1.0")));
    xmlNode *root = newRoot(document.get(), "data");
    addChild(root, "tabDisplayName", u"Pellar");
    addChild(root, "isPellviewEnabled", u"true");
    xmlNode *list = addChild(root, "localizedStrings", u"");
    for (const LocalizedText &entry : displayTexts) {
        // The node holds its own copy of the text by now, so utf8Of can reuse utf8 for the id. One
        // entry comes out as <loc id="goString">Go</loc>.
        xmlNode *loc = addChild(list, "loc", entry.text);
        xmlNewProp(loc, chars("id"), utf8Of(entry.id));
    }
    serialise(document.get());
    return true;
}

bool Libxml2Floor::userContext(const std::u16string &payload) {
    const Document document(parse(payload));
    if (document == nullptr) {
        return false;
    }
    const XPathContext context(sharedXPath, document.get());
    const Selection entries(featureEntryQuery, context.get());
    bool enabled = false;
    bool matched = false;
    // utf8 holds the panel's feature ID for the whole loop, so nothing inside may call parse or
    // utf8Of.
    utf8.clear();
    appendUtf8(panelFeatureID, utf8);
    for (int index = 0; index < entries.size(); ++index) {
        const xmlNode *entry = entries.at(index);
        const xmlChar *id = attributeValue(entry, "id");
        if (id == nullptr || xmlStrEqual(id, chars(utf8.c_str())) == 0) {
            continue;
        }
        const xmlChar *state = attributeValue(entry, "state");
        // A missing state counts as enabled, and only the exact text "false" disables. The last
        // matching entry decides: "true" followed by "false" ends up disabled.
        enabled = state == nullptr || xmlStrEqual(state, chars("false")) == 0;
        matched = true;
    }
    return matched && enabled;
}

bool Libxml2Floor::dumpUILogs(const std::u16string &payload) {
    const Document document(parse(payload));
    if (document == nullptr) {
        return false;
    }
    const XPathContext context(sharedXPath, document.get());
    // The text stays in scratch; the result is true even when logInfo is empty.
    return firstText(context.get(), logInfoQuery, scratch);
}

void Libxml2Floor::buildJump(std::u16string_view redirectURI) {
    const Document document(xmlNewDoc(chars("1.0")));
    xmlNode *root = newRoot(document.get(), "JumpUrlData");
    addChild(root, "clientId", u"ZorvexPellarClient1");
    addChild(root, "redirectURI", redirectURI);
    addChild(root, "scope",
             u"ZorvexID,openid,halvion,read_organizations,gnav,additional_info.address.mail_to,sao.pellar");
    addChild(root, "responseType", u"token");
    addChild(root, "proxyUserName", u"");
    addChild(root, "proxyPassword", u"");
    addChild(root, "errorHandlingEnabled", u"");
    serialise(document.get());
}

void Libxml2Floor::buildEvent(const char16_t *eventCode, const std::u16string *text) {
    const Document document(xmlNewDoc(chars("1.0")));
    xmlNode *root = newRoot(document.get(), "event");
    addChild(root, "eventCode", eventCode);
    xmlNode *parameters = addChild(root, "eventParamData", u"");
    // A null text leaves eventParamData without children, while an empty string still adds a named
    // eventParam.
    if (text != nullptr) {
        xmlNode *parameter = addChild(parameters, "eventParam", *text);
        xmlNewProp(parameter, chars("name"), chars("ZHDC_PELLAR_SEARCH_PVALUE"));
    }
    serialise(document.get());
}

void Libxml2Floor::buildAlert() {
    const Document document(xmlNewDoc(chars("1.0")));
    xmlNode *root = newRoot(document.get(), "AlertData");
    addChild(root, "showIcon", u"true");
    addChild(root, "iconType", u"warn");
    addChild(root, "titleText", u"");
    addChild(root, "alertText", u"");
    addChild(root, "isModal", u"true");
    addChild(root, "onActionMessage", u"NoInternetScrimClick");
    addChild(root, "context", u"");
    addChild(root, "okText", u"");
    addChild(root, "cancelText", u"");
    addChild(root, "visibilityState", u"no_network");
    // The receiver's fields go one level deeper, under this element rather than the root.
    xmlNode *receiver = addChild(root, "ActionReceiverClientInfo", u"");
    addChild(receiver, "id", u"PellarAppBL");
    addChild(receiver, "version", u"2.0");
    addChild(receiver, "instanceId", u"inst-1");
    serialise(document.get());
}

bool Libxml2Floor::search(const std::u16string &payload, bool noNetwork) {
    const Document document(parse(payload));
    if (document == nullptr) {
        return false;
    }
    const XPathContext context(sharedXPath, document.get());
    // The order matters: searchQuery is filled only once the action has matched, and a message
    // without queryData ends here before anything is built.
    if (!firstText(context.get(), messageQuery, action) || action != u"openSearchURL" ||
        !firstText(context.get(), queryDataQuery, searchQuery)) {
        return false;
    }
    // An empty targetURL is treated like a missing one, and the configured address is used
    // instead.
    const bool targeted = firstText(context.get(), targetUrlQuery, scratch) && !scratch.empty();
    // The address is a copy, since the analytics check below overwrites scratch. For the query cat
    // it continues with ?k=cat&sso_inbound=1.
    std::u16string address = targeted ? scratch : std::u16string(configuredSearchUrl);
    address += u"?k=";
    address += searchQuery;
    address += u"&sso_inbound=1&locale=en-US&x-product=";
    address += clientID;
    buildJump(address);
    // The event is built unless the element says exactly "false"; a missing element counts as yes.
    if (!firstText(context.get(), analyticsQuery, scratch) || scratch != u"false") {
        buildEvent(u"ZHDC_PELLAR_SEARCH", &searchQuery);
    }
    // Built last, so without a network output ends up holding the alert.
    if (noNetwork) {
        buildAlert();
    }
    return true;
}

bool Libxml2Floor::learnMore(const std::u16string &payload) {
    const Document document(parse(payload));
    if (document == nullptr) {
        return false;
    }
    const XPathContext context(sharedXPath, document.get());
    if (!firstText(context.get(), messageQuery, action) || action != u"openLearnMoreURL") {
        return false;
    }
    buildJump(std::u16string(configuredLearnMoreUrl) + u"?sso_inbound=1");
    // No search text belongs to this event, hence the null.
    buildEvent(u"ZHDC_PELLAR_LEARNMORE", nullptr);
    return true;
}

bool Libxml2Floor::loadConfig(const std::u16string &pathAnswer) {
    {
        const Document request(xmlNewDoc(chars("1.0")));
        addChild(newRoot(request.get(), "hxprefs"), "appID", u"com.zorvex.zhdc.pellar");
        serialise(request.get());
    }
    // Declared outside the block because it outlives the answer. The block ends the first
    // XPathContext before another one takes the shared context for the configuration file; ending
    // later, it would clear the new document's pointers.
    std::u16string path;
    {
        const Document answer(parse(pathAnswer));
        if (answer == nullptr) {
            return false;
        }
        const XPathContext context(sharedXPath, answer.get());
        if (!firstText(context.get(), outputQuery, path)) {
            return false;
        }
    }
    const int file = open(reinterpret_cast<const char *>(utf8Of(path)), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    struct stat status {};
    fstat(file, &status);
    fileBytes.resize(static_cast<std::size_t>(status.st_size));
    // One read must deliver the whole file, and a short one counts as failure. An empty file
    // passes here with 0 == 0 and is then refused by parseBytes.
    const bool read = ::read(file, fileBytes.data(), fileBytes.size()) == static_cast<ssize_t>(fileBytes.size());
    close(file);
    if (!read) {
        return false;
    }
    const Document document(parseBytes(fileBytes));
    if (document == nullptr) {
        return false;
    }
    // Cleared only after the new file has parsed, so the failures above leave the earlier tables
    // in place.
    configTables.clear();
    const XPathContext context(sharedXPath, document.get());
    const Selection namespaces(namespaceQuery, context.get());
    for (int index = 0; index < namespaces.size(); ++index) {
        const xmlNode *space = namespaces.at(index);
        const xmlChar *spaceName = attributeValue(space, "name");
        // A namespace without a name or without children gets no table.
        if (spaceName == nullptr || space->children == nullptr) {
            continue;
        }
        std::u16string tableName;
        appendUtf16(spaceName, tableName);
        // Namespaces of the same name share one table.
        auto &table = configTables[tableName];
        for (const xmlNode *entry = space->children; entry != nullptr; entry = entry->next) {
            if (entry->type != XML_ELEMENT_NODE || entry->children == nullptr) {
                continue;
            }
            xmlBufferEmpty(buffer);
            // The value is the markup of the entry's first child alone, not its plain text: a & in
            // it stays written as &amp;.
            xmlNodeDump(buffer, document.get(), entry->children, 0, 0);
            std::u16string value;
            appendUtf16(xmlBufferContent(buffer), static_cast<std::size_t>(xmlBufferLength(buffer)), value);
            std::u16string name;
            appendUtf16(attributeValue(entry, "name"), name);
            table.emplace(std::move(name), std::move(value));
        }
    }
    // True as soon as one namespace made a table, even if none of its entries had a value.
    return !configTables.empty();
}

}  // namespace pellar::bench
