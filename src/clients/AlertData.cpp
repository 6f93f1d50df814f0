#include "clients/AlertData.h"

#include <array>
#include <cstddef>

#include "xml/PayloadWriting.h"

namespace pellar {

const char16_t *alertVisibilityText(AlertVisibility visibility) {
    // In the order of the values, from 0.
    constexpr std::array<const char16_t *, 7> texts{u"modal",  u"hide_modal", u"hide_no_network",      u"no_network",
                                                    u"signin", u"generic",    u"no_network_retryafter"};
    const auto index = static_cast<std::size_t>(visibility);
    // The container knows no other state; the no-network alert is the safe one.
    return index < texts.size() ? texts.at(index) : u"no_network";
}

const char16_t *alertIconTypeText(AlertIconType iconType) {
    return iconType == AlertIconType::Warn ? u"warn" : u"panel";
}

namespace {

const char16_t *boolText(bool value) { return value ? u"true" : u"false"; }

}  // namespace

std::u16string AlertData::toXMLString() const {
    return writePayloadText(u"AlertData", [this](PayloadWriter &writer) { return writeShape(writer); });
}

// The container reads the elements in this order, which is not the order of the fields.
// Every element is written, an empty text as an empty element; what the XML layer
// refuses is left out.
bool AlertData::writeShape(PayloadWriter &writer) const {
    writer.addElement(u"showIcon", boolText(showIcon));
    writer.addElement(u"iconType", alertIconTypeText(iconType));
    writer.addElement(u"titleText", titleText);
    writer.addElement(u"alertText", alertText);
    writer.addElement(u"isModal", boolText(isModal));
    writer.addElement(u"onActionMessage", onActionMessage);
    writer.addElement(u"context", context);
    writer.addElement(u"okText", okText);
    writer.addElement(u"cancelText", cancelText);
    writer.addElement(u"visibilityState", alertVisibilityText(visibilityState));
    writer.openElement(u"ActionReceiverClientInfo");
    writer.addElement(u"id", actionReceiver.id);
    writer.addElement(u"version", actionReceiver.version);
    writer.addElement(u"instanceId", actionReceiver.instanceId);
    writer.closeElement();
    return true;
}

}  // namespace pellar
