#include "clients/AlertData.h"

#include <array>
#include <string_view>
#include <utility>

#include "xml/DirectMarkup.h"
#include "xml/XMLParser.h"

namespace pellar {

const char16_t *alertVisibilityText(AlertVisibility visibility) {
    switch (visibility) {
        case AlertVisibility::Modal:
            return u"modal";
        case AlertVisibility::HideModal:
            return u"hide_modal";
        case AlertVisibility::HideNoNetwork:
            return u"hide_no_network";
        case AlertVisibility::NoNetwork:
            return u"no_network";
        case AlertVisibility::SignIn:
            return u"signin";
        case AlertVisibility::Generic:
            return u"generic";
        case AlertVisibility::NoNetworkRetryAfter:
            return u"no_network_retryafter";
    }
    // The container knows no other state; the no-network alert is the safe one.
    return u"no_network";
}

const char16_t *alertIconTypeText(AlertIconType iconType) {
    return iconType == AlertIconType::Warn ? u"warn" : u"panel";
}

namespace {

const char16_t *boolText(bool value) { return value ? u"true" : u"false"; }

}  // namespace

std::u16string AlertData::toXMLString() const {
    // The container reads the elements in this order, which is not the order of the fields.
    const std::array<std::pair<const char16_t *, std::u16string_view>, 10> fields{{
        {u"showIcon", boolText(showIcon)},
        {u"iconType", alertIconTypeText(iconType)},
        {u"titleText", titleText},
        {u"alertText", alertText},
        {u"isModal", boolText(isModal)},
        {u"onActionMessage", onActionMessage},
        {u"context", context},
        {u"okText", okText},
        {u"cancelText", cancelText},
        {u"visibilityState", alertVisibilityText(visibilityState)},
    }};
    const std::array<std::pair<const char16_t *, const std::u16string *>, 3> receiverFields{{
        {u"id", &actionReceiver.id},
        {u"version", &actionReceiver.version},
        {u"instanceId", &actionReceiver.instanceId},
    }};
    DirectMarkup markup(u"AlertData");
    for (const auto &[name, text] : fields) {
        markup.addElement(name, text);
    }
    markup.openElement(u"ActionReceiverClientInfo");
    for (const auto &[name, text] : receiverFields) {
        markup.addElement(name, *text);
    }
    markup.closeElement();
    std::u16string text;
    if (markup.finish(text)) {
        return text;
    }
    XMLParser parser;
    if (!parser.initWithXMLString(u"<AlertData/>")) {
        return {};
    }
    XmlElement root;
    parser.getRootNode(root);
    for (const auto &[name, fieldText] : fields) {
        parser.addChildToNode(name, std::u16string(fieldText), root);
    }
    XmlElement receiver;
    parser.addChildToNode(u"ActionReceiverClientInfo", u"", root, receiver);
    for (const auto &[name, fieldText] : receiverFields) {
        parser.addChildToNode(name, *fieldText, receiver);
    }
    parser.getXMLString(text);
    return text;
}

}  // namespace pellar
