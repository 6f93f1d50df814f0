/*
 * Puts the library under four kinds of stress, using the exchanges of the message document, and
 * judges how it copes. Three checks share one pattern: FreshCopy::play runs an exchange with a
 * callback that changes the host, the outcome is then judged, and Findings gathers the failures
 * and makes the result. The changes must be made inside that callback, because the exchange is
 * over once play returns. loadCycles plays no exchange; it starts and unloads the library over and
 * over and measures the process. The local helpers pick the sends to disturb, spoil answers and
 * judge payloads.
 */
#include "validate/RobustnessChecks.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "kit/ResourceUsage.h"
#include "kit/Utf.h"
#include "validate/AppletUnderTest.h"
#include "validate/DocumentExchanges.h"
#include "validate/Findings.h"
#include "validate/FreshCopy.h"
#include "validate/PayloadSchemas.h"

namespace pellar::validate {

namespace {

using document::Exchange;
using kit::Answer;

// Every character below U+0020 that XML 1.0 cannot carry, and the two noncharacters at
// the end of the Basic Multilingual Plane.
const std::u16string &uncarriable() {
    // Counting starts at 1, so U+0000 is not among them. That leaves 31 control characters, less
    // tab, LF and CR, plus the two noncharacters: 30 in all, built once.
    static const std::u16string text = [] {
        std::u16string characters;
        for (char16_t c = 1; c < 0x20; ++c) {
            if (c != u'\t' && c != u'\n' && c != u'\r') {
                characters += c;
            }
        }
        return characters + u'\xFFFE' + u'\xFFFF';
    }();
    return text;
}

// The characters XML cannot carry, put into the text of an answer: inside the first
// element's text when the answer is markup, else after its first character.
std::u16string withUncarriable(const std::u16string &text) {
    // Looks for a '>' that is not followed at once by '<'. In "<a><b>x</b></a>" the '>' of <a> is
    // passed over and the characters go in between <b> and x. Writing the bound as at + 1 < size
    // keeps text[at + 1] in range and, unlike size - 1, does not wrap for an empty text.
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] == u'>' && text[at + 1] != u'<') {
            return text.substr(0, at + 1) + uncarriable() + text.substr(at + 1);
        }
    }
    // Markup without text in an element, such as "<a></a>", goes back unchanged: putting the
    // characters after its first character would break the tag itself rather than test its text.
    if (!text.empty() && text.front() == u'<') {
        return text;
    }
    // "abc" becomes "a", the characters, then "bc"; an empty text becomes the characters alone.
    return text.empty() ? uncarriable() : text.substr(0, 1) + uncarriable() + text.substr(1);
}

// An answer is made anew by a function for each use, so the large one is built only when a send is
// really answered with it.
struct Hostile {
    const char *name;
    Answer (*make)();
};

// "null" must stay ahead of "empty": hostilePeers keeps the story of the first answer tried as the
// yardstick for the empty one, which it finds by the name "empty".
constexpr std::array<Hostile, 4> hostileAnswers{{
    {"null", [] { return Answer::none(); }},
    {"empty", [] { return Answer::of(u""); }},
    {"not XML", [] { return Answer::of(u"<<not xml & never closed"); }},
    {"very large", [] { return Answer::of(std::u16string(1u << 20, u'x')); }},
}};

// The names of the messages whose payload the document shows non-empty somewhere.
std::set<std::u16string> documentedPayloads(const document::MessageDocument &document) {
    std::set<std::u16string> names;
    for (const Exchange &exchange : document.exchanges()) {
        for (const document::Step &step : exchange.steps) {
            // out() is null for a step that is not a send, so it has to be tested before the
            // payload is read.
            if (step.out() != nullptr && !step.out()->payload.empty()) {
                names.insert(step.out()->name);
            }
        }
    }
    return names;
}

