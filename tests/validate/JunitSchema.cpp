/*
 * Checks a report in three stages with libxml2: load the schema from the source tree, parse the
 * report from memory, validate it. A stage that fails leaves its own text in the result, so an
 * empty string means that all three passed.
 */
#include "JunitSchema.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace pellar::validate {

std::string junitSchemaProblems(const std::string &report) {
    std::string problems;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(PELLAR_SOURCE_DIR "/tests/validate/junit.xsd");
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (schema == nullptr) {
        return "the schema does not load";
    }
    // The options forbid network access and keep the parser from printing its own errors.
    xmlDocPtr document = xmlReadMemory(report.data(), static_cast<int>(report.size()), "junit.xml", nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (document == nullptr) {
        problems = "not well-formed";
    } else {
        xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema);
        // The error's constness differs between libxml2 versions.
        const xmlStructuredErrorFunc collect = [](void *context, auto *error) {
            *static_cast<std::string *>(context) += std::string(error->message);
        };
        // Set before validation, which calls the collector for each error; the messages are joined
        // in problems.
        xmlSchemaSetValidStructuredErrors(validator, collect, &problems);
        // Non-zero also covers an internal error, so the fallback text keeps a failure without
        // messages from looking like success.
        if (xmlSchemaValidateDoc(validator, document) != 0 && problems.empty()) {
            problems = "does not conform";
        }
        xmlSchemaFreeValidCtxt(validator);
        xmlFreeDoc(document);
    }
    xmlSchemaFree(schema);
    return problems;
}

}  // namespace pellar::validate
