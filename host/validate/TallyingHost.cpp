/*
 * Counts each log line handed to recorded(), and keeps the first 20 format breaches so that the
 * list stays bounded.
 */
#include "validate/TallyingHost.h"

namespace pellar::validate {

void TallyingHost::recorded(const kit::LogLine &line) {
    ++seen;
    withTexts += line.text1.empty() && line.text2.empty() ? 0 : 1;
    for (const std::u16string &breach : line.breaches) {
        if (breaches.size() < 20) {
            breaches.push_back(breach + u" in \"" + line.format + u"\"");
        }
    }
}

}  // namespace pellar::validate
