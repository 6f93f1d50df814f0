#include "clients/AlertData.h"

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
    XMLParser parser;
    if (!parser.initWithXMLString(u"<AlertData/>")) {
        return {};
    }
    XmlElement root;
    parser.getRootNode(root);
    // The container reads the elements in this order, which is not the order of the fields.
    parser.addChildToNode(u"showIcon", boolText(showIcon), root);
    parser.addChildToNode(u"iconType", alertIconTypeText(iconType), root);
    parser.addChildToNode(u"titleText", titleText, root);
    parser.addChildToNode(u"alertText", alertText, root);
    parser.addChildToNode(u"isModal", boolText(isModal), root);
    parser.addChildToNode(u"onActionMessage", onActionMessage, root);
    parser.addChildToNode(u"context", context, root);
    parser.addChildToNode(u"okText", okText, root);
    parser.addChildToNode(u"cancelText", cancelText, root);
    parser.addChildToNode(u"visibilityState", alertVisibilityText(visibilityState), root);
    XmlElement receiver;
    parser.addChildToNode(u"ActionReceiverClientInfo", u"", root, receiver);
    parser.addChildToNode(u"id", actionReceiver.id, receiver);
    parser.addChildToNode(u"version", actionReceiver.version, receiver);
    parser.addChildToNode(u"instanceId", actionReceiver.instanceId, receiver);
    std::u16string text;
    parser.getXMLString(text);
    return text;
}

}  // namespace pellar
