/*
 * Replays one documented exchange against the applet and returns what it did in the same Step form
 * that a block is parsed into. run prepares the applet, clears the recording, installs the
 * scripted answers, hands over the inbound message and merges sends and logs into one list. Two
 * members are filled by callbacks while the message is handled: logPositions by the log hook and
 * replies by the scripted responder. recordedSteps reads both afterwards, so the order of calls in
 * run matters.
 */
#include "kit/document/ExchangeRunner.h"

#include <fstream>
#include <set>
#include <utility>

#include "kit/Utf.h"
#include "kit/document/ExchangeText.h"

namespace pellar::document {

using kit::LogLine;
using kit::Responder;
using kit::SentMessage;

namespace {

std::u16string sourceOf(const LogLine &line) {
    return line.component.empty() ? line.module : line.module + u"/" + line.component;
}

// The dispatch warning passes "MethodNotFound" as its format and the readable format
// and the message name behind it: they are written after it, each behind a " | ".
std::u16string textOf(const LogLine &line) {
    std::u16string text = line.text;
    for (const std::u16string &trailing : line.trailingTexts) {
        text += u" | " + trailing;
    }
    return text;
}

// The COM service of the Windows build ends a payload it serialises with CR LF, and
// wine's indents it (CR LF and tabs between elements); peers read payloads as XML,
// where that white space between elements carries nothing, so it is not compared.
std::u16string withoutIndentation(const std::u16string &payload) {
#ifdef _WIN32
    // Each CR LF goes together with the tabs right behind it: "<a>\r\n\t<b>" becomes "<a><b>". A
    // CR without LF, and tabs elsewhere, stay.
    std::u16string text;
    for (std::size_t i = 0; i < payload.size(); ++i) {
        if (payload[i] == u'\r' && i + 1 < payload.size() && payload[i + 1] == u'\n') {
            for (i += 2; i < payload.size() && payload[i] == u'\t'; ++i) {
            }
            // The inner loop stops on the first character to keep; stepping back one makes up for
            // the ++i of the outer loop.
            --i;
            continue;
        }
        text += payload[i];
    }
    return text;
#else
    return payload;
#endif
}

// The reply comes in separately because the recorded message holds only what the applet sent, not
// what it was answered.
OutboundStep outboundOf(const SentMessage &sent, const std::optional<std::u16string> &reply) {
    OutboundStep out;
    out.name = sent.messageName;
    out.receiverKind = sent.receiverKind;
    out.receiverAppletID = sent.receiverAppletID;
    out.receiverAppletVersion = sent.receiverAppletVersion;
    out.senderAppletID = sent.senderAppletID;
    out.senderAppletVersion = sent.senderAppletVersion;
    out.senderAppletInstanceID = sent.senderAppletInstanceID;
    out.async = sent.async != 0;
    out.payload = withoutIndentation(sent.payload);
    out.reply = reply;
    return out;
}

}  // namespace

ExchangeRunner::ExchangeRunner(kit::RecordingHost &recordingHost, EntryPoints entryPoints)
    : host(recordingHost), entry(std::move(entryPoints)) {}

// The log hook captures this, so it must not stay in the host once the runner is gone, as it would
// if run were left by an exception.
ExchangeRunner::~ExchangeRunner() { host.onLog = nullptr; }

// Without a configuration file the path is empty, and {config} is replaced with nothing.
std::u16string ExchangeRunner::expand(const std::u16string &text) const {
    return expandText(text, kit::toUtf16(configFile.string()));
}

// Only the texts that can be compared with an Outcome are expanded: payloads, replies, log texts
// and the answer. Launch text, config, given answers and earlier messages stay as written, since
// setUp expands those itself.
Exchange ExchangeRunner::expanded(const Exchange &exchange) const {
    Exchange copy = exchange;
    for (Step &step : copy.steps) {
        if (OutboundStep *out = step.out()) {
            out->payload = expand(out->payload);
            if (out->reply) {
                out->reply = expand(*out->reply);
            }
        } else {
            step.log()->text = expand(step.log()->text);
        }
    }
    copy.in.payload = expand(copy.in.payload);
    copy.answer = expand(copy.answer);
    return copy;
}

// Of the setup block only the launch text and the given answers are used. logPositions and replies
// are not emptied here, so a runner is meant for one run.
Outcome ExchangeRunner::run(const Exchange &setup, const Exchange &exchange) {
    setUp(setup, exchange);
    host.clear();  // what the set-up did is not part of the exchange
    Outcome outcome;
    scriptAnswers(setup, exchange);
    // Installed after clear and before any further call into the applet, so that entry n of
    // logPositions belongs to line n of host.logs().
    host.onLog = [this](const LogLine &) { logPositions.push_back(host.sent().size()); };
    if (beforeHandOver) {
        beforeHandOver();
    }
    outcome.answer = handOver(InboundStep{exchange.in.name, expand(exchange.in.payload)});
    host.onLog = nullptr;
    outcome.steps = recordedSteps();
    return outcome;
}

void ExchangeRunner::setUp(const Exchange &setup, const Exchange &exchange) {
    if (exchange.config) {
        configFolder = std::make_unique<kit::TemporaryFolder>("exchange");
        // Set before the text is expanded, because {config} may occur inside the configuration
        // itself.
        configFile = configFolder->file("config.xml");
        std::ofstream(configFile, std::ios::binary) << kit::toUtf8(expand(*exchange.config));
    }
    // Standing answers must be in place before the applet starts, as it may send messages while it
    // initializes.
    for (const Exchange *source : {&setup, &exchange}) {
        for (const GivenAnswer &given : source->given) {
            host.answer(given.receiver, given.messageName,
                        given.text ? std::optional(expand(*given.text)) : std::nullopt);
        }
    }
    if (exchange.in.name == u"initialize") {
        return;  // the exchange is the start itself
    }
    // The exchange's launch text wins over the one of the setup block; with neither, the applet
    // starts with an empty text.
    entry.initialize(expand(exchange.launch.value_or(setup.launch.value_or(u""))));
    for (const InboundStep &first : exchange.first) {
        entry.process(first.name, expand(first.payload));
    }
}

// While the inbound message is handled, each send gets the answer that the exchange
// writes below the matching "out" line, and nothing else does: the standing answers of
// the set-up are replaced.
void ExchangeRunner::scriptAnswers(const Exchange &setup, const Exchange &exchange) {
    std::vector<OutboundStep> expected;
    for (const Step &step : exchange.steps) {
        if (const OutboundStep *out = step.out()) {
            expected.push_back(*out);
        }
    }
    // The host keeps this responder after the function returns, so the expected sends are captured
    // by value.
    const Responder scripted = [this, expected](const SentMessage &sent) {
        // Relies on the host recording a send before it asks for the answer. Matching goes by
        // position and name: with A, B expected and A, C, B sent, only A matches; C stands where B
        // should be, and B comes at index 2, past the end. Both get unmatchedReply.
        const std::size_t index = host.sent().size() - 1;
        std::optional<std::u16string> reply = unmatchedReply;
        if (index < expected.size() && expected[index].name == sent.messageName) {
            // A matching "out" line without a reply is answered with null, not with
            // unmatchedReply.
            reply = expected[index].reply ? std::optional(expand(*expected[index].reply)) : std::nullopt;
        }
        // Sends that no scripted responder answered leave gaps, which resize fills with null
        // replies.
        replies.resize(index + 1);
        replies[index] = reply;
        return reply;
    };
    // The given keys are taken over by exact name, the expected receivers by "*" under both applet
    // ID and kind. The set drops keys that occur twice.
    std::set<std::pair<std::u16string, std::u16string>> keys;
    for (const Exchange *source : {&setup, &exchange}) {
        for (const GivenAnswer &given : source->given) {
            keys.insert({given.receiver, given.messageName});
        }
    }
    for (const OutboundStep &out : expected) {
        keys.insert({out.receiverAppletID, u"*"});
        keys.insert({out.receiverKind, u"*"});
    }
    for (const auto &[receiver, name] : keys) {
        host.respond(receiver, name, scripted);
    }
}

// The two lifecycle names go to their own entry points, whose int result becomes decimal text, so
// that 0 is compared as "0".
std::u16string ExchangeRunner::handOver(const InboundStep &in) const {
    if (in.name == u"initialize") {
        return kit::toUtf16(std::to_string(entry.initialize(in.payload)));
    }
    if (in.name == u"finalize") {
        return kit::toUtf16(std::to_string(entry.finalize(in.payload)));
    }
    return entry.process(in.name, in.payload);
}

std::vector<Step> ExchangeRunner::recordedSteps() const {
    std::vector<Step> steps;
    const auto &logs = host.logs();
    std::size_t nextLog = 0;
    // A log line's position is the number of sends recorded before it. With positions 0, 1, 1 and
    // two sends the order is log, send, log, log, send.
    const auto logsUpTo = [&](std::size_t sends) {
        for (; nextLog < logs.size() && logPositions[nextLog] <= sends; ++nextLog) {
            steps.push_back(Step{LogStep{logs[nextLog].level, sourceOf(logs[nextLog]), textOf(logs[nextLog])}});
        }
    };
    for (std::size_t i = 0; i < host.sent().size(); ++i) {
        logsUpTo(i);
        steps.push_back(Step{outboundOf(host.sent()[i], i < replies.size() ? replies[i] : std::nullopt)});
    }
    // Lines logged after the last send, or all lines when nothing was sent, are still pending
    // here.
    logsUpTo(host.sent().size());
    return steps;
}

}  // namespace pellar::document
