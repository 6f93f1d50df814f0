/*
 * Latches an out-of-memory report; later errors of other kinds leave it set.
 */
#include "xml/posix/OutOfMemoryWatch.h"

namespace pellar::xmlservice {

void OutOfMemoryWatch::notice(const xmlError &error) {
    if (error.code == XML_ERR_NO_MEMORY) {
        outOfMemory = true;
    }
}

}  // namespace pellar::xmlservice
