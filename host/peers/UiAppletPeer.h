// The UI applet "Pellview_UI", which draws the panel. It exists once the core has
// loaded it, takes its tab name, its texts and whether it is enabled from "INIT", and
// shows or hides the panel on "ShowPanel" and "HidePanel". It also builds the messages
// the UI sends when the user acts in the panel.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "peers/Peer.h"

namespace pellar::host {

class UiAppletPeer : public Peer {
public:
    static constexpr const char16_t *appletID = u"Pellview_UI";

    std::u16string answer(const HostMessage &message, PeerContext &context) override;

    // The core loads the applet.
    void load();

    // "not-loaded", "hidden" or "visible".
    std::u16string panelState() const;
    // A text the panel shows: "tab" for the tab name, else the id of a display text.
    std::optional<std::u16string> text(std::u16string_view id) const;
    // Every text the panel shows, "tab" first; empty before INIT.
    std::vector<std::pair<std::u16string, std::u16string>> texts() const;

    // Payloads of the messages the UI applet sends when the user acts.
    static std::u16string searchPayload(std::u16string_view query, const PeerSettings &settings);
    static std::u16string actionPayload(std::u16string_view action);
    static std::u16string logPayload(std::u16string_view text);

private:
    bool loaded = false;
    bool initialized = false;
    bool visible = false;
    std::u16string tab;
    std::vector<std::pair<std::u16string, std::u16string>> shownTexts;

    std::u16string init(const HostMessage &message, PeerContext &context);
    std::u16string show(bool shown, PeerContext &context);
    std::u16string summary() const;
};

}  // namespace pellar::host
