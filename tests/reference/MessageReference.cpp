#include "ReferenceTest.h"

namespace pellar::reference {

// Read from the source tree when the tests run, so that an edited document is tested as
// it stands, without a rebuild.
const ReferenceDocument &messageReference() {
    static const ReferenceDocument document(PELLAR_SOURCE_DIR "/docs/messages.md");
    return document;
}

}  // namespace pellar::reference
