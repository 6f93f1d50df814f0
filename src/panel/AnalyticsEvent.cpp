#include "panel/AnalyticsEvent.h"

#include <array>

#include "xml/DirectMarkup.h"
#include "xml/XMLParser.h"

namespace pellar {

bool AnalyticsEvent::addSearchQueryParam(const char16_t *value) {
    if (value == nullptr) {
        return false;
    }
    params.emplace_back(u"ZHDC_PELLAR_SEARCH_PVALUE", value);
    return true;
}

namespace {

using OptionalTexts = std::array<std::pair<const char16_t *, const std::u16string *>, 5>;

// The payload written as text (DirectMarkup); false when it is to be built through
// XMLParser.
bool writeDirectly(const AnalyticsEvent &event, const OptionalTexts &optional, std::u16string &output) {
    DirectMarkup markup(u"event");
    markup.addElement(u"eventCode", event.eventCode);
    for (const auto &[name, text] : optional) {
        if (!text->empty()) {
            markup.addElement(name, *text);
        }
    }
    markup.openElement(u"eventParamData");
    for (const auto &[name, value] : event.params) {
        markup.addElement(u"eventParam", value, u"name", name);
    }
    markup.closeElement();
    return markup.finish(output);
}

}  // namespace

bool AnalyticsEvent::toPayload(std::u16string &output) const {
    // The optional descriptions are written only when set, in the order analytics expects.
    const OptionalTexts optional{{
        {u"eventSubCode", &eventSubCode},
        {u"userGuid", &userGuid},
        {u"eventReqActionCode", &eventReqActionCode},
        {u"userTID", &userTID},
        {u"blob", &blob},
    }};
    if (writeDirectly(*this, optional, output)) {
        return true;
    }
    XMLParser parser;
    XmlElement root;
    if (!parser.initWithXMLString(u"<event/>") || !parser.getRootNode(root) ||
        !parser.addChildToNode(u"eventCode", eventCode, root)) {
        return false;
    }
    for (const auto &[name, text] : optional) {
        if (!text->empty() && !parser.addChildToNode(name, *text, root)) {
            return false;
        }
    }
    XmlElement paramData;
    if (!parser.addChildToNode(u"eventParamData", u"", root, paramData)) {
        return false;
    }
    // Every parameter is tried; only the outcome of the last one decides whether the
    // payload is finished.
    bool lastParamBuilt = true;
    for (const auto &[name, value] : params) {
        XmlElement param;
        lastParamBuilt = parser.addChildToNode(u"eventParam", value, paramData, param) &&
                         parser.addAttributeToNode(param, u"name", name);
    }
    return lastParamBuilt && parser.getXMLString(output);
}

}  // namespace pellar