// Every payload the applet sent is a well-formed document (where the build can tell),
// and not empty where the document shows one; returns how many were judged.
int wellFormedSends(const document::MessageDocument &document, const document::Outcome &outcome,
                    const std::string &where, Findings &findings) {
    // Gathered from the document of the first call and kept from then on, so later calls must pass
    // the same document.
    static const std::set<std::u16string> shown = documentedPayloads(document);
    int judged = 0;
    for (const document::Step &step : outcome.steps) {
        const document::OutboundStep *out = step.out();
        if (out == nullptr) {
            continue;
        }
        const std::string what = "the payload of " + kit::toUtf8(out->name);
        if (out->payload.empty()) {
            // An empty payload counts as judged only when the document shows that message with a
            // payload elsewhere; otherwise it is passed over and does not raise the number
            // returned.
            if (shown.contains(out->name)) {
                ++judged;
                findings.fail(where, what + " is empty where the document shows one");
            }
            continue;
        }
        ++judged;
        // An empty string from wellFormed means there is no problem to report; otherwise the text
        // completes the sentence begun in what.
        const std::string problem = PayloadSchemas::wellFormed(out->payload);
        if (!problem.empty()) {
            findings.fail(where, std::string(what).append(" is ").append(problem));
        }
    }
    return judged;
}

// Used in the plain run and in the disturbed ones alike, so that the index of a send found in the
// first points at the same send in the others.
void answerEverySend(AppletUnderTest &applet) { applet.answerEverySend = true; }

// The story of a hostile run, as two of them compare: the answer of send index left out.
std::string storyOf(Played &played, std::size_t index) {
    // The count goes up only on sends, because out != nullptr is tested first. With the steps log,
    // send, send and index 1, it is the third step that loses its reply. The reply is removed from
    // played itself, so whatever needs it must read it before this call.
    for (std::size_t at = 0, sends = 0; at < played.outcome.steps.size(); ++at) {
        document::OutboundStep *out = played.outcome.steps[at].out();
        if (out != nullptr && sends++ == index) {
            out->reply.reset();
        }
    }
    return played.story();
}

// A receiver and message name the library sends, where in an exchange's sends it first does.
struct SendPoint {
    std::size_t index;
    std::u16string key;
};

// The caller's set of keys carries over from one exchange to the next, so a receiver and message
// pair is tried once in the whole check. The index still counts every send, repeats included, as
// the host's replace hook does: sends A, A, B with an empty set give points 0 and 2.
std::vector<SendPoint> firstSends(const kit::RecordingHost &host, std::set<std::u16string> &tried) {
    std::vector<SendPoint> points;
    for (std::size_t index = 0; index < host.sent().size(); ++index) {
        const kit::SentMessage &sent = host.sent()[index];
        const std::u16string key = sent.receiverAppletID + u":" + sent.receiverKind + u":" + sent.messageName;
        if (tried.insert(key).second) {
            points.push_back({index, key});
        }
    }
    return points;
}

}  // namespace

