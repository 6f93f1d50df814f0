#pragma once

#include <cstdint>
#include <windows.h>

#include "xml/DocumentService.h"

namespace pellar::xmlservice {

// A call that raises: a failure status of the service becomes the layer's one fault
// type, carrying the HRESULT.
inline void raiseIfFailed(HRESULT status) {
    if (FAILED(status)) {
        throw XmlServiceFault{static_cast<std::uint32_t>(status)};
    }
}

// A handle that the service needed and did not give.
[[noreturn]] inline void raiseMissingHandle() { throw XmlServiceFault{statusMissingHandle}; }

}  // namespace pellar::xmlservice
