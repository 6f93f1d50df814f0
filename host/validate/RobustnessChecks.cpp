#include "validate/RobustnessChecks.h"

#include <map>
#include <optional>
#include <set>
#include <utility>

#include "kit/ResourceUsage.h"
#include "kit/Utf.h"
#include "validate/AppletUnderTest.h"
#include "validate/DocumentExchanges.h"
#include "validate/Findings.h"
#include "validate/PayloadSchemas.h"

namespace pellar::validate {

namespace {

using document::Exchange;
using PeerAnswer = std::optional<std::u16string>;

// A character that XML 1.0 cannot carry, put into the text of an answer: inside the
// first element's text when the answer is markup, else after its first character.
std::u16string withUncarriable(const std::u16string &text) {
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] == u'>' && text[at + 1] != u'<') {
            return text.substr(0, at + 1) + u'\x01' + text.substr(at + 1);
        }
    }
    if (!text.empty() && text.front() == u'<') {
        return text;
    }
    return text.empty() ? std::u16string(u"\x01") : text.substr(0, 1) + u'\x01' + text.substr(1);
}

struct Hostile {
    const char *name;
    PeerAnswer (*make)(const std::u16string &documented);
};

constexpr Hostile hostileAnswers[] = {
    {"null", [](const std::u16string &) { return PeerAnswer(); }},
    {"empty", [](const std::u16string &) { return PeerAnswer(u""); }},
    {"not XML", [](const std::u16string &) { return PeerAnswer(u"<<not xml & never closed"); }},
    {"very large", [](const std::u16string &) { return PeerAnswer(std::u16string(1u << 20, u'x')); }},
};

// Every payload the applet sent is a well-formed document (where the build can tell).
void wellFormedSends(const document::Outcome &outcome, const std::string &where, Findings &findings) {
    for (const document::Step &step : outcome.steps) {
        const document::OutboundStep *out = step.out();
        if (out != nullptr && !out->payload.empty()) {
            const std::string problem = PayloadSchemas::wellFormed(out->payload);
            if (!problem.empty()) {
                std::string what = "the payload of " + kit::toUtf8(out->name);
                findings.fail(where, what.append(" is ").append(problem));
            }
        }
    }
}

void replaceAll(std::string &text, const std::string &from, const std::string &to) {
    if (from.empty()) {
        return;
    }
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Plays an exchange on a fresh copy and records what a hostile run must hold to. The
// story it returns leaves out the answer of step index and names the run's local
// configuration file {config}, so that two runs compare.
std::optional<std::string> playHostile(const CheckContext &context, const Exchange &exchange, std::size_t index,
                                       const std::string &where, Findings &findings) {
    AppletUnderTest applet(context.library);
    if (!applet.loaded()) {
        findings.fail(applet.error());
        return std::nullopt;
    }
    document::Outcome outcome = applet.play(context.document.setup(), exchange);
    applet.unload();
    for (const std::string &problem : applet.problems()) {
        findings.fail(where, problem);
    }
    const std::string peers = applet.peerAnswerProblem();
    if (!peers.empty()) {
        findings.fail(where, peers);
    }
    for (const std::string &warning : applet.warnings()) {
        findings.warn(warning);
    }
    wellFormedSends(outcome, where, findings);
    if (index < outcome.steps.size() && outcome.steps[index].out() != nullptr) {
        outcome.steps[index].out()->reply.reset();
    }
    std::string story = DocumentExchanges::rendered(outcome.steps, outcome.answer);
    replaceAll(story, kit::toUtf8(applet.lastConfigPath()), "{config}");
    return story;
}

}  // namespace

CheckResult RobustnessChecks::hostilePeers(const CheckContext &context) {
    Findings findings;
    std::set<std::pair<std::u16string, std::u16string>> tried;
    int runs = 0;
    for (const Exchange *exchange : DocumentExchanges::ofThisPlatform(context.document)) {
        for (std::size_t index = 0; index < exchange->steps.size(); ++index) {
            const document::OutboundStep *out = exchange->steps[index].out();
            if (out == nullptr || !out->reply ||
                !tried.insert({out->receiverAppletID + out->receiverKind, out->name}).second) {
                continue;
            }
            std::optional<std::string> nullStory;
            for (const Hostile &hostile : hostileAnswers) {
                Exchange changed = *exchange;
                changed.steps[index].out()->reply = hostile.make(*out->reply);
                const std::string where =
                    DocumentExchanges::label(*exchange) + ", " + kit::toUtf8(out->name) + " answered " + hostile.name;
                const auto story = playHostile(context, changed, index, where, findings);
                ++runs;
                if (!story) {
                    return findings.result("");
                }
                // A null answer reads exactly like an empty one.
                if (!nullStory) {
                    nullStory = story;
                } else if (std::string(hostile.name) == "empty" && *story != *nullStory) {
                    findings.fail(where +
                                  ": not as a null answer: " + DocumentExchanges::difference(*nullStory, *story));
                }
            }
        }
    }
    return findings.result(std::to_string(tried.size()) + " peer answers replaced by null, empty, not-XML and 1 MiB " +
                           "texts (" + std::to_string(runs) + " runs): every answer freed once" +
                           (PayloadSchemas::available() ? ", every payload well-formed"
                                                        : ", no payload with characters XML cannot carry") +
                           ", null read as empty");
}

