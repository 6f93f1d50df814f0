#pragma once

// FakeHost: the host side of the boundary for tests, with real callbacks.
//
//   pellar::test::FakeHost host;                       // becomes the current fake host
//   host.answer(u"HXContainer_BL", u"getIDVClientID", Answer::of(u"client-7"));
//   host.respond(u"Core", u"*", [](const SentMessage &m) { return Answer::of(m.payload); });
//   initialize(launchText, &host.callbacks());         // or ProcessMessageManager::launch
//   ...
//   EXPECT_EQ(host.sentNamed(u"getIDVClientID").size(), 1u);
//   EXPECT_EQ(host.logs().back().text, u"Initialize called: ...");
//   EXPECT_EQ(host.freeCalls(), 1);                    // the library freed our answer once
//
// Outbound messages (sendMessage): every record is deep-copied into a SentMessage
// (the texts and flags as far as its version goes, the padding bytes, which text pointers were
// null) before anything else happens, and kept in call order in sent(). The answer is
// looked up by (receiver, messageName): first with the record's receiverAppletID as
// receiver, then with its receiverKind; a messageName of u"*" matches every name. A
// message that matches nothing gets answerOthers() (at first: a null answer). Records
// are not checked; tests check what they need on the copies.
//
// Answers and their memory: an answer text is a fresh buffer of the host. With a free
// function (Answer::of) the host writes its own free function into the slot; the library
// must call it exactly once, after copying: the free function scribbles over the buffer
// before it releases it, so a late read shows up as garbage or under ASan. freeCalls()
// counts the calls for live answers, unknownFrees() the calls with a pointer that is not
// (or no longer) a live answer (a double free, say), unfreedAnswers() the answers whose
// free function has not been called yet. Without a free function (Answer::unfreed) the
// slot stays null and the buffer lives until the host is destroyed; the library must not
// free it. Answer::none() makes sendMessage return null.
//
// Log lines (log): each call becomes a LogLine {level, module, component, text1, text2,
// format, text, trailingTexts}. text is the format rendered with its arguments by the
// kit's LogFormat (kit/LogFormat.h): "%s" takes a const char16_t* (null shows as
// "(null)"), "%d" an int, "%x" an unsigned (lower-case hex). The library uses no other
// directive: any other one is rendered as written, takes no argument and fails the
// test. A call whose format is "MethodNotFound" carries two further const char16_t*
// arguments, kept in trailingTexts (the dispatch warning passes "MethodNotFound" where
// the format goes and the readable format and the message name behind it). onLog, when
// set, sees every line after it was recorded; it may throw to simulate a failing host.
//
// The C callbacks reach the current fake host through a static pointer: the newest live
// FakeHost (a nested one takes over and hands back when destroyed). Not thread-safe:
// the library calls its host from one thread at a time.

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PellarAppBL/PellarAppBL.h"
#include "kit/OwnedRecord.h"

namespace pellar::test {

// A deep copy of one record the library handed to sendMessage: the host kit's owned
// record, plus what only a test looks at and a host must not keep: the padding bytes
// and which text pointers were null (both part of what the library promises).
struct SentMessage : kit::OwnedRecord {
    std::uint8_t padding0 = 0;
    std::uint8_t padding1 = 0;
    // Bit i is set when the i-th text pointer was null, in record order (kit::textFields):
    // 0 receiverKind ... 8 payload, 9 extensionText. A null text is copied as empty.
    unsigned nullTexts = 0;
    // The free slot that the library passed was non-null and held null on entry.
    bool freeSlotReady = false;
};

// What sendMessage returns for one message.
struct Answer {
    std::optional<std::u16string> text;  // nullopt: a null pointer
    bool withFreeFunction = true;        // false: the slot stays null, the host keeps the text

    static Answer none() { return Answer{std::nullopt, false}; }
    static Answer of(std::u16string answerText) { return Answer{std::move(answerText), true}; }
    static Answer unfreed(std::u16string answerText) { return Answer{std::move(answerText), false}; }
};

using Responder = std::function<Answer(const SentMessage &message)>;

struct LogLine {
    int level = 0;
    std::u16string module;
    std::u16string component;
    std::u16string text1;
    std::u16string text2;
    std::u16string format;
    std::u16string text;  // the format rendered with its arguments
    std::vector<std::u16string> trailingTexts;
};

class FakeHost {
public:
    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost &) = delete;
    FakeHost &operator=(const FakeHost &) = delete;

    // The table to hand to initialize or launch: sendMessage and log set, reserved null.
    // Tests may change a field (for example null log) before handing it over.
    HostCallbacks &callbacks() { return table; }

    // Scripted answers, keyed by receiver (receiverAppletID or receiverKind) and name.
    // A later script for the same key replaces the earlier one.
    void answer(const std::u16string &receiver, const std::u16string &messageName, Answer fixed);
    void respond(const std::u16string &receiver, const std::u16string &messageName, Responder responder);
    void answerOthers(Answer fallback);

    const std::vector<SentMessage> &sent() const { return sentMessages; }
    std::vector<SentMessage> sentNamed(const std::u16string &messageName) const;

    const std::vector<LogLine> &logs() const { return logLines; }
    std::vector<LogLine> logsAt(int level) const;
    std::function<void(const LogLine &line)> onLog;

    // Forgets the recorded messages and log lines (scripts and answers stay).
    void clear();

    int freeCalls() const { return freeCallCount; }
    int unknownFrees() const { return unknownFreeCount; }
    std::size_t unfreedAnswers() const { return liveAnswers.size(); }

    // The C callbacks, for tests that build their own HostCallbacks.
    static const char16_t *sendMessageCallback(MessageRecord *record, FreeStringCallback *freeSlot);
    static void logCallback(int level, const char16_t *module, const char16_t *component, const char16_t *text1,
                            const char16_t *text2, const char16_t *format, ...);
    static bool freeAnswerCallback(const char16_t *text);

private:
    const char16_t *handle(MessageRecord *record, FreeStringCallback *freeSlot);
    const Responder *findResponder(const SentMessage &message) const;
    const char16_t *handOut(const Answer &reply, FreeStringCallback *freeSlot);
    bool release(const char16_t *text);
    void recordLog(LogLine line, const char16_t *format, std::va_list *args);

    static FakeHost *current;
    FakeHost *previous = nullptr;
    HostCallbacks table{};
    std::map<std::pair<std::u16string, std::u16string>, Responder> responders;
    Responder fallbackResponder;
    std::vector<SentMessage> sentMessages;
    std::vector<LogLine> logLines;
    std::map<const char16_t *, std::unique_ptr<char16_t[]>> liveAnswers;  // freed through the slot
    std::vector<std::unique_ptr<char16_t[]>> keptAnswers;                 // owned by the host
    int freeCallCount = 0;
    int unknownFreeCount = 0;
};

}  // namespace pellar::test
