#include "xml/DocumentService.h"

#include <libxml/parser.h>

#include "xml/posix/LibxmlDocument.h"

namespace pellar::xmlservice {

std::shared_ptr<Document> createDocument(DocumentClass) {
    // The library's one-time set-up; it changes no setting that a host may rely on.
    static const bool libraryReady = [] {
        xmlInitParser();
        return true;
    }();
    (void)libraryReady;
    try {
        return std::make_shared<LibxmlDocument>();
    } catch (...) {
        return nullptr;
    }
}

// MarkupWriter.cpp writes what DirectMarkup writes; the comparison of the two writers
// holds them to it.
bool serialisesAsDirectMarkup() { return true; }

// libxml2 needs no per-thread set-up.
bool initialiseThread() { return true; }
void uninitialiseThread() {}

}  // namespace pellar::xmlservice
