#include "panel/AnalyticsEvent.h"

#include "xml/XMLParser.h"

namespace pellar {

bool AnalyticsEvent::addSearchQueryParam(const char16_t *value) {
    if (value == nullptr) {
        return false;
    }
    params.emplace_back(u"ZHDC_PELLAR_SEARCH_PVALUE", value);
    return true;
}

bool AnalyticsEvent::toPayload(std::u16string &output) const {
    XMLParser parser;
    XmlElement root;
    if (!parser.initWithXMLString(u"<event/>") || !parser.getRootNode(root) ||
        !parser.addChildToNode(u"eventCode", eventCode, root)) {
        return false;
    }
    // The optional descriptions are written only when set, in the order analytics expects.
    const std::pair<const char16_t *, const std::u16string *> optional[] = {
        {u"eventSubCode", &eventSubCode}, {u"userGuid", &userGuid}, {u"eventReqActionCode", &eventReqActionCode},
        {u"userTID", &userTID},           {u"blob", &blob},
    };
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
