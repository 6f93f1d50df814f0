#include "panel/AnalyticsEvent.h"

#include <array>
#include <utility>

#include "xml/PayloadWriting.h"

namespace pellar {

bool AnalyticsEvent::addSearchQueryParam(const char16_t *value) {
    if (value == nullptr) {
        return false;
    }
    params.emplace_back(u"ZHDC_PELLAR_SEARCH_PVALUE", value);
    return true;
}

bool AnalyticsEvent::toPayload(std::u16string &output) const {
    const auto shape = [this](PayloadWriter &writer) { return writeShape(writer); };
    return writePayload(u"event", WithoutDocument::giveUp, shape, output) == PayloadOutcome::written;
}

// Any element before the parameters that is not built stops the event. Every parameter
// is tried; only the outcome of the last one decides whether the event goes out.
bool AnalyticsEvent::writeShape(PayloadWriter &writer) const {
    if (!writer.addElement(u"eventCode", eventCode)) {
        return false;
    }
    // The optional descriptions are written only when set, in the order analytics expects.
    const std::array<std::pair<const char16_t *, const std::u16string *>, 5> optional{{
        {u"eventSubCode", &eventSubCode},
        {u"userGuid", &userGuid},
        {u"eventReqActionCode", &eventReqActionCode},
        {u"userTID", &userTID},
        {u"blob", &blob},
    }};
    for (const auto &[name, text] : optional) {
        if (!text->empty() && !writer.addElement(name, *text)) {
            return false;
        }
    }
    if (!writer.openElement(u"eventParamData")) {
        return false;
    }
    bool lastParamBuilt = true;
    for (const auto &[name, value] : params) {
        lastParamBuilt = writer.addElement(u"eventParam", value, u"name", name);
    }
    writer.closeElement();
    return lastParamBuilt;
}

}  // namespace pellar