// For each exchange a plain run first shows which sends it makes. Each send not yet tried is then
// answered in four further runs, one per hostile answer, each on a fresh copy so that one run
// cannot colour the next. An exchange whose sends were all tried before costs only its plain run.
CheckResult RobustnessChecks::hostilePeers(const CheckContext &context) {
    Findings findings;
    std::set<std::u16string> tried;
    int runs = 0;
    int hostAnswers = 0;
    int hostFrees = 0;
    for (const Exchange *exchange : DocumentExchanges::ofThisPlatform(context.document)) {
        const std::optional<Played> plain =
            FreshCopy::play(context, findings, context.document.setup(), *exchange, answerEverySend);
        if (!plain) {
            return findings.result("");
        }
        for (const SendPoint &point : firstSends(plain->applet->host, tried)) {
            // Declared per send, so stories are compared only between runs that disturb the same
            // send.
            std::optional<std::string> nullStory;
            for (const Hostile &hostile : hostileAnswers) {
                const std::string where = DocumentExchanges::label(*exchange) + ", " +
                                          kit::toUtf8(plain->applet->host.sent()[point.index].messageName) +
                                          " answered " + hostile.name;
                std::optional<Played> played = FreshCopy::play(
                    context, findings, context.document.setup(), *exchange, [&](AppletUnderTest &applet) {
                        answerEverySend(applet);
                        // Only the send at this index gets the hostile answer; the others keep the
                        // scripted one, so a change in the story can be traced to a single answer.
                        // The hook refers to point and hostile, which outlive played.
                        applet.host.replace = [&](std::size_t index, const kit::SentMessage &, const Answer &scripted) {
                            return index == point.index ? hostile.make() : scripted;
                        };
                    });
                if (!played) {
                    return findings.result("");
                }
                ++runs;
                findings.tried();
                hostAnswers += played->applet->host.handedOut();
                hostFrees += played->applet->host.freeCalls();
                findings.take(*played->applet, Findings::peerAnswers, where);
                wellFormedSends(context.document, played->outcome, where, findings);
                // Taken after the payloads are judged, since storyOf alters the outcome. The reply
                // to the disturbed send is left out because null and empty answers differ there by
                // design; what the library did next must be the same.
                const std::string story = storyOf(*played, point.index);
                // A null answer reads exactly like an empty one.
                if (!nullStory) {
                    nullStory = story;
                } else if (std::string(hostile.name) == "empty" && story != *nullStory) {
                    findings.fail(where, "not as a null answer: " + DocumentExchanges::difference(*nullStory, story));
                }
            }
        }
    }
    return findings.result(std::to_string(tried.size()) + " sends answered null, empty, not XML and 1 MiB (" +
                           std::to_string(runs) + " runs): " + std::to_string(hostAnswers) +
                           " host answers handed over, " + std::to_string(hostFrees) + " freed once" +
                           (PayloadSchemas::available() ? ", every payload well-formed"
                                                        : ", no payload with characters XML cannot carry") +
                           ", null read as empty");
}

CheckResult RobustnessChecks::xmlCharacters(const CheckContext &context) {
    Findings findings;
    int runs = 0;
    int payloads = 0;
    int answers = 0;
    for (const Exchange *exchange : DocumentExchanges::ofThisPlatform(context.document)) {
        // Every answer of every peer, the standing ones of the set-up included, carries
        // the characters, so that each one that reaches a payload shows there.
        const std::optional<Played> played =
            FreshCopy::play(context, findings, context.document.setup(), *exchange, [](AppletUnderTest &applet) {
                answerEverySend(applet);
                // The index is ignored, so each answer is spoiled. An answer without text is null
                // and stays so, since there is nothing to put the characters into.
                applet.host.replace = [](std::size_t, const kit::SentMessage &, Answer scripted) {
                    if (scripted.text) {
                        scripted.text = withUncarriable(*scripted.text);
                    }
                    return scripted;
                };
            });
        if (!played) {
            return findings.result("");
        }
        const std::string where = DocumentExchanges::label(*exchange);
        findings.take(*played->applet, Findings::answers, where);
        const int judged = wellFormedSends(context.document, played->outcome, where, findings);
        payloads += judged;
        answers += played->applet->host.handedOut();
        // What is counted as tried here is the payloads judged, not the runs: an exchange that
        // sends two payloads adds two, one that sends nothing adds none.
        findings.tried(judged);
        ++runs;
    }
    return findings.result(std::to_string(runs) + " exchanges with U+0001 to U+001F (but tab, LF, CR), U+FFFE and " +
                           "U+FFFF in " + std::to_string(answers) + " peer answers: " + std::to_string(payloads) +
                           (PayloadSchemas::available() ? " payloads sent, every one well-formed"
                                                        : " payloads sent, free of characters XML cannot carry") +
                           " and none empty where the document shows one");
}

