#include "xml/DocumentService.h"

#include <libxml/parser.h>

#include "xml/posix/LibxmlDocument.h"
#include "xml/posix/QuietErrors.h"

namespace pellar::xmlservice {

std::shared_ptr<Document> createDocument(DocumentClass) {
    // The library's one-time set-up; it changes no setting that a host may rely on.
    static const bool libraryReady = [] {
        const QuietErrors quiet;
        xmlInitParser();
        return true;
    }();
    (void)libraryReady;
    // Only memory can fail here; that goes on as std::bad_alloc.
    return std::make_shared<LibxmlDocument>();
}

// MarkupWriter.cpp writes what DirectMarkup writes; the comparison of the two writers
// holds them to it.
bool serialisesAsDirectMarkup() { return true; }

// libxml2 needs no per-thread set-up.
bool initialiseThread() { return true; }
void uninitialiseThread() {}

}  // namespace pellar::xmlservice
