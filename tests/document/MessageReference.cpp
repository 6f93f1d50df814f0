#include "DocumentTest.h"

namespace pellar::document {

// Read from the source tree when the tests run, so that an edited document is tested as
// it stands, without a rebuild.
const MessageDocument &messageReference() {
    static const MessageDocument document(PELLAR_SOURCE_DIR "/docs/messages.md");
    return document;
}

}  // namespace pellar::document