// Hands a second message to the library while it is still inside a send of the first, then holds
// both answers to the document. This catches state that the inner call overwrites and the outer
// call still needs.
CheckResult RobustnessChecks::nestedMessages(const CheckContext &context) {
    // The inner message must be one that sends nothing, so that it can be answered in full without
    // a further round through the host.
    const Exchange *inner = DocumentExchanges::quietMessage(context.document);
    if (inner == nullptr) {
        return CheckResult::fail("the document has no exchange of a message that sends nothing");
    }
    Findings findings;
    int nested = 0;
    for (const Exchange *exchange : DocumentExchanges::ofThisPlatform(context.document)) {
        std::optional<std::u16string> innerAnswer;
        const std::optional<Played> played =
            FreshCopy::play(context, findings, context.document.setup(), *exchange, [&](AppletUnderTest &applet) {
                // Armed once the set-up is done: inside the first send of the message shown.
                applet.beforeMessage = [&] {
                    applet.host.onSend = [&](const kit::SentMessage &) {
                        if (!innerAnswer) {
                            innerAnswer = u"";  // once, and not again from inside itself
                            // This runs on the library's own call stack: the send does not return
                            // to the outer message until the inner one has been answered.
                            innerAnswer = applet.process(inner->in.name, inner->in.payload);
                        }
                    };
                };
            });
        if (!played) {
            return findings.result("");
        }
        // If the exchange sent nothing, the hook is still armed; cleared here, it cannot be set
        // off by a later send.
        played->applet->host.onSend = nullptr;
        const std::string where = DocumentExchanges::label(*exchange);
        if (!innerAnswer) {
            continue;  // it sends nothing while it is handled
        }
        ++nested;
        findings.tried();
        // Two separate comparisons, so a failure tells which side suffered: the inner message
        // answered while nested, or the outer one that carried on after it.
        if (*innerAnswer != inner->answer) {
            findings.fail(where + ": the nested " + kit::toUtf8(inner->in.name) + " was answered \"" +
                          kit::toUtf8(*innerAnswer) + "\"");
        }
        if (played->outcome.answer != played->expected.answer) {
            findings.fail(where + ": answered \"" + kit::toUtf8(played->outcome.answer) +
                          "\" around a nested message, not \"" + kit::toUtf8(played->expected.answer) + "\"");
        }
        findings.take(*played->applet, Findings::answers | Findings::peerAnswers, where);
    }
    return findings.result(std::to_string(nested) + " exchanges with " + kit::toUtf8(inner->in.name) +
                           " handed over inside their first send: both answered as documented");
}

// Runs 100 rounds of the library's whole life and compares the process after round 10 with the
// process after round 100. The first ten let caches and one-time allocations settle, so growth is
// judged over 90 rounds; the 4 MiB limit then comes to about 45 KiB a round.
CheckResult RobustnessChecks::loadCycles(const CheckContext &context) {
    const Exchange *message = DocumentExchanges::quietMessage(context.document);
    if (message == nullptr) {
        return CheckResult::fail("the document has no exchange of a message that sends nothing");
    }
    Findings findings;
    kit::ResourceUsage warm;
    for (int round = 1; round <= rounds; ++round) {
        {
            // The inner block ends the applet's life before usage is measured, so what the applet
            // object itself holds is not counted as growth.
            const auto applet = FreshCopy::load(context, findings);
            if (!applet) {
                return findings.result("round " + std::to_string(round));
            }
            applet->start(context.document.setup());
            applet->process(message->in.name, message->in.payload);
            applet->finalize(u"");
            applet->unload();
            findings.tried();
            // The rounds make the same calls with the same message, so what the applet has to show
            // is gathered from the first alone.
            if (round == 1) {
                findings.take(*applet);
            }
        }
        if (round == warmUpRounds) {
            warm = kit::ResourceUsage::now();
        }
    }
    const kit::ResourceUsage last = kit::ResourceUsage::now();
    // Both figures are made signed before the subtraction, because the process may have shrunk:
    // from 50 MiB to 49 MiB must give -1024 KiB, not a huge unsigned number.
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
    // Growth of exactly the limit passes. The limit is cast to signed because the comparison would
    // otherwise turn a negative growth into a large unsigned value and fail a process that had
    // shrunk.
    if (memory > static_cast<long long>(memoryGrowthLimit) || handles > handleGrowthLimit) {
        findings.fail("the process grew: " + figures + " (limits " + std::to_string(memoryGrowthLimit >> 20) +
                      " MiB, " + std::to_string(handleGrowthLimit) + " handles)");
    }
    return findings.result(std::to_string(rounds) + " rounds of load, initialize, " + kit::toUtf8(message->in.name) +
                           ", finalize, unload: " + figures);
}

}  // namespace pellar::validate
