#include <string>

#include <gtest/gtest.h>

#include "page/PanelPicture.h"

namespace pellar::host {
namespace {

TraceEvent outbound(std::string receiver, std::string name, std::string payload) {
    TraceEvent e;
    e.kind = TraceEvent::Kind::outbound;
    e.sender = "Pellview_BL";
    e.receiver = std::move(receiver);
    e.name = std::move(name);
    e.payload = std::move(payload);
    return e;
}

TraceEvent setting(std::string name, std::string value) {
    TraceEvent e;
    e.kind = TraceEvent::Kind::setting;
    e.name = std::move(name);
    e.text = std::move(value);
    return e;
}

const std::string init =
    "<data><tabDisplayName>[Þéĺĺàŕ ···]</tabDisplayName><isPellviewEnabled>true</isPellviewEnabled>"
    "<localizedStrings><loc id=\"heading\">[Ĥí ·]</loc><loc id=\"searchString\">Search</loc>"
    "</localizedStrings></data>";

std::size_t occurrences(const std::string &text, const std::string &part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(PanelPictureTest, UnderThePseudoLocaleATextThatSkippedLocalizationIsMarked) {
    PanelPicture panel;
    panel.see(setting("locale", "qps-ploc"));
    panel.see(outbound("Core", "LoadApplet", "<applet/>"));
    panel.see(outbound("Pellview_UI", "INIT", init));
    const std::string html = panel.html();
    EXPECT_NE(html.find("data-panel=\"shown\""), std::string::npos) << html;
    // Only the plain English search text, and the texts INIT did not carry at all.
    EXPECT_NE(html.find(R"(<span data-text="searchString" class="plain" title="not from the localization peer">)"),
              std::string::npos)
        << html;
    EXPECT_EQ(occurrences(html, "not from the localization peer"), 1u) << html;
    EXPECT_NE(html.find(R"(<span data-text="heading">[Ĥí ·]</span>)"), std::string::npos) << html;
    EXPECT_NE(html.find("learnMore missing"), std::string::npos) << html;
}

TEST(PanelPictureTest, FollowsTheUiAppletsStateAndTheContainersDialogs) {
    PanelPicture panel;
    EXPECT_NE(panel.html().find("data-panel=\"not loaded\""), std::string::npos);
    panel.see(outbound("Core", "LoadApplet", "<applet/>"));
    EXPECT_NE(panel.html().find("no INIT yet"), std::string::npos);
    panel.see(outbound("Pellview_UI", "INIT", init));
    panel.see(outbound("Pellview_UI", "HidePanel", "<data/>"));
    EXPECT_NE(panel.html().find("data-panel=\"hidden\""), std::string::npos);
    // English texts outside the pseudo-locale are what was asked for: nothing is marked.
    EXPECT_EQ(panel.html().find("not from the localization peer"), std::string::npos);

    panel.see(outbound("HXContainer_BL", "OpenIDVJumpURL",
                       "<JumpUrlData><redirectURI>https://a.example/?k=x&amp;y=1"
                       "</redirectURI></JumpUrlData>"));
    panel.see(outbound("HXContainer_BL", "ShowAlert",
                       "<AlertData><titleText>No network</titleText><alertText>Try again</alertText>"
                       "<okText>Retry</okText><cancelText></cancelText><visibilityState>no_network</visibilityState>"
                       "<iconType>warn</iconType><isModal>true</isModal></AlertData>"));
    std::string html = panel.html();
    EXPECT_NE(html.find("https://a.example/?k=x&amp;y=1"), std::string::npos) << html;
    EXPECT_NE(html.find("Alert: No network</div><div>Try again</div>"), std::string::npos) << html;
    // A button whose text is empty is not drawn.
    EXPECT_EQ(occurrences(html, "<span class=\"panel-button\">"), 2u) << html;  // Go, Retry
    EXPECT_NE(html.find("<span class=\"panel-button\">Retry</span>"), std::string::npos) << html;

    // The user acting in the panel answers what was up over it.
    TraceEvent click;
    click.kind = TraceEvent::Kind::inbound;
    click.name = "HandleMessageFromUI";
    panel.see(click);
    EXPECT_EQ(panel.html().find("data-dialog"), std::string::npos);
    panel.see(outbound("HXContainer_BL", "ShowProxyDialog", "<container/>"));
    EXPECT_NE(panel.html().find("data-dialog=\"proxy\""), std::string::npos);
}

}  // namespace
}  // namespace pellar::host
