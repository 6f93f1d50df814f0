#pragma once

#include <cstdint>
#include <string>

#include "xml/PayloadWriter.h"

namespace pellar {

// Which alert the container shows. Values outside the list travel as "no_network".
enum class AlertVisibility : std::int32_t {
    Modal = 0,
    HideModal = 1,
    HideNoNetwork = 2,
    NoNetwork = 3,
    SignIn = 4,
    Generic = 5,
    NoNetworkRetryAfter = 6,
};

// The icon of an alert: only Warn has a text of its own, every other value is "panel".
enum class AlertIconType : std::int32_t {
    Warn = 0,
    Panel = 1,
};

// The payload texts the container understands for each value.
const char16_t *alertVisibilityText(AlertVisibility visibility);
const char16_t *alertIconTypeText(AlertIconType iconType);

// The applet that receives the alert's action message.
struct ActionReceiverClientInfo {
    std::u16string id;
    std::u16string version;
    std::u16string instanceId;
};

// An alert over the panel, as the container's "ShowAlert" request describes it.
struct AlertData {
    // The <AlertData> payload; empty when the document cannot be built. Every element
    // is written, empty texts as empty elements; one whose text the XML layer refuses
    // is left out.
    [[nodiscard]] std::u16string toXMLString() const;
    // The payload's elements, described to writer.
    bool writeShape(PayloadWriter &writer) const;

    AlertVisibility visibilityState = AlertVisibility::NoNetwork;
    bool showIcon = false;
    AlertIconType iconType = AlertIconType::Panel;
    std::u16string titleText;
    std::u16string alertText;
    bool isModal = false;
    // Name of the message delivered when the user acts on the alert.
    std::u16string onActionMessage;
    std::u16string context;
    std::u16string okText;
    std::u16string cancelText;
    ActionReceiverClientInfo actionReceiver;
};

}  // namespace pellar
