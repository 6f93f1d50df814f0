/*
 * Compiles the embedded .xsd documents once, at construction, and checks payloads against them
 * with libxml2. The constructor fills a map keyed by folder and message name, and check() builds
 * the same kind of key from its arguments to find the schema. Payloads arrive as UTF-16, are
 * converted to UTF-8 and go through parse(), which wellFormed() shares. Faults travel as text: an
 * empty string means nothing to report, and collect() fills in libxml2's first message.
 */
#include "validate/PayloadSchemas.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <map>

#include "kit/Utf.h"
#include "validate/EmbeddedDocuments.h"

namespace pellar::validate {

namespace {

// libxml2's first message of one parse or validation, kept instead of printed: the
// validator writes only its report, and it sets no handler of libxml2's own, which the
// library in the same process shares.
void collect(void *context, const xmlError *error) {
    auto &messages = *static_cast<std::string *>(context);
    // Only the first message is kept, since later ones often just follow from it; the empty string
    // doubles as the "nothing yet" mark, so each parse or validation needs a fresh one.
    if (messages.empty() && error != nullptr && error->message != nullptr) {
        messages = error->message;
        while (!messages.empty() && (messages.back() == '\n' || messages.back() == ' ')) {
            messages.pop_back();
        }
        if (error->line > 0) {
            messages = "line " + std::to_string(error->line) + ": " + messages;
        }
    }
}

void collectError(void *context, xmlErrorPtr error) { collect(context, error); }

// Returns a document the caller must free with xmlFreeDoc, or null with the reason in problem.
xmlDocPtr parse(const std::string &text, std::string &problem) {
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (parser == nullptr) {
        problem = "out of memory";
        return nullptr;
    }
    // The explicit "UTF-8" overrides an encoding named in the XML declaration, which would no
    // longer match after the conversion. XML_PARSE_NONET keeps the parser from fetching anything
    // over the network.
    xmlDocPtr document = xmlCtxtReadMemory(parser, text.data(), static_cast<int>(text.size()), "payload", "UTF-8",
                                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (document == nullptr) {
        // The last error belongs to the parser context, so it is read before the context is freed.
        collect(&problem, xmlCtxtGetLastError(parser));
        problem = "not well-formed XML" + (problem.empty() ? std::string() : ": " + problem);
    }
    xmlFreeParserCtxt(parser);
    return document;
}

}  // namespace

struct PayloadSchemas::Compiled {
    std::map<std::string, xmlSchemaPtr> schemas;  // by "folder/NAME"
    std::string error;

    // The schemas are owned here and freed once.
    Compiled() = default;
    Compiled(const Compiled &) = delete;
    Compiled &operator=(const Compiled &) = delete;
    ~Compiled() {
        for (auto &entry : schemas) {
            xmlSchemaFree(entry.second);
        }
    }
};

PayloadSchemas::PayloadSchemas() : compiled(std::make_unique<Compiled>()) {
    const std::string prefix = "schemas/";
    const std::string suffix = ".xsd";
    for (const EmbeddedDocument &document : embeddedDocuments()) {
        const std::string name = document.name;
        if (name.rfind(prefix, 0) != 0 || name.size() < suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        const std::string text = document.text();
        std::string problem;
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewMemParserCtxt(text.data(), static_cast<int>(text.size()));
        xmlSchemaSetParserStructuredErrors(parser, collectError, &problem);
        xmlSchemaPtr schema = xmlSchemaParse(parser);
        xmlSchemaFreeParserCtxt(parser);
        // One schema that does not compile does not stop the rest; error() keeps the first such
        // failure, and the schema's name stays out of the map.
        if (schema == nullptr) {
            if (compiled->error.empty()) {
                compiled->error = name + ": " + (problem.empty() ? "does not compile" : problem);
            }
            continue;
        }
        // "schemas/sent/A.xsd" has 18 characters: dropping 8 in front and 4 behind leaves the 6 of
        // "sent/A", the key that check() looks up.
        compiled->schemas[name.substr(prefix.size(), name.size() - prefix.size() - suffix.size())] = schema;
    }
}

PayloadSchemas::~PayloadSchemas() = default;

bool PayloadSchemas::available() { return true; }

const std::string &PayloadSchemas::error() const { return compiled->error; }

std::string PayloadSchemas::wellFormed(const std::u16string &payload) {
    std::string problem;
    xmlDocPtr document = parse(kit::toUtf8(payload), problem);
    // xmlFreeDoc accepts null, so the failed parse needs no branch of its own.
    xmlFreeDoc(document);
    return document == nullptr ? problem : std::string();
}

// An empty result means that the payload conforms or that there was nothing to check it against:
// an empty payload, or an answer without a schema. For the other kinds a missing schema is itself
// a fault.
std::string PayloadSchemas::check(Kind kind, const std::u16string &messageName, const std::u16string &payload) const {
    if (payload.empty()) {
        return {};
    }
    const std::string key = std::string(folderOf(kind)) + "/" + kit::toUtf8(messageName);
    const auto found = compiled->schemas.find(key);
    if (found == compiled->schemas.end()) {
        // A peer's answer is plain text unless a schema makes it a document.
        return kind == Kind::answer ? std::string() : "no schema " + key + ".xsd";
    }
    std::string problem;
    xmlDocPtr document = parse(kit::toUtf8(payload), problem);
    if (document == nullptr) {
        return problem;
    }
    xmlSchemaValidCtxtPtr validation = xmlSchemaNewValidCtxt(found->second);
    xmlSchemaSetValidStructuredErrors(validation, collectError, &problem);
    const int status = xmlSchemaValidateDoc(validation, document);
    xmlSchemaFreeValidCtxt(validation);
    xmlFreeDoc(document);
    // Zero alone means valid; a positive status is a violation and a negative one an internal
    // error, and both are reported.
    if (status == 0) {
        return {};
    }
    return key + ".xsd: " + (problem.empty() ? "does not conform" : problem);
}

const char *PayloadSchemas::folderOf(Kind kind) {
    switch (kind) {
        case Kind::sent:
            return "sent";
        case Kind::read:
            return "read";
        case Kind::answer:
            return "answers";
    }
    return "sent";
}

}  // namespace pellar::validate
