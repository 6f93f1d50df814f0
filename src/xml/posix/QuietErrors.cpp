#include "xml/posix/QuietErrors.h"

#include <libxml/globals.h>

namespace pellar::xmlservice {

namespace {

void ignoreMessage(void *, const char *, ...) {}

}  // namespace

void QuietErrors::recordError(void *scope, xmlError *error) {
    if (scope != nullptr && error != nullptr && error->code == XML_ERR_NO_MEMORY) {
        static_cast<QuietErrors *>(scope)->ranOut = true;
    }
}

// The handlers are set and read as the thread's own variables, not through
// xmlSetGenericErrorFunc, which would put libxml2's default handler in place of a
// null one.
QuietErrors::QuietErrors()
    : genericHandler(xmlGenericError),
      genericContext(xmlGenericErrorContext),
      structuredHandler(xmlStructuredError),
      structuredContext(xmlStructuredErrorContext) {
    xmlGenericError = ignoreMessage;
    xmlGenericErrorContext = nullptr;
    xmlStructuredError = recordError;
    xmlStructuredErrorContext = this;
}

QuietErrors::~QuietErrors() {
    xmlGenericError = genericHandler;
    xmlGenericErrorContext = genericContext;
    xmlStructuredError = structuredHandler;
    xmlStructuredErrorContext = structuredContext;
}

}  // namespace pellar::xmlservice
