#pragma once

#include <string>
#include <utility>

#include "PellarAppBL/PellarAppBL.h"

namespace pellar::bench {

// An inbound message as a host hands it to processMessage: a version-3 record whose
// texts borrow this object's strings. Made before the clock runs.
class InboundMessage {
public:
    InboundMessage(std::u16string name, std::u16string body);
    InboundMessage(const InboundMessage &) = delete;
    InboundMessage &operator=(const InboundMessage &) = delete;

    const MessageRecord *record() const { return &flat; }
    const std::u16string &payload() const { return payloadText; }
    std::size_t payloadUnits() const { return payloadText.size(); }

private:
    std::u16string messageName;
    std::u16string payloadText;
    MessageRecord flat{};
};

}  // namespace pellar::bench
