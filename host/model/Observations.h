// What happened during one step, as the session's expectations ask about it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/HostMessage.h"

namespace pellar::host {

struct Observations {
    struct Sent {
        HostMessage message;
        std::u16string answer;
    };
    struct LogLine {
        int level = 0;
        std::u16string module;
        std::u16string component;
        std::u16string text;
    };
    struct Event {
        std::u16string code;
        std::vector<std::pair<std::u16string, std::u16string>> params;
    };

    std::optional<std::u16string> answer;  // of the step's call, when a call was made
    std::vector<Sent> sent;
    std::vector<LogLine> logs;
    std::vector<std::u16string> opened;  // addresses the container opened
    std::vector<std::u16string> alerts;  // visibility states of the alerts shown
    int proxyDialogs = 0;
    std::vector<Event> events;
    bool delivered = false;  // the user context reached the applet
};

}  // namespace pellar::host
