#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "PellarAppBL/PellarAppBL.h"

namespace pellar::test {

// An inbound message for processMessage that owns its texts. Set the fields, then hand
// record() to the library; the record borrows the strings, so it stays valid until a
// field changes or the object is destroyed. Defaults: version 3, receiverKind "Applet",
// hostFlag1 1, every other text empty and every other flag 0.
class InboundMessage {
public:
    InboundMessage() = default;
    explicit InboundMessage(std::u16string name, std::u16string body = {})
        : messageName(std::move(name)), payload(std::move(body)) {}

    const MessageRecord *record();

    std::int32_t version = 3;
    std::u16string receiverKind{u"Applet"};
    std::u16string receiverAppletID;
    std::u16string receiverAppletVersion;
    std::u16string receiverAppletInstanceID;
    std::u16string senderAppletID;
    std::u16string senderAppletVersion;
    std::u16string senderAppletInstanceID;
    std::u16string messageName;
    std::u16string payload;
    std::u16string extensionText;
    std::uint8_t async = 0;
    std::uint8_t hostFlag1 = 1;
    std::uint8_t hostFlag2 = 0;
    std::uint8_t hostFlag3 = 0;
    std::uint8_t hostFlag4 = 0;
    std::uint8_t hostFlag5 = 0;

private:
    MessageRecord flat{};
};

// A CommandLineArguments launch text with the four values the applet reads.
std::u16string launchArguments(const std::u16string &appletID, const std::u16string &appletVersion,
                               const std::u16string &appletInstanceID, const std::u16string &appletDIR);

}  // namespace pellar::test
