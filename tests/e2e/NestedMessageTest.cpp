// Messages that the host hands to processMessage from inside its sendMessage callback,
// while the library is still handling an earlier one or its set-up: the container
// answers the set-up only after a message of its own, the UI applet that the panel
// loads talks back at once, the container reports while it opens an address, the
// shown panel is clicked before ShowPanel returns. Each nested message is handled in
// full, the outer one goes on where it was, every answer arrives intact and every
// answer the host hands over is freed exactly once.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "UiActionTestSupport.h"

namespace pellar::test {
namespace {

using Names = std::vector<std::u16string>;

class NestedMessageTest : public UiActionTest {
protected:
    void SetUp() override {
        UiActionTest::SetUp();
        // Every message gets an answer with a free function, so that each one the
        // library receives must come back through the free slot.
        host.answerOthers(Answer::of(u""));
    }

    // Starts the applet; what the start-up exchanged is forgotten.
    void startApplet() {
        start();
        forget();
    }

    void TearDown() override {
        EXPECT_EQ(host.unfreedAnswers(), 0u) << "an answer of the host was not freed";
        EXPECT_EQ(host.unknownFrees(), 0) << "a free with a pointer that was not a live answer";
        UiActionTest::TearDown();
    }

    // Forgets the recorded exchanges; the frees counted so far belong to them.
    void forget() {
        host.clear();
        freedBefore = host.freeCalls();
    }

    // Makes the host answer (receiver, name) by first handing the given messages to
    // processMessage and then answering firstAnswer. The nesting happens once: when a
    // nested message sends the same name again, that send is answered laterAnswer.
    void nestWhenSent(const std::u16string &receiver, const std::u16string &name, std::vector<kit::OwnedRecord> inner,
                      const std::u16string &firstAnswer, const std::u16string &laterAnswer = u"0") {
        auto pending = std::make_shared<std::vector<kit::OwnedRecord>>(std::move(inner));
        auto nesting = std::make_shared<bool>(false);
        host.respond(receiver, name, [this, pending, nesting, firstAnswer, laterAnswer](const SentMessage &) {
            if (*nesting || pending->empty()) {
                return Answer::of(laterAnswer);
            }
            *nesting = true;
            for (kit::OwnedRecord &message : *pending) {
                nested.push_back(process(message));
            }
            pending->clear();
            *nesting = false;
            return Answer::of(firstAnswer);
        });
    }

    // Every message the library received since forget() has been answered with a free
    // function; the library must have called it once for each.
    void expectEveryAnswerFreed() const {
        EXPECT_EQ(host.freeCalls() - freedBefore, static_cast<int>(host.sent().size()));
    }

    static kit::OwnedRecord fromUIMessage(const std::u16string &payload) {
        return kit::OwnedRecord::toApplet(u"HandleMessageFromUI", payload);
    }

    std::vector<std::u16string> jumpAddresses() const {
        std::vector<std::u16string> addresses;
        for (const SentMessage &jump : host.sentNamed(u"OpenIDVJumpURL")) {
            addresses.push_back(elementText(jump.payload, u"redirectURI").value_or(u"?"));
        }
        return addresses;
    }

    std::vector<Reply> nested;
    int freedBefore = 0;
};

// The UI applet, as the core loads it, enables the panel and starts a search before
// the panel's Init has sent INIT: the INIT that follows reports the panel enabled.
TEST_F(NestedMessageTest, InsideInitTheLoadedUIMayAlreadyTalk) {
    startApplet();
    std::vector<kit::OwnedRecord> inner;
    inner.push_back(kit::OwnedRecord::toApplet(u"UserContextData", userContext(featureEntry(panelFeature, u"true"))));
    inner.push_back(fromUIMessage(search(u"cats")));
    nestWhenSent(u"Core", u"LoadApplet", std::move(inner), u"");

    const Reply init = process(u"Init", u"<init/>");
    EXPECT_EQ(init.text, u"Success");
    EXPECT_EQ(init.freeFunction, nullptr);
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(nested[0].text, u"Success");
    EXPECT_EQ(nested[1].text, u"Success");

    const Names names = sentNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), u"LoadApplet");
    EXPECT_EQ(names.back(), u"INIT");
    EXPECT_EQ(host.sentNamed(u"ShowPanel").size(), 0u) << "the UI is not up before INIT";
    EXPECT_EQ(jumpAddresses(), (Names{defaultSearchUrl + u"?k=cats&sso_inbound=1&locale=en-US&x-product=X1"}));
    EXPECT_EQ(host.sentNamed(u"zhdc.analytics.ets.sendEvent").size(), 1u);
    const std::u16string initPayload = host.sentNamed(u"INIT").at(0).payload;
    EXPECT_EQ(elementText(initPayload, u"isPellviewEnabled"), u"true");
    expectEveryAnswerFreed();
}

