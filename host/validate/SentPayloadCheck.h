#pragma once

// What a strict session of pellview-host asks of every payload the applet sends: that it
// conforms to its schema in docs/schemas (compiled in). One call, for the session runner.

#include <string>

namespace pellar::validate {

class SentPayloadCheck {
public:
    // Empty when the payload conforms, or when this build has no schema validator;
    // else what is wrong with it.
    static std::string problemOf(const std::u16string &messageName, const std::u16string &payload);
};

}  // namespace pellar::validate
