// A DLL allocates from the heap of the C run time it was linked with (and the XML
// service's from its own): the program cannot put an allocator of its own in front of
// them, so the out-of-memory check says why and stands down.

#include "validate/HeapFailure.h"

namespace pellar::validate {

std::string HeapFailure::unavailable() {
    return "on Windows the library allocates from its own C run time's heap and the XML service from the "
           "system's, neither of which a host can replace to fail them one by one (the Linux build is checked)";
}
bool HeapFailure::prepare() { return false; }
void HeapFailure::arm(long) {}
long HeapFailure::disarm() { return 0; }
bool HeapFailure::failedOne() { return false; }
void HeapFailure::startTracking() {}
long HeapFailure::stopTracking() { return -1; }
HeapFailure::HostCode::HostCode() : wasArmed(false) {}
HeapFailure::HostCode::~HostCode() { static_cast<void>(wasArmed); }

}  // namespace pellar::validate