// A user context handed over while INIT is on its way is not lost: INIT carried the
// state before it, so the UI is told the new one right after.
TEST_F(NestedMessageTest, AUserContextInsideTheInitSendReachesTheUI) {
    startApplet();
    for (const char16_t *state : {u"true", u"false"}) {
        forget();
        const bool enabling = std::u16string(state) == u"true";
        std::vector<kit::OwnedRecord> inner;
        inner.push_back(kit::OwnedRecord::toApplet(u"UserContextData", userContext(featureEntry(panelFeature, state))));
        nestWhenSent(u"Pellview_UI", u"INIT", std::move(inner), u"");

        EXPECT_EQ(process(u"Init", u"<init/>").text, u"Success");
        const std::u16string initPayload = host.sentNamed(u"INIT").at(0).payload;
        EXPECT_EQ(elementText(initPayload, u"isPellviewEnabled"), enabling ? u"false" : u"true");
        const Names names = sentNames();
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.back(), enabling ? u"ShowPanel" : u"HidePanel") << "after INIT";
        expectEveryAnswerFreed();
    }
}

// With the UI already up, a second Init: a user context handed over while its INIT is
// on its way is told the UI once, after INIT, and only when INIT carried another state.
TEST_F(NestedMessageTest, AUserContextInsideASecondInitSendIsToldTheUIOnce) {
    struct Case {
        const char16_t *before;
        const char16_t *during;
        Names told;  // INIT and the visibility messages after it
    };
    const Case cases[] = {
        {u"true", u"false", {u"INIT", u"HidePanel"}},
        {u"false", u"true", {u"INIT", u"ShowPanel"}},
        {u"true", u"true", {u"INIT"}},
        {u"false", u"false", {u"INIT"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(kit::toUtf8(c.before) + " then " + kit::toUtf8(c.during));
        startApplet();
        ASSERT_EQ(process(u"UserContextData", userContext(featureEntry(panelFeature, c.before))).text, u"Success");
        ASSERT_EQ(process(u"Init", u"<init/>").text, u"Success");
        forget();
        std::vector<kit::OwnedRecord> inner;
        inner.push_back(
            kit::OwnedRecord::toApplet(u"UserContextData", userContext(featureEntry(panelFeature, c.during))));
        nestWhenSent(u"Pellview_UI", u"INIT", std::move(inner), u"");

        EXPECT_EQ(process(u"Init", u"<init/>").text, u"Success");
        Names told;
        for (const std::u16string &name : sentNames()) {
            if (name == u"INIT" || name == u"ShowPanel" || name == u"HidePanel") {
                told.push_back(name);
            }
        }
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(elementText(host.sentNamed(u"INIT").at(0).payload, u"isPellviewEnabled"), c.before);
        expectEveryAnswerFreed();
        // The UI is up afterwards: the next user context is told it at once.
        forget();
        ASSERT_EQ(process(u"UserContextData", userContext(featureEntry(panelFeature, u"true"))).text, u"Success");
        EXPECT_EQ(sentNames(), Names{u"ShowPanel"});
    }
}

// The first set-up sends too; a message handed over while it waits for the
// container's answer is already served, and the set-up then goes on with that answer.
TEST_F(NestedMessageTest, InsideInitializeMessagesAreAlreadyServed) {
    std::vector<kit::OwnedRecord> inner;
    inner.push_back(kit::OwnedRecord::toApplet(u"UserContextData", userContext(featureEntry(panelFeature, u"true"))));
    nestWhenSent(u"HXContainer_BL", u"getIDVClientID", std::move(inner), u"X2");

    EXPECT_EQ(initialize(launchArguments(u"Pellview_BL", u"1.0", u"inst-1", u"C:\\Zorvex\\Pellview")), 0);
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].text, u"Success");
    expectEveryAnswerFreed();

    forget();
    EXPECT_EQ(process(u"Init", u"<init/>").text, u"Success");
    EXPECT_EQ(elementText(host.sentNamed(u"INIT").at(0).payload, u"isPellviewEnabled"), u"true");
    EXPECT_EQ(fromUI(search(u"cats")).text, u"Success");
    EXPECT_EQ(jumpAddresses(), (Names{defaultSearchUrl + u"?k=cats&sso_inbound=1&locale=en-US&x-product=X2"}));
    expectEveryAnswerFreed();
}

