#include "run/SessionRunner.h"

#include <algorithm>
#include <utility>

#include "kit/Utf.h"
#include "peers/XmlEscape.h"
#include "peers/XmlReader.h"
#include "run/ExpectationChecker.h"
#include "session/CommandTable.h"
#include "session/SettingTable.h"

namespace pellar::host {

namespace {

// A scripted answer as the trace shows its line: long texts by their start and size.
std::string describe(const AnswerRule &rule) {
    std::string out = kit::toUtf8(rule.peer) + " " + kit::toUtf8(rule.message) + " ";
    if (rule.kind != AnswerRule::Kind::text) {
        return out + (rule.kind == AnswerRule::Kind::null ? "null" : "default");
    }
    out += rule.memory == AnswerRule::Memory::staticText ? "--static " : "";
    constexpr std::size_t shown = 120;
    if (rule.text.size() <= shown) {
        return out + (rule.text.empty() ? "empty" : kit::toUtf8(rule.text));
    }
    return out + kit::toUtf8(rule.text.substr(0, shown)) + "... (" + std::to_string(rule.text.size()) + " characters)";
}

}  // namespace

SessionRunner::SessionRunner(const kit::AppletLibrary &library, HostEnvironment environment, Trace &trace, bool strict)
    : library_(library),
      environment_(std::move(environment)),
      trace_(trace),
      folder_(settings_.appletDir, environment_.appletFolder),
      handedOut_(trace, CallbackBridge::freeFunction()),
      strict_(strict) {
    settings_.localConfig = environment_.localConfig;
    launched_ = settings_;
}

// ---- the callbacks the applet calls ----

const char16_t *SessionRunner::onSend(MessageRecord *record, FreeStringCallback *freeSlot) {
    if (record == nullptr) {
        trace_.fault("the applet called sendMessage with a null record");
        return nullptr;
    }
    ++messagesFromApplet_;
    std::vector<std::string> faults;
    HostMessage message = HostMessage::fromRecord(*record, faults);
    trace_.outbound(message, launched_.appletId);
    for (const auto &f : faults) {
        trace_.fault(f);
    }
    const AnswerRule *rule = answers_.take(message);
    std::u16string answer;
    if (Peer *peer = peers_.route(message)) {
        PeerContext context{settings_, folder_, observed_, trace_, rule != nullptr};
        answer = peer->answer(message, context);
    } else if (rule == nullptr) {
        trace_.warning("no peer in this host receives kind \"" + kit::toUtf8(message.receiverKind) + "\", applet \"" +
                       kit::toUtf8(message.receiverAppletID) + "\"; the message is answered with an empty text");
    }
    if (rule != nullptr) {
        trace_.scripted(message, *rule, answer);
        answer = rule->text;
    }
    bool null = rule != nullptr && rule->kind == AnswerRule::Kind::null;
    trace_.outboundAnswer(message, launched_.appletId, null ? nullptr : &answer, rule != nullptr);
    observed_.sent.push_back({std::move(message), answer});
    if (null) {
        return AnswerOwnership::handOverNull(freeSlot);
    }
    return handedOut_.handOver(answer, rule, freeSlot);
}

bool SessionRunner::onFree(const char16_t *text) { return handedOut_.release(text); }

void SessionRunner::onFailure(const std::string &what) { trace_.error(what); }

void SessionRunner::onLog(int level, const char16_t *module, const char16_t *component, kit::LogText rendered) {
    Observations::LogLine line{level, kit::copyOf(module), kit::copyOf(component), std::move(rendered.readable)};
    trace_.log(level, line.module, line.component, line.text);
    for (const auto &breach : rendered.breaches) {
        trace_.fault("the applet logged a format with " + kit::toUtf8(breach) +
                     ", a directive outside %s, %d and %x (shown as written)");
    }
    observed_.logs.push_back(std::move(line));
}

// ---- the session ----

bool SessionRunner::run(const Session &session) {
    session_ = &session;
    int number = 0;
    for (std::size_t index = 0; index < session.steps.size(); ++index) {
        const Step &step = session.steps[index];
        const CommandRow &command = CommandTable::of(step.kind);
        if (command.run == nullptr) {
            apply(step, index);
            continue;
        }
        trace_.stepStart(++number, step.source, location(step.line));
        observed_ = Observations{};
        command.run(*this, step);
        handedOut_.checkAllReleased();
        checkExpectations(step);
        if (observer_ != nullptr) {
            observer_->afterStep(step, observed_, peers_.ui());
        }
    }
    finish(number);
    return expectationsFailed_ == 0 && trace_.faults() == 0 && trace_.errors() == 0 &&
           (!strict_ || trace_.warnings() == 0);
}

void SessionRunner::finish(int steps) {
    for (const auto &where : answers_.unused()) {
        trace_.warning("the answer scripted at " + where + " was never given: no such message was sent after it");
    }
    bool passed = expectationsFailed_ == 0 && trace_.faults() == 0 && trace_.errors() == 0 &&
                  (!strict_ || trace_.warnings() == 0);
    std::string outcome = session_->name + ": " + std::to_string(steps) + " steps, " +
                          std::to_string(messagesFromApplet_) + " messages from the applet, " +
                          std::to_string(expectationsMet_) + " of " +
                          std::to_string(expectationsMet_ + expectationsFailed_) + " expectations met";
    if (trace_.faults() > 0) {
        outcome += ", " + std::to_string(trace_.faults()) + " faults of the applet";
    }
    if (trace_.errors() > 0) {
        outcome += ", " + std::to_string(trace_.errors()) + " errors of the host's files";
    }
    if (trace_.warnings() > 0) {
        outcome += ", " + std::to_string(trace_.warnings()) + " warnings" + (strict_ ? " (--strict)" : "");
    }
    trace_.sessionEnd(passed, outcome + (passed ? ": PASSED" : ": FAILED"),
                      {{"steps", steps},
                       {"messages", messagesFromApplet_},
                       {"met", expectationsMet_},
                       {"failed", expectationsFailed_},
                       {"faults", trace_.faults()},
                       {"errors", trace_.errors()},
                       {"warnings", trace_.warnings()}});
}

std::filesystem::path SessionRunner::sessionPath(const std::u16string &value) const {
    std::filesystem::path p = kit::pathFromUtf16(value);
    if (p.is_relative() && session_ != nullptr && !session_->baseDirectory.empty()) {
        p = kit::pathFromUtf8(session_->baseDirectory) / p;
    }
    return p;
}

void SessionRunner::apply(const Step &step, std::size_t index) {
    if (step.kind == Step::Kind::answer) {
        answers_.add(step.answer);
        trace_.setting(step.answer.once ? "answer-once" : "answer", describe(step.answer));
        return;
    }
    warnIfWithoutEffect(step, index);
    if (const SettingRow *row = SettingTable::find(std::u16string_view(step.name))) {
        SettingChange change{settings_, [this](const std::u16string &value) { return sessionPath(value); },
                             [this](const std::string &what) { trace_.warning(what); }};
        row->apply(change, step.argument);
    }
    trace_.setting(kit::toUtf8(step.name), kit::toUtf8(step.argument));
}

// Launch arguments count at the next initialize, the UI's search settings at the next
// search; a setting that none follows changes nothing.
void SessionRunner::warnIfWithoutEffect(const Step &step, std::size_t index) {
    const SettingRow *row = SettingTable::find(std::u16string_view(step.name));
    // Back to "none", the UI's search settings change nothing more: that tidies up.
    if (row == nullptr || !row->usedBy || (*row->usedBy == Step::Kind::search && step.argument == u"none")) {
        return;
    }
    Step::Kind user = *row->usedBy;
    const auto &steps = session_->steps;
    bool used = std::any_of(steps.begin() + static_cast<std::ptrdiff_t>(index) + 1, steps.end(),
                            [user](const Step &s) { return s.kind == user; });
    if (!used) {
        trace_.warning("set " + kit::toUtf8(step.name) + " has no effect: no " +
                       (user == Step::Kind::initialize ? "initialize" : "search") + " follows it");
    }
}

std::u16string SessionRunner::launchText(const PeerSettings &s) {
    return u"<CommandLineArguments><appletID>" + escapeXml(s.appletId) + u"</appletID><appletVersion>" +
           escapeXml(s.appletVersion) + u"</appletVersion><appletInstanceID>" + escapeXml(s.instanceId) +
           u"</appletInstanceID><appletDIR>" + escapeXml(s.appletDir) + u"</appletDIR></CommandLineArguments>";
}

std::u16string SessionRunner::userContextPayload(Step::Context context) {
    std::u16string entries = u"<feature-entry id=\"com.zorvex.oobe.zhd.v1.cloudSync\" state=\"true\"/>";
    if (context != Step::Context::absent) {
        entries += u"<feature-entry id=\"com.zorvex.oobe.zhd.v1.pellarPanelVisible\" state=\"";
        entries += context == Step::Context::enabled ? u"true\"/>" : u"false\"/>";
    }
    return u"<userContext><user id=\"pellview-host-user\"/><feature-response>" + entries +
           u"</feature-response></userContext>";
}

void SessionRunner::initialize() {
    if (initialized_) {
        trace_.warning(std::string("a second initialize") + (finalized_ ? " after finalize" : " without finalize") +
                       ": a container initializes an applet once per load (a second one keeps the text cache, the "
                       "key prefix and the configuration of the first)");
    }
    initialized_ = true;
    finalized_ = false;
    launched_ = settings_;
    folder_ = AppletFolder(launched_.appletDir, environment_.appletFolder);
    std::u16string launch = launchText(launched_);
    HostMessage shown;
    shown.senderAppletID = hostSender;
    shown.receiverAppletID = launched_.appletId;
    shown.messageName = u"initialize";
    shown.payload = launch;
    trace_.inbound(shown);
    HostCallbacks callbacks = CallbackBridge::callbacks();
    int result = library_.initialize(launch.c_str(), &callbacks);
    observed_.answer = kit::toUtf16(std::to_string(result));
    trace_.inboundAnswer(*observed_.answer);
}

void SessionRunner::finalize(const std::u16string &text) {
    if (!initialized_ || finalized_) {
        trace_.warning(std::string(initialized_ ? "a second finalize" : "finalize before initialize") +
                       ": a container finalizes an applet once, after initialize");
    }
    finalized_ = true;
    HostMessage shown;
    shown.senderAppletID = hostSender;
    shown.receiverAppletID = launched_.appletId;
    shown.messageName = u"finalize";
    shown.payload = text;
    trace_.inbound(shown);
    int result = library_.finalize(text.c_str());
    observed_.answer = kit::toUtf16(std::to_string(result));
    trace_.inboundAnswer(*observed_.answer);
}

void SessionRunner::context(const Step &step) {
    std::u16string payload = userContextPayload(step.context);
    if (step.direct) {
        deliver(hostSender, u"UserContextData", payload);
        observed_.delivered = true;
        return;
    }
    const std::u16string type = CommandCenterPeer::userContextType;
    if (!peers_.commandCenter().isRegistered(launched_.appletId, type)) {
        trace_.note(CommandCenterPeer::name, u"no applet registered for " + type + u"; the broadcast reaches nobody");
        return;
    }
    trace_.note(CommandCenterPeer::name, u"delivers the broadcast " + type + u" to " + launched_.appletId);
    deliver(CommandCenterPeer::name, type, payload);
    observed_.delivered = true;
}

void SessionRunner::deliver(const std::u16string &sender, const std::u16string &name, const std::u16string &payload) {
    if (!initialized_ || finalized_) {
        trace_.warning("the applet receives " + kit::toUtf8(name) +
                       (initialized_ ? " after finalize" : " before initialize") +
                       "; a container sends messages only to an applet between the two");
    }
    HostMessage m;
    m.receiverKind = u"Applet";
    m.receiverAppletID = launched_.appletId;
    m.receiverAppletVersion = launched_.appletVersion;
    m.receiverAppletInstanceID = launched_.instanceId;
    m.senderAppletID = sender;
    m.senderAppletVersion = u"1.0";
    m.messageName = name;
    m.payload = payload;
    trace_.inbound(m);
    FreeStringCallback freeSlot = nullptr;
    const char16_t *answer = library_.processMessage(m.record(), &freeSlot);
    if (answer == nullptr) {
        trace_.fault("processMessage returned null; the applet answers every message with a text");
    }
    observed_.answer = kit::copyOf(answer);
    if (freeSlot != nullptr && answer != nullptr) {
        freeSlot(answer);
    }
    trace_.inboundAnswer(*observed_.answer);
}

void SessionRunner::checkExpectations(const Step &step) {
    for (const Expectation &e : step.expectations) {
        auto result = ExpectationChecker::check(e, observed_, peers_.ui());
        (result.met ? expectationsMet_ : expectationsFailed_)++;
        trace_.expectation(result.met, e.source, result.seen, location(e.line));
    }
}

std::string SessionRunner::location(int line) const {
    return (session_ == nullptr ? std::string("session") : session_->file) + ":" + std::to_string(line);
}

}  // namespace pellar::host
