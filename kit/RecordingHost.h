#pragma once

// The host side of the boundary for whoever drives the applet to see what it does: real
// C callbacks that record every outbound record and log line and answer from a script.
// The validator, the document's exchanges and the tests all use this one host.
//
//   kit::RecordingHost host;                           // becomes the current host
//   host.answer(u"HXContainer_BL", u"getIDVClientID", Answer::of(u"client-7"));
//   host.respond(u"Core", u"*", [](const SentMessage &m) { return Answer::of(m.payload); });
//   initialize(launchText, &host.callbacks());
//
// Outbound messages: each record is copied (the texts and flags as far as its version
// goes, the padding bytes, which text pointers were null) before anything else happens,
// and kept in call order in sent(). onSend sees each copy before its answer is looked
// up. The answer is looked up by (receiver, name): first the record's receiverAppletID,
// then its receiverKind; the name "*" matches every name; a message that matches nothing
// gets answerOthers() (at first: a null answer). A responder or onSend may call into the
// applet again (a nested message), which sends again and grows sent().
//
// Answers and their memory: an answer text is a fresh buffer of this host. With a free
// function (Answer::of) the host writes its own free function into the slot; the applet
// must call it exactly once, after copying: the buffer is scribbled over before it is
// released, so that a late read shows as garbage or under a sanitizer. freeCalls()
// counts the calls for live answers, unknownFrees() the calls with a pointer that is not
// (or no longer) a live answer, unfreedAnswers() the answers not freed yet. Without a
// free function (Answer::unfreed), or when the applet passed no slot, the slot stays
// null and the buffer lives as long as the host.
//
// Log lines: the format is rendered with its arguments by kit::LogFormat ("%s" a const
// char16_t*, "%d" an int, "%x" an unsigned; any other directive is copied as written,
// takes no argument and is kept in the line's breaches); a null format is kept as an
// empty line with the breach "(null format)". The dispatch warning "MethodNotFound"
// carries two further texts, kept in trailingTexts. onLog sees every line after it was
// recorded.
//
// What fails: nothing of the host's own running out of memory unwinds into the applet
// (a log line it cannot keep is kept as "(out of memory)", or lost). What a responder,
// onSend or onLog throws does, as from a host that fails: the tests play such hosts.
//
// The C callbacks reach the newest live RecordingHost through a static pointer (a nested
// one takes over and hands back when destroyed): one thread at a time, as the applet is
// called.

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

namespace pellar::kit {

// A copy of one record the applet handed to sendMessage: the owned record, plus what a
// host looks at and must not keep, the padding bytes and which text pointers were null.
struct SentMessage : OwnedRecord {
    std::uint8_t padding0 = 0;
    std::uint8_t padding1 = 0;
    // Bit i is set when the i-th text pointer was null, in record order (kit::textFields):
    // 0 receiverKind ... 8 payload, 9 extensionText. A null text is copied as empty.
    unsigned nullTexts = 0;
    // The free slot that the applet passed was non-null and held null on entry.
    bool freeSlotReady = false;
};

// What sendMessage returns for one message.
struct Answer {
    std::optional<std::u16string> text;  // nullopt: a null pointer
    bool withFreeFunction = true;        // false: the slot stays null, the host keeps the text

    Answer() = default;
    // A peer's answer as a document gives it: a text with the host's free function, or null.
    Answer(std::optional<std::u16string> answerText, bool freed = true)  // NOLINT(google-explicit-constructor)
        : text(std::move(answerText)), withFreeFunction(freed) {}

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
    std::vector<std::u16string> breaches;  // directives outside the three, as written
};

class RecordingHost {
public:
    RecordingHost();
    virtual ~RecordingHost();
    RecordingHost(const RecordingHost &) = delete;
    RecordingHost &operator=(const RecordingHost &) = delete;

    // The table to hand to initialize: sendMessage and log set, reserved null. A caller
    // may change a field (null log, say) before handing it over.
    HostCallbacks &callbacks() { return table; }

    // A later script for the same key replaces the earlier one.
    void answer(const std::u16string &receiver, const std::u16string &messageName, const Answer &fixed);
    void respond(const std::u16string &receiver, const std::u16string &messageName, Responder responder);
    void answerOthers(const Answer &fallback);

    const std::vector<SentMessage> &sent() const { return sentMessages; }
    const std::vector<LogLine> &logs() const { return logLines; }
    std::function<void(const LogLine &line)> onLog;
    std::function<void(const SentMessage &message)> onSend;
    // Sees every answer as the scripts give it, with the send's place in sent(), and
    // may change it (a checking host making one peer answer nonsense).
    std::function<Answer(std::size_t index, const SentMessage &message, Answer scripted)> replace;

    // Forgets the recorded messages and log lines (scripts and live answers stay).
    void clear();

    int freeCalls() const { return freeCallCount; }
    int unknownFrees() const { return unknownFreeCount; }
    std::size_t unfreedAnswers() const { return liveAnswers.size(); }
    // How many answers went out with the host's free function.
    int handedOut() const { return freeCallCount + static_cast<int>(liveAnswers.size()); }

protected:
    // Each line as it is recorded, before onLog: where a stricter host fails on breaches.
    virtual void recorded(const LogLine & /*line*/) {}

private:
    static const char16_t *sendMessageCallback(MessageRecord *record, FreeStringCallback *freeSlot);
    static void logCallback(int level, const char16_t *module, const char16_t *component, const char16_t *text1,
                            const char16_t *text2, const char16_t *format, ...);
    static bool freeAnswerCallback(const char16_t *text);

    const char16_t *handle(MessageRecord *record, FreeStringCallback *freeSlot);
    const Responder *findResponder(const SentMessage &message) const;
    const char16_t *handOut(const Answer &reply, FreeStringCallback *freeSlot);
    bool release(const char16_t *text);
    // The line recorded, and a copy of it for the hooks; nullopt when there was no memory.
    std::optional<LogLine> keep(int level, const char16_t *module, const char16_t *component, const char16_t *text1,
                                const char16_t *text2, const char16_t *format, std::va_list *args) noexcept;

    static RecordingHost *current;
    RecordingHost *previous = nullptr;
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

}  // namespace pellar::kit
