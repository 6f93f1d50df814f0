#pragma once

// A fresh private copy of the library under test with a recording host, driven the way a
// careful host drives it: every answer of processMessage is checked against the answer
// contract (the free slot written, an allocated answer freed once with the function
// handed over and that function saying so, a static one lying in the library's image),
// and every call is timed. What breaks the contract is collected in problems(), a static
// answer outside the image in imageProblems(), a call slower than slowCallSeconds in
// warnings(): each check fails on the kinds it is about (Findings::take). With
// countThreads, the process's threads are counted around every call, and a call after
// which there are more is kept in threadProblems(). What was tried is counted, for the
// checks to say.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/CheckedCall.h"
#include "kit/OwnedRecord.h"
#include "kit/PrivateAppletCopy.h"
#include "kit/document/ExchangeRunner.h"
#include "validate/TallyingHost.h"

namespace pellar::validate {

class AppletUnderTest {
public:
    // A call of an entry point that takes longer than this is reported as slow.
    static constexpr double slowCallSeconds = 0.5;

    explicit AppletUnderTest(const std::filesystem::path &library);
    ~AppletUnderTest() = default;
    AppletUnderTest(const AppletUnderTest &) = delete;
    AppletUnderTest &operator=(const AppletUnderTest &) = delete;

    bool loaded() const { return copy.loaded(); }
    const std::string &error() const { return copy.error(); }
    const std::filesystem::path &copyPath() const { return copy.copyPath(); }

    int initialize(const std::u16string &launchText);
    int initialize(const char16_t *launchText, const HostCallbacks *callbacks);
    int finalize(const char16_t *text);
    // The answer's text, copied before its free function is called.
    std::u16string process(kit::OwnedRecord &message);
    std::u16string process(const std::u16string &name, const std::u16string &payload);
    // processMessage with a record as given (null included); the answer checked alike.
    std::u16string processRaw(const MessageRecord *record);
    // processMessage with a null free slot; the answer must be a text.
    std::u16string processWithoutSlot(const MessageRecord *record);

    // The entry points for the exchange runner, through the checks above.
    document::EntryPoints entryPoints();
    // The set-up every example starts from: its standing answers and its initialize.
    void start(const document::Exchange &setup);
    // Plays one exchange on this (fresh) copy; expected, when given, receives the
    // exchange with its placeholders filled in, for comparing with the outcome.
    document::Outcome play(const document::Exchange &setup, const document::Exchange &exchange,
                           document::Exchange *expected = nullptr);
    // The local configuration file of the last exchange played, as its texts name it.
    const std::u16string &lastConfigPath() const { return configPath; }
    // Plays it and compares: empty when the library did what the block says, else where
    // the two part.
    std::string playAndCompare(const document::Exchange &setup, const document::Exchange &exchange);

    // Unloads the copy; false (and a problem) when the module stayed mapped.
    bool unload();

    const std::vector<std::string> &problems() const { return found; }
    const std::vector<std::string> &imageProblems() const { return outsideImage; }
    const std::vector<std::string> &warnings() const { return slow; }
    const std::vector<std::string> &threadProblems() const { return threads; }
    // Answers whose free function said it did not take them.
    const std::vector<std::string> &refusedFrees() const { return refused; }
    void problem(const std::string &what);
    // The host's answers the applet never freed, or freed with a text the host did not
    // hand over; empty when every one was freed once.
    std::string peerAnswerProblem() const;

    // The version of the records that process(name, payload) hands over.
    std::int32_t recordVersion = 3;
    // Whether the host answers every send that no exchange step or standing answer
    // covers with an allocated empty text (instead of a null pointer), so that a
    // plug-in whose sends are not the document's still gets answers to free.
    bool answerEverySend = false;
    bool countThreads = false;
    // Called by play() once the set-up is done, right before the inbound message.
    std::function<void()> beforeMessage;
    // processMessage called with a null free slot: the answer stays the library's.
    bool withoutFreeSlot = false;
    // Records older than version 3 carry, past their end, what a library must not read:
    // an extensionText pointer that points nowhere, flag bytes of 0xFF.
    bool junkPastVersion = false;
    // initialize gets a HostCallbacks record of its own, which is overwritten with
    // trap functions once it returns (the library keeps the pointers, not the record);
    // trapCalls() counts the calls that reached a trap.
    bool borrowedCallbacks = false;
    static int trapCalls();

    // What was tried: entry point calls, and the library's answers by kind.
    struct Tally {
        int calls = 0;
        int allocatedAnswers = 0;
        int staticAnswers = 0;
        int threadCounts = 0;  // calls around which the threads were counted
    };
    const Tally &tally() const { return counted; }

    TallyingHost host;  // outlives the copy, which may log while it unloads

private:
    // Runs one call of an entry point: timed, and with countThreads its threads counted.
    template <typename Call>
    auto watched(const std::string &what, const std::string &trail, Call call);
    void timed(const std::string &what, double seconds);
    void threadsAround(const std::string &what, int before);
    void checkAnswer(const std::string &name, const kit::CheckedAnswer &answer);

    kit::PrivateAppletCopy copy;
    std::vector<std::string> found;
    std::vector<std::string> outsideImage;
    std::vector<std::string> slow;
    std::vector<std::string> threads;
    std::vector<std::string> refused;
    Tally counted;
    std::vector<std::unique_ptr<HostCallbacks>> kept;
    std::u16string configPath;
};

}  // namespace pellar::validate