// While the container opens the search's address it forwards the UI's log and the UI
// starts a second search: the inner search completes first, then the outer one acts on
// its own jump answer (here: no network).
TEST_F(NestedMessageTest, InsideASearchAnotherSearchAndALogForwardRunToTheEnd) {
    startApplet();
    std::vector<kit::OwnedRecord> inner;
    inner.push_back(kit::OwnedRecord::toApplet(u"DumpUILogs", u"<xmldata><logInfo>clicked 100%</logInfo></xmldata>"));
    inner.push_back(fromUIMessage(search(u"dogs")));
    nestWhenSent(u"HXContainer_BL", u"OpenIDVJumpURL", std::move(inner), u"66");

    const Reply outer = fromUI(search(u"cats"));
    EXPECT_EQ(outer.text, u"Failure") << "the outer jump was answered 66";
    EXPECT_EQ(outer.freeFunction, nullptr);
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(nested[0].text, u"");
    EXPECT_EQ(nested[0].freeFunction, nullptr);
    EXPECT_EQ(nested[1].text, u"Success") << "the inner jump got the plain answer";

    const std::u16string tail = u"&sso_inbound=1&locale=en-US&x-product=X1";
    EXPECT_EQ(jumpAddresses(), (Names{defaultSearchUrl + u"?k=cats" + tail, defaultSearchUrl + u"?k=dogs" + tail}));
    const std::vector<SentMessage> events = host.sentNamed(u"zhdc.analytics.ets.sendEvent");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(elementText(events[0].payload, u"eventParam"), u"dogs") << "the inner search reports first";
    EXPECT_EQ(elementText(events[1].payload, u"eventParam"), u"cats");
    EXPECT_EQ(host.sentNamed(u"ShowAlert").size(), 1u) << "only the outer search lacked the network";

    bool forwarded = false;
    for (const LogLine &line : host.logsAt(50)) {
        forwarded = forwarded || line.text == u"clicked 100%";
    }
    EXPECT_TRUE(forwarded);
    expectEveryAnswerFreed();
}

// A nested message may come with a null free slot: its answer is the library's and
// the host reads it before its callback returns; the outer answer is handed over as
// usual afterwards.
TEST_F(NestedMessageTest, ANestedMessageWithoutAFreeSlotIsAnsweredToo) {
    startApplet();
    std::u16string innerAnswer = u"(none)";
    host.respond(u"HXContainer_BL", u"OpenIDVJumpURL", [&](const SentMessage &) {
        if (innerAnswer == u"(none)") {
            kit::OwnedRecord view = kit::OwnedRecord::toApplet(u"ShowView", u"<view/>");
            const char16_t *answer = library.processMessage(view.record(), nullptr);
            innerAnswer = answer != nullptr ? answer : u"(null)";
        }
        return Answer::of(u"0");
    });
    EXPECT_EQ(fromUI(learnMore()).text, u"Success");
    EXPECT_EQ(innerAnswer, u"Success");
    EXPECT_EQ(jumpAddresses(), (Names{defaultLearnMoreUrl + u"?sso_inbound=1"}));
    expectEveryAnswerFreed();
}

// The panel is shown; before ShowPanel returns the UI asks to learn more and the
// command center hides the panel again. The hide is sent from inside the show, the
// learn-more opens its page, and the panel ends up hidden.
TEST_F(NestedMessageTest, InsideAShownPanelTheUIActsAndThePanelIsHiddenAgain) {
    startApplet();
    EXPECT_EQ(process(u"Init", u"<init/>").text, u"Success");
    forget();

    std::vector<kit::OwnedRecord> inner;
    inner.push_back(fromUIMessage(learnMore()));
    inner.push_back(
        kit::OwnedRecord::toApplet(u"zhdc.app.UserContextData", userContext(featureEntry(panelFeature, u"false"))));
    nestWhenSent(u"Pellview_UI", u"ShowPanel", std::move(inner), u"true");

    const Reply shown = process(u"UserContextData", userContext(featureEntry(panelFeature, u"true")));
    EXPECT_EQ(shown.text, u"Success");
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(nested[0].text, u"Success");
    EXPECT_EQ(nested[1].text, u"Success");

    const Names names = sentNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), u"ShowPanel");
    EXPECT_EQ(names.back(), u"HidePanel");
    EXPECT_EQ(jumpAddresses(), (Names{defaultLearnMoreUrl + u"?sso_inbound=1"}));
    expectEveryAnswerFreed();

    forget();
    EXPECT_EQ(process(u"Init", u"<init/>").text, u"Success");
    EXPECT_EQ(elementText(host.sentNamed(u"INIT").at(0).payload, u"isPellviewEnabled"), u"false");
    expectEveryAnswerFreed();
}

}  // namespace
}  // namespace pellar::test
