#include "xml/posix/QuietErrors.h"

#include <libxml/globals.h>

#include "xml/posix/OutOfMemoryWatch.h"

namespace pellar::xmlservice {

namespace {

void ignoreMessage(void *, const char *, ...) {}

}  // namespace

void QuietErrors::dropError(void *watch, xmlError *error) {
    if (watch != nullptr && error != nullptr) {
        static_cast<OutOfMemoryWatch *>(watch)->notice(*error);
    }
}

QuietErrors::QuietErrors() : QuietErrors(nullptr) {}

QuietErrors::QuietErrors(OutOfMemoryWatch &watch) : QuietErrors(&watch) {}

// The handlers are set and read as the thread's own variables, not through
// xmlSetGenericErrorFunc, which would put libxml2's default handler in place of a
// null one.
QuietErrors::QuietErrors(OutOfMemoryWatch *watch)
    : genericHandler(xmlGenericError),
      genericContext(xmlGenericErrorContext),
      structuredHandler(xmlStructuredError),
      structuredContext(xmlStructuredErrorContext) {
    xmlGenericError = ignoreMessage;
    xmlGenericErrorContext = nullptr;
    xmlStructuredError = dropError;
    xmlStructuredErrorContext = watch;
}

QuietErrors::~QuietErrors() {
    xmlGenericError = genericHandler;
    xmlGenericErrorContext = genericContext;
    xmlStructuredError = structuredHandler;
    xmlStructuredErrorContext = structuredContext;
}

}  // namespace pellar::xmlservice
