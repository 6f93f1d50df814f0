#pragma once

#include <cstdint>
#include <new>
#include <windows.h>

#include "xml/DocumentService.h"

namespace pellar::xmlservice {

// The service could not allocate memory: a failed allocation like any other of the
// library, not a fault of the document, so it is not turned into the layer's fault type
// but passed on as the run time's own, for the entry point to answer.
inline void raiseIfOutOfMemory(HRESULT status) {
    if (status == E_OUTOFMEMORY) {
        throw std::bad_alloc();
    }
}

// A call that raises: a failure status of the service becomes the layer's one fault
// type, carrying the HRESULT (E_OUTOFMEMORY std::bad_alloc).
inline void raiseIfFailed(HRESULT status) {
    raiseIfOutOfMemory(status);
    if (FAILED(status)) {
        throw XmlServiceFault{static_cast<std::uint32_t>(status)};
    }
}

// A call that reports failure through its result: whether the status is a failure
// (E_OUTOFMEMORY still raises std::bad_alloc).
inline bool failed(HRESULT status) {
    raiseIfOutOfMemory(status);
    return FAILED(status);
}

// A handle that the service needed and did not give.
[[noreturn]] inline void raiseMissingHandle() { throw XmlServiceFault{statusMissingHandle}; }

}  // namespace pellar::xmlservice
