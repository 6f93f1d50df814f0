#include "InboundMessage.h"

namespace pellar::bench {

namespace {

// The host's own applet addressing of the panel; the applet does not look at it.
constexpr const char16_t *hostKind = u"Applet";
constexpr const char16_t *panelID = u"Pellview_BL";
constexpr const char16_t *panelVersion = u"1.0";
constexpr const char16_t *none = u"";

}  // namespace

InboundMessage::InboundMessage(std::u16string name, std::u16string body)
    : messageName(std::move(name)), payloadText(std::move(body)) {
    flat.version = 3;
    flat.receiverKind = hostKind;
    flat.receiverAppletID = panelID;
    flat.receiverAppletVersion = panelVersion;
    flat.receiverAppletInstanceID = none;
    flat.senderAppletID = u"Pellview_UI";
    flat.senderAppletVersion = panelVersion;
    flat.senderAppletInstanceID = none;
    flat.messageName = messageName.c_str();
    flat.payload = payloadText.c_str();
    flat.hostFlag1 = 1;
    flat.extensionText = none;
}

}  // namespace pellar::bench
