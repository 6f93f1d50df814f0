/*
 * Drives a privately loaded copy of the library and collects what it does wrong while it is
 * driven. Calls to initialize, finalize and processMessage all pass through watched, which times
 * them, counts them and compares thread counts; answers taken with a free slot go on to
 * checkAnswer. Findings gather in separate capped lists for problems, slow calls, refused frees,
 * stray static answers and added threads. On top of this, play runs a whole exchange of the
 * document through entryPoints, and playAndCompare sets the result against the reference.
 */
#include "validate/AppletUnderTest.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

#include "kit/RecordVersion.h"
#include "kit/Utf.h"
#include "validate/CallTrail.h"
#include "validate/DocumentExchanges.h"
#include "validate/ModuleImage.h"
#include "validate/ThreadCount.h"

namespace pellar::validate {

namespace {

class Stopwatch {
public:
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

std::string shown(const std::u16string &text) {
    std::string utf8 = kit::toUtf8(text);
    return utf8.size() > 60 ? utf8.substr(0, 60) + "..." : utf8;
}

// One counter for the whole process, shared by all objects of the class; the traps only add to it.
int trapped = 0;

const char16_t *PELLARAPPBL_CALL trapSend(MessageRecord * /*record*/, FreeStringCallback * /*freeSlot*/) {
    ++trapped;
    return nullptr;
}

void PELLARAPPBL_CALL trapLog(int /*level*/, const char16_t * /*module*/, const char16_t * /*component*/,
                              const char16_t * /*text1*/, const char16_t * /*text2*/, const char16_t * /*format*/,
                              ...) {
    ++trapped;
}

// A text pointer that points nowhere, for the fields a record's version does not carry.
const char16_t *const nowhere = reinterpret_cast<const char16_t *>(std::uintptr_t{16});  // NOLINT

// The library's copy is loaded (its constructors run) as the object is made.
const std::filesystem::path &announced(const std::filesystem::path &library) {
    CallTrail::entering("the load of a private copy of " + kit::pathToUtf8(library));
    return library;
}

}  // namespace

int AppletUnderTest::trapCalls() { return trapped; }

// The copy is built in the initializer list, after announced has opened the trail entry; the body
// closes that entry once the load has come back.
AppletUnderTest::AppletUnderTest(const std::filesystem::path &library) : copy(announced(library)) { CallTrail::left(); }

void AppletUnderTest::problem(const std::string &what) {
    // The first few tell the story; a broken contract repeats itself at every message.
    if (found.size() < 20) {
        found.push_back(what);
    }
}

void AppletUnderTest::timed(const std::string &what, double seconds) {
    // A call that takes exactly slowCallSeconds is not slow. The list stops at 20 entries, as the
    // others do.
    if (seconds > slowCallSeconds && slow.size() < 20) {
        std::array<char, 32> figure{};
        std::snprintf(figure.data(), figure.size(), "%.2f", seconds);
        slow.push_back(what + " took " + figure.data() + " s");
    }
}

// The trail is opened before the clock starts and closed right after the call, so it covers the
// library's code and little else. The call must return a value, which is handed on unchanged.
template <typename Call>
auto AppletUnderTest::watched(const std::string &what, const std::string &trail, Call call) {
    // The value -1 tells threadsAround that counting is off.
    const int before = countThreads ? ThreadCount::now() : -1;
    CallTrail::entering(trail);
    const Stopwatch watch;
    auto result = call();
    CallTrail::left();
    timed(what, watch.seconds());
    ++counted.calls;
    threadsAround(what, before);
    return result;
}

void AppletUnderTest::threadsAround(const std::string &what, int before) {
    if (before < 0) {
        return;
    }
    const int after = ThreadCount::now();
    ++counted.threadCounts;
    // Only growth is reported: 5 threads before and 7 after give "7 threads, 2 more than before
    // the call", while a drop is passed over.
    if (after > before && threads.size() < 20) {
        threads.push_back("after " + what + " the process has " + std::to_string(after) + " threads, " +
                          std::to_string(after - before) + " more than before the call");
    }
}

int AppletUnderTest::initialize(const std::u16string &launchText) {
    if (!borrowedCallbacks) {
        return initialize(launchText.c_str(), &host.callbacks());
    }
    // The library gets a heap copy of the callbacks, which work normally during initialize and
    // turn into traps once it returns. A library that copied the structure goes on reaching the
    // host; one that kept only the pointer reaches trapSend or trapLog, and trapCalls shows it.
    auto lent = std::make_unique<HostCallbacks>(host.callbacks());
    const int result = initialize(launchText.c_str(), lent.get());
    lent->sendMessage = &trapSend;
    lent->log = &trapLog;
    kept.push_back(std::move(lent));  // stays readable: a library that kept it calls a trap
    return result;
}

int AppletUnderTest::initialize(const char16_t *launchText, const HostCallbacks *callbacks) {
    const std::string trail = std::string("initialize with ") +
                              (launchText == nullptr ? "a null launch text" : "a launch text") +
                              (callbacks == nullptr ? " and null callbacks" : "");
    return watched("initialize", trail, [&] { return copy.initialize(launchText, callbacks); });
}

int AppletUnderTest::finalize(const char16_t *text) {
    return watched("finalize", text == nullptr ? "finalize with a null text" : "finalize",
                   [&] { return copy.finalize(text); });
}

// The order of the tests matters: a null answer or an unwritten slot ends the check, because
// nothing more can be concluded from the slot. After that, a free function marks an allocated
// answer and a null one a static answer, so an answer adds to one of the two counters at most.
void AppletUnderTest::checkAnswer(const std::string &name, const kit::CheckedAnswer &answer) {
    if (answer.pointer == nullptr) {
        problem("processMessage " + name + " answered a null pointer");
        return;
    }
    const std::string text = shown(answer.text);
    if (answer.slotUnwritten) {
        problem("processMessage " + name + " left the free slot unwritten");
        return;
    }
    if (answer.freeFunction != nullptr) {
        ++counted.allocatedAnswers;
        if (!answer.freeResult && refused.size() < 20) {
            refused.push_back("the free function of the answer \"" + text + "\" to " + name + " refused it");
        }
        return;
    }
    ++counted.staticAnswers;
    // The path is that of the private copy, since this is the image the answer's address has to
    // lie in.
    if (!ModuleImage::contains(copy.copyPath(), answer.pointer) && outsideImage.size() < 20) {
        outsideImage.push_back("the static answer \"" + text + "\" to " + name + " lies outside the library's image");
    }
}

std::u16string AppletUnderTest::process(kit::OwnedRecord &message) { return processRaw(message.record()); }

std::u16string AppletUnderTest::process(const std::u16string &name, const std::u16string &payload) {
    auto message = kit::OwnedRecord::toApplet(name, payload);
    message.version = recordVersion;
    // A shallow copy: its text pointers still belong to message, which lives until the call is
    // over. The junk goes into the copy only, so message keeps its own fields intact.
    MessageRecord record = *message.record();
    // Fields that the chosen version does not carry are filled with a bad pointer and non-zero
    // flags, so a library that reads past the version shows it. Without junkPastVersion they keep
    // the values of message.
    if (junkPastVersion && !kit::RecordVersion::carries(recordVersion, kit::RecordVersion::extensionText)) {
        record.extensionText = nowhere;
        record.hostFlag3 = 0xFF;
    }
    if (junkPastVersion && !kit::RecordVersion::carries(recordVersion, kit::RecordVersion::hostFlags4And5)) {
        record.hostFlag4 = 0xFF;
        record.hostFlag5 = 0xFF;
    }
    return withoutFreeSlot ? processWithoutSlot(&record) : processRaw(&record);
}

std::u16string AppletUnderTest::processWithoutSlot(const MessageRecord *record) {
    const std::string name =
        record == nullptr || record->messageName == nullptr ? std::string("(a null text)") : shown(record->messageName);
    // With no slot there is no free function to call, so this path skips checkAnswer and leaves
    // the counts of allocated and static answers alone.
    const char16_t *answer =
        watched("processMessage " + name + " (null free slot)", CallTrail::describe(record) + " with a null free slot",
                [&] { return copy.processMessage(record, nullptr); });
    // Checked before the return, which builds a string from the pointer and must not be given
    // null.
    if (answer == nullptr) {
        problem("processMessage " + name + " with a null free slot answered a null pointer");
        return {};
    }
    return answer;
}

// Passes the record on as it is, even when it or its name is null; the name here serves only the
// messages. The time measured includes the free function, because it runs inside the watched call.
std::u16string AppletUnderTest::processRaw(const MessageRecord *record) {
    const std::string name = record == nullptr                ? std::string("(a null record)")
                             : record->messageName == nullptr ? std::string("(a null name)")
                                                              : shown(record->messageName);
    // The call and the free function of its answer, which the checked call runs too.
    kit::CheckedAnswer answer = watched("processMessage " + name, CallTrail::describe(record),
                                        [&] { return kit::CheckedCall::processMessage(copy.processMessage, record); });
    checkAnswer(name, answer);
    return std::move(answer.text);
}

// The three functions hold this object's address and must not outlive it. They go through the
// overloads that honour the settings, so borrowedCallbacks, recordVersion, junkPastVersion and
// withoutFreeSlot apply to exchanges as well.
document::EntryPoints AppletUnderTest::entryPoints() {
    return document::EntryPoints{
        [this](const std::u16string &launchText) { return initialize(launchText); },
        [this](const std::u16string &text) { return finalize(text.c_str()); },
        [this](const std::u16string &name, const std::u16string &payload) { return process(name, payload); },
    };
}

void AppletUnderTest::start(const document::Exchange &setup) {
    // The answers are in place before initialize, since the library may already send while it
    // starts.
    for (const document::GivenAnswer &given : setup.given) {
        host.answer(given.receiver, given.messageName, given.text);
    }
    initialize(setup.launch.value_or(u""));
}

document::Outcome AppletUnderTest::play(const document::Exchange &setup, const document::Exchange &exchange,
                                        document::Exchange *expected) {
    document::ExchangeRunner runner(host, entryPoints());
    runner.beforeHandOver = beforeMessage;
    // Both the runner and the host have a fallback for sends that nothing matches; with this
    // setting each of them answers with an empty text.
    if (answerEverySend) {
        runner.unmatchedReply = u"";
        host.answerOthers(kit::Answer::of(u""));
    }
    document::Outcome outcome = runner.run(setup, exchange);
    // Copied out because the runner ends with this method.
    configPath = kit::pathToUtf16(runner.configPath());
    if (expected != nullptr) {
        *expected = runner.expanded(exchange);
    }
    return outcome;
}

std::string AppletUnderTest::playAndCompare(const document::Exchange &setup, const document::Exchange &exchange) {
    // play fills this with the exchange as the runner expanded it, so reference and outcome hold
    // the same concrete texts. Both are then rendered in the same way before they are compared.
    document::Exchange expected;
    const document::Outcome outcome = play(setup, exchange, &expected);
    return DocumentExchanges::difference(DocumentExchanges::rendered(expected.steps, expected.answer),
                                         DocumentExchanges::rendered(outcome.steps, outcome.answer));
}

bool AppletUnderTest::unload() {
    if (!copy.unload()) {
        problem("the library stayed mapped after its unload");
        return false;
    }
    return true;
}

// Reports one problem at most, with unfreed answers first: 2 unfreed answers and 1 unknown free
// give only the line about the 2. An empty text means that both counts are zero.
std::string AppletUnderTest::peerAnswerProblem() const {
    if (host.unfreedAnswers() != 0) {
        return std::to_string(host.unfreedAnswers()) + " answer(s) of the host never freed";
    }
    if (host.unknownFrees() != 0) {
        return std::to_string(host.unknownFrees()) + " free call(s) with a text the host did not hand over";
    }
    return {};
}

}  // namespace pellar::validate
