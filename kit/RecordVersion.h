// What each version of the message record carries, written once for the host side:
// version 1 ends before extensionText and hostFlag3, version 2 before hostFlag4, and
// version 3 (PELLARAPPBL_RECORD_VERSION) has every field. A field is read only when
// the record's version carries it, so an old record is never read past its end.
// Versions compare signed; 0 or less counts as 1.
#pragma once

#include <cstdint>

#include "PellarAppBL/PellarAppBL.h"

namespace pellar::kit {

struct RecordVersion {
    // The first version that carries extensionText and hostFlag3.
    static constexpr std::int32_t extensionText = 2;
    static constexpr std::int32_t hostFlag3 = 2;
    // The first version that carries hostFlag4 and hostFlag5.
    static constexpr std::int32_t hostFlags4And5 = 3;
    static_assert(hostFlags4And5 == PELLARAPPBL_RECORD_VERSION, "the newest record carries every field");

    // Whether a record of that version carries a field first carried by since.
    static constexpr bool carries(std::int32_t version, std::int32_t since) { return since <= 1 || version >= since; }
};

}  // namespace pellar::kit
