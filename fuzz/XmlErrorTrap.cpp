/*
 * Installs two process-wide libxml2 handlers, one for plain messages and one for error structures;
 * each prints what it received and then aborts through fail.
 */
#include "XmlErrorTrap.h"

#include <cstdio>
#include <libxml/xmlerror.h>

#include "FuzzHost.h"

namespace pellar::fuzz {

namespace {

// Prints the format string itself without its arguments, so a %s in it shows as it stands.
void onGenericError(void *, const char *message, ...) {
    std::fprintf(stderr, "  libxml2 message: %s\n", message);
    fail("the XML library wrote through its process-wide error handler (stderr by default)");
}

// A null error is printed as code 0, domain 0.
void onStructuredError(void *, xmlError *error) {
    std::fprintf(stderr, "  libxml2 error %d (domain %d): %s\n", error != nullptr ? error->code : 0,
                 error != nullptr ? error->domain : 0,
                 error != nullptr && error->message != nullptr ? error->message : "");
    fail("the XML library reported through its process-wide error handler");
}

}  // namespace

void trapProcessWideXmlErrors() {
    xmlSetGenericErrorFunc(nullptr, &onGenericError);
    xmlSetStructuredErrorFunc(nullptr, &onStructuredError);
}

}  // namespace pellar::fuzz
