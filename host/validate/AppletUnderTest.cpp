#include "validate/AppletUnderTest.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <utility>

#include "kit/Utf.h"
#include "validate/CallTrail.h"
#include "validate/DocumentExchanges.h"
#include "validate/ModuleImage.h"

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

// The library's copy is loaded (its constructors run) as the object is made.
const std::filesystem::path &announced(const std::filesystem::path &library) {
    CallTrail::entering("the load of a private copy of " + kit::pathToUtf8(library));
    return library;
}

}  // namespace

AppletUnderTest::AppletUnderTest(const std::filesystem::path &library) : copy(announced(library)) { CallTrail::left(); }

void AppletUnderTest::problem(const std::string &what) {
    // The first few tell the story; a broken contract repeats itself at every message.
    if (found.size() < 20) {
        found.push_back(what);
    }
}

void AppletUnderTest::timed(const std::string &what, double seconds) {
    if (seconds > slowCallSeconds && slow.size() < 20) {
        std::array<char, 32> figure{};
        std::snprintf(figure.data(), figure.size(), "%.2f", seconds);
        slow.push_back(what + " took " + figure.data() + " s");
    }
}

int AppletUnderTest::initialize(const std::u16string &launchText) {
    return initialize(launchText.c_str(), &host.callbacks());
}

int AppletUnderTest::initialize(const char16_t *launchText, const HostCallbacks *callbacks) {
    CallTrail::entering(std::string("initialize with ") +
                        (launchText == nullptr ? "a null launch text" : "a launch text") +
                        (callbacks == nullptr ? " and null callbacks" : ""));
    const Stopwatch watch;
    const int result = copy.initialize(launchText, callbacks);
    CallTrail::left();
    timed("initialize", watch.seconds());
    return result;
}

int AppletUnderTest::finalize(const char16_t *text) {
    CallTrail::entering(text == nullptr ? "finalize with a null text" : "finalize");
    const Stopwatch watch;
    const int result = copy.finalize(text);
    CallTrail::left();
    timed("finalize", watch.seconds());
    return result;
}

void AppletUnderTest::checkAnswer(const std::string &name, const kit::CheckedAnswer &answer) {
    if (answer.pointer == nullptr) {
        problem("processMessage " + name + " answered a null pointer");
        return;
    }
    const std::string text = shown(answer.text);
    if (answer.slotUnwritten) {
        problem("processMessage " + name + " left the free slot unwritten");
    } else if (answer.freeFunction != nullptr) {
        if (!answer.freeResult) {
            problem("the free function of the answer \"" + text + "\" to " + name + " refused it");
        }
    } else if (!ModuleImage::contains(copy.copyPath(), answer.pointer) && outsideImage.size() < 20) {
        outsideImage.push_back("the static answer \"" + text + "\" to " + name + " lies outside the library's image");
    }
}

std::u16string AppletUnderTest::process(kit::OwnedRecord &message) { return processRaw(message.record()); }

std::u16string AppletUnderTest::process(const std::u16string &name, const std::u16string &payload) {
    auto message = kit::OwnedRecord::toApplet(name, payload);
    message.version = recordVersion;
    return process(message);
}

std::u16string AppletUnderTest::processRaw(const MessageRecord *record) {
    const std::string name = record == nullptr                ? std::string("(a null record)")
                             : record->messageName == nullptr ? std::string("(a null name)")
                                                              : shown(record->messageName);
    // The call and the free function of its answer, which the checked call runs too.
    CallTrail::entering(CallTrail::describe(record));
    const Stopwatch watch;
    kit::CheckedAnswer answer = kit::CheckedCall::processMessage(copy.processMessage, record);
    CallTrail::left();
    timed("processMessage " + name, watch.seconds());
    checkAnswer(name, answer);
    return std::move(answer.text);
}

document::EntryPoints AppletUnderTest::entryPoints() {
    return document::EntryPoints{
        [this](const std::u16string &launchText) { return initialize(launchText); },
        [this](const std::u16string &text) { return finalize(text.c_str()); },
        [this](const std::u16string &name, const std::u16string &payload) { return process(name, payload); },
    };
}

void AppletUnderTest::start(const document::Exchange &setup) {
    for (const document::GivenAnswer &given : setup.given) {
        host.answer(given.receiver, given.messageName, given.text);
    }
    initialize(setup.launch.value_or(u""));
}

document::Outcome AppletUnderTest::play(const document::Exchange &setup, const document::Exchange &exchange,
                                        document::Exchange *expected) {
    document::ExchangeRunner runner(host, entryPoints());
    document::Outcome outcome = runner.run(setup, exchange);
    configPath = kit::pathToUtf16(runner.configPath());
    if (expected != nullptr) {
        *expected = runner.expanded(exchange);
    }
    return outcome;
}

std::string AppletUnderTest::playAndCompare(const document::Exchange &setup, const document::Exchange &exchange) {
    document::Exchange expected;
    const document::Outcome outcome = play(setup, exchange, &expected);
    return DocumentExchanges::difference(DocumentExchanges::rendered(expected.steps, expected.answer),
                                         DocumentExchanges::rendered(outcome.steps, outcome.answer));
}

bool AppletUnderTest::unload() {
    CallTrail::entering("the unload of the private copy");
    const bool unloaded = copy.unload();
    CallTrail::left();
    if (!unloaded) {
        problem("the library stayed mapped after its unload");
        return false;
    }
    return true;
}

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
