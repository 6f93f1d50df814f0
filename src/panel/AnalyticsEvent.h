#pragma once

#include <string>
#include <utility>
#include <vector>

#include "xml/PayloadWriter.h"

namespace pellar {

// One analytics event of the panel, sent as an <event> payload.
struct AnalyticsEvent {
    // Appends ("ZHDC_PELLAR_SEARCH_PVALUE", value); false and nothing added for null.
    bool addSearchQueryParam(const char16_t *value);
    // Builds the payload; on false the output is left as it was.
    bool toPayload(std::u16string &output) const;
    // The payload's elements, described to writer; false when the event is not to go out.
    bool writeShape(PayloadWriter &writer) const;

    std::vector<std::pair<std::u16string, std::u16string>> params;
    std::u16string eventCode;
    std::u16string eventSubCode;
    std::u16string userGuid;
    std::u16string eventReqActionCode;
    std::u16string userTID;
    std::u16string blob;
};

}  // namespace pellar
