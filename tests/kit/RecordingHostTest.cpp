// The recording host that the validator, the document's exchanges and the tests share.
// Its log lines, as the exchanges compare them: each call's format rendered with its own
// arguments (read in order, none read twice or skipped), the dispatch warning's two texts
// kept behind its fixed format, and a null format kept as an empty line without reading
// any argument, as a breach. Its answers: looked up by receiver, then kind, freed
// once through its own function, kept by the host when the applet passes no slot.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/RecordingHost.h"

namespace pellar::kit {
namespace {

void logThrough(RecordingHost &host, const char16_t *format, auto... arguments) {
    host.callbacks().log(30, u"PellarAppBL", u"PELLAR_PANEL", u"", u"", format, arguments...);
}

TEST(RecordingHostLogTest, RendersEachLineWithItsOwnArguments) {
    RecordingHost host;
    const char16_t *none = nullptr;
    logThrough(host, u"Failed to load xml %s. system error:%d", u"a.xml", -2147483647 - 1);
    logThrough(host, u"com error:%x  system error:%d", 0x8007000eU, 5);
    logThrough(host, u"name %s, then %s", none, u"b");
    logThrough(host, u"plain text, 100% sure");
    logThrough(host, nullptr, u"never read");

    ASSERT_EQ(host.logs().size(), 5U);
    const std::vector<std::u16string> expected = {
        u"Failed to load xml a.xml. system error:-2147483648",
        u"com error:8007000e  system error:5",
        u"name (null), then b",
        u"plain text, 100% sure",
        u"",
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const LogLine &line = host.logs()[i];
        EXPECT_EQ(line.text, expected[i]) << "line " << i;
        EXPECT_EQ(line.level, 30) << "line " << i;
        EXPECT_EQ(line.module, u"PellarAppBL") << "line " << i;
        EXPECT_EQ(line.component, u"PELLAR_PANEL") << "line " << i;
        EXPECT_TRUE(line.trailingTexts.empty()) << "line " << i;
    }
    EXPECT_EQ(host.logs()[0].format, u"Failed to load xml %s. system error:%d");
    EXPECT_EQ(host.logs()[4].format, u"");
    EXPECT_EQ(host.logs()[4].breaches, std::vector<std::u16string>{u"(null format)"});
    EXPECT_EQ(host.logs()[3].breaches, std::vector<std::u16string>{u"% "}) << "kept for a checking host to fail on";
}

TEST(RecordingHostLogTest, KeepsTheDispatchWarningsTextsBehindItsFormat) {
    RecordingHost host;
    const char16_t *none = nullptr;
    logThrough(host, u"MethodNotFound", u"WARN: %s message is not defined", u"Nope");
    logThrough(host, u"MethodNotFound", u"WARN: %s message is not defined", none);

    ASSERT_EQ(host.logs().size(), 2U);
    EXPECT_EQ(host.logs()[0].text, u"MethodNotFound");
    EXPECT_EQ(host.logs()[0].trailingTexts, (std::vector<std::u16string>{u"WARN: %s message is not defined", u"Nope"}));
    EXPECT_EQ(host.logs()[1].trailingTexts, (std::vector<std::u16string>{u"WARN: %s message is not defined", u""}));
}

MessageRecord recordTo(const char16_t *receiverAppletID, const char16_t *receiverKind, const char16_t *name) {
    MessageRecord record{};
    record.version = 3;
    record.receiverAppletID = receiverAppletID;
    record.receiverKind = receiverKind;
    record.messageName = name;
    return record;
}

TEST(RecordingHostAnswerTest, LooksUpTheReceiverBeforeItsKindAndNamesBeforeTheWildcard) {
    RecordingHost host;
    host.answer(u"Core", u"*", Answer::unfreed(u"kind, any name"));
    host.answer(u"Peer", u"*", Answer::unfreed(u"receiver, any name"));
    host.answer(u"Peer", u"Ask", Answer::unfreed(u"receiver and name"));
    host.answerOthers(Answer::unfreed(u"others"));
    struct {
        MessageRecord record;
        std::u16string answer;
    } cases[] = {
        {recordTo(u"Peer", u"Core", u"Ask"), u"receiver and name"},
        {recordTo(u"Peer", u"Core", u"Tell"), u"receiver, any name"},
        {recordTo(u"Other", u"Core", u"Ask"), u"kind, any name"},
        {recordTo(u"Other", u"Container", u"Ask"), u"others"},
    };
    for (auto &one : cases) {
        FreeStringCallback slot = nullptr;
        EXPECT_EQ(std::u16string(host.callbacks().sendMessage(&one.record, &slot)), one.answer);
        EXPECT_EQ(slot, nullptr) << "an unfreed answer leaves the slot null";
    }
    EXPECT_EQ(host.sent().size(), 4U);
}

TEST(RecordingHostAnswerTest, FreesEachAnswerOnceThroughItsOwnFunction) {
    RecordingHost host;
    host.answer(u"Peer", u"*", Answer::of(u"answer"));
    MessageRecord record = recordTo(u"Peer", nullptr, u"Ask");
    FreeStringCallback slot = nullptr;
    const char16_t *answer = host.callbacks().sendMessage(&record, &slot);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(host.sent()[0].freeSlotReady);
    EXPECT_EQ(host.sent()[0].nullTexts & 1U, 1U) << "receiverKind was null";
    EXPECT_EQ(host.unfreedAnswers(), 1U);
    EXPECT_TRUE(slot(answer));
    EXPECT_EQ(host.freeCalls(), 1);
    EXPECT_EQ(host.unfreedAnswers(), 0U);
    EXPECT_FALSE(slot(answer)) << "a second free of the same answer";
    EXPECT_EQ(host.unknownFrees(), 1);

    // Without a slot the answer is still given, and the host keeps it.
    EXPECT_EQ(std::u16string(host.callbacks().sendMessage(&record, nullptr)), u"answer");
    EXPECT_EQ(host.unfreedAnswers(), 0U);
    EXPECT_FALSE(host.sent()[1].freeSlotReady);
}

}  // namespace
}  // namespace pellar::kit
