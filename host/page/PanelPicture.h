// The panel as the UI applet was told to draw it, from the messages of a trace: whether
// it is loaded and shown, the texts of its last INIT in their places, the alert or proxy
// dialog the container was asked to put up, and the address the last action asked the
// container to open. It is the host's picture of what the UI applet was told, never
// the UI applet's own rendering.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "trace/TraceEvent.h"

namespace pellar::host {

class PanelPicture {
public:
    // Every event of the trace, in order.
    void see(const TraceEvent &event);
    // The drawing as an HTML fragment, its caption included.
    std::string html() const;

    // The texts of the last INIT, "tab" first; empty before one.
    const std::vector<std::pair<std::string, std::string>> &texts() const { return shown; }

private:
    struct Dialog {
        std::string kind;  // "alert" or "proxy"
        std::string title;
        std::string text;
        std::vector<std::string> buttons;
        std::string detail;  // the alert's visibility and icon
    };

    std::string locale = "en_US";
    bool loaded = false;
    bool initialized = false;
    bool visible = false;
    std::vector<std::pair<std::string, std::string>> shown;
    std::optional<Dialog> dialog;
    std::string opened;

    void seeUi(const TraceEvent &event);
    void seeContainer(const TraceEvent &event);
    std::string text(const std::string &id) const;
    std::string body() const;
    std::string dialogHtml() const;
};

}  // namespace pellar::host
