// A failure status of the COM service becomes the layer's one fault type, and running out
// of memory the run time's allocation failure.

#include <cstdint>
#include <new>
#include <windows.h>

#include <gtest/gtest.h>

#include "xml/windows/ComStatus.h"

namespace pellar::xmlservice {
namespace {

TEST(ComStatusTest, OutOfMemoryIsAnAllocationFailureAndOtherFailuresAreServiceFaults) {
    EXPECT_THROW(raiseIfFailed(E_OUTOFMEMORY), std::bad_alloc);
    EXPECT_THROW(static_cast<void>(failed(E_OUTOFMEMORY)), std::bad_alloc);
    for (const HRESULT status : {E_FAIL, E_INVALIDARG, E_POINTER}) {
        try {
            raiseIfFailed(status);
            ADD_FAILURE() << "no fault for " << std::hex << status;
        } catch (const XmlServiceFault &fault) {
            EXPECT_EQ(fault.status, static_cast<std::uint32_t>(status));
        }
        EXPECT_TRUE(failed(status));
    }
    // S_FALSE is a success status: the service's "not loaded", "no such node".
    EXPECT_NO_THROW(raiseIfFailed(S_FALSE));
    EXPECT_FALSE(failed(S_FALSE));
}

}  // namespace
}  // namespace pellar::xmlservice