CheckResult RobustnessChecks::xmlCharacters(const CheckContext &context) {
    Findings findings;
    int runs = 0;
    for (const Exchange *exchange : DocumentExchanges::ofThisPlatform(context.document)) {
        // Every answer of every peer, the standing ones of the set-up included, carries
        // U+0001, so that each one that reaches a payload shows there.
        document::Exchange setup = context.document.setup();
        for (document::GivenAnswer &given : setup.given) {
            if (given.text) {
                given.text = withUncarriable(*given.text);
            }
        }
        Exchange changed = *exchange;
        for (document::GivenAnswer &given : changed.given) {
            if (given.text) {
                given.text = withUncarriable(*given.text);
            }
        }
        for (document::Step &step : changed.steps) {
            document::OutboundStep *out = step.out();
            if (out != nullptr && out->reply) {
                out->reply = withUncarriable(*out->reply);
            }
        }
        AppletUnderTest applet(context.library);
        if (!applet.loaded()) {
            return CheckResult::fail(applet.error());
        }
        const document::Outcome outcome = applet.play(setup, changed);
        applet.unload();
        const std::string where = DocumentExchanges::label(*exchange);
        for (const std::string &problem : applet.problems()) {
            findings.fail(where, problem);
        }
        wellFormedSends(outcome, where, findings);
        ++runs;
    }
    return findings.result(std::to_string(runs) + " exchanges with U+0001 in every peer answer: " +
                           (PayloadSchemas::available() ? "every payload sent well-formed"
                                                        : "every payload sent free of characters XML cannot carry"));
}

CheckResult RobustnessChecks::nestedMessages(const CheckContext &context) {
    const Exchange *inner = DocumentExchanges::quietMessage(context.document);
    if (inner == nullptr) {
        return CheckResult::fail("the document has no exchange of a message that sends nothing");
    }
    Findings findings;
    int nested = 0;
    for (const Exchange *exchange : DocumentExchanges::ofThisPlatform(context.document)) {
        AppletUnderTest applet(context.library);
        if (!applet.loaded()) {
            return CheckResult::fail(applet.error());
        }
        std::optional<std::u16string> innerAnswer;
        applet.host.onSend = [&](const kit::SentMessage &) {
            if (!innerAnswer) {
                innerAnswer = u"";  // once, and not again from inside itself
                innerAnswer = applet.process(inner->in.name, inner->in.payload);
            }
        };
        document::Exchange expected;
        const document::Outcome outcome = applet.play(context.document.setup(), *exchange, &expected);
        applet.host.onSend = nullptr;
        applet.unload();
        const std::string where = DocumentExchanges::label(*exchange);
        if (!innerAnswer) {
            continue;  // it sends nothing while it is handled
        }
        ++nested;
        if (*innerAnswer != inner->answer) {
            findings.fail(where + ": the nested " + kit::toUtf8(inner->in.name) + " was answered \"" +
                          kit::toUtf8(*innerAnswer) + "\"");
        }
        if (outcome.answer != expected.answer) {
            findings.fail(where + ": answered \"" + kit::toUtf8(outcome.answer) + "\" around a nested message, not \"" +
                          kit::toUtf8(expected.answer) + "\"");
        }
        findings.take(applet);
        const std::string peers = applet.peerAnswerProblem();
        if (!peers.empty()) {
            findings.fail(where, peers);
        }
    }
    return findings.result(std::to_string(nested) + " exchanges with " + kit::toUtf8(inner->in.name) +
                           " handed over inside their first send: both answered as documented");
}

CheckResult RobustnessChecks::loadCycles(const CheckContext &context) {
    const Exchange *message = DocumentExchanges::quietMessage(context.document);
    if (message == nullptr) {
        return CheckResult::fail("the document has no exchange of a message that sends nothing");
    }
    Findings findings;
    kit::ResourceUsage warm;
    for (int round = 1; round <= rounds; ++round) {
        {
            AppletUnderTest applet(context.library);
            if (!applet.loaded()) {
                return CheckResult::fail("round " + std::to_string(round) + ": " + applet.error());
            }
            applet.start(context.document.setup());
            applet.process(message->in.name, message->in.payload);
            applet.finalize(u"");
            applet.unload();
            if (round == 1) {
                findings.take(applet);
            }
        }
        if (round == warmUpRounds) {
            warm = kit::ResourceUsage::now();
        }
    }
    const kit::ResourceUsage last = kit::ResourceUsage::now();
    const long long memory = static_cast<long long>(last.memoryBytes) - static_cast<long long>(warm.memoryBytes);
    const long handles = last.handles - warm.handles;
    const std::string figures = "memory " + std::to_string(memory / 1024) + " KiB, handles " + std::to_string(handles) +
                                " from round " + std::to_string(warmUpRounds) + " to " + std::to_string(rounds);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's quarantine keeps freed memory from being used again: the process
    // grows by design, and only the handles tell.
    if (handles > handleGrowthLimit) {
        findings.fail("the process grew: " + figures + " (limit " + std::to_string(handleGrowthLimit) + " handles)");
    }
    return findings.result(std::to_string(rounds) + " rounds of load, initialize, " + kit::toUtf8(message->in.name) +
                           ", finalize, unload: " + figures + " (memory not judged under AddressSanitizer)");
#endif
    if (memory > static_cast<long long>(memoryGrowthLimit) || handles > handleGrowthLimit) {
        findings.fail("the process grew: " + figures + " (limits " + std::to_string(memoryGrowthLimit >> 20) +
                      " MiB, " + std::to_string(handleGrowthLimit) + " handles)");
    }
    return findings.result(std::to_string(rounds) + " rounds of load, initialize, " + kit::toUtf8(message->in.name) +
                           ", finalize, unload: " + figures);
}

}  // namespace pellar::validate
