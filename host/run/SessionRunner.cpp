/*
 * Plays a session against a loaded applet and judges it. run takes the steps in order: settings
 * and scripted answers only change state, while a step with a command starts with empty
 * observations, runs, and is then checked. While a command is inside the library, the applet may
 * call back into onSend, onLog and onFree, which feed the observations and the trace that the
 * checks and the verdict read. Settings go to peerSettings, and initialize copies them to
 * launched, the identity the applet is addressed by.
 */
#include "run/SessionRunner.h"

#include <algorithm>
#include <utility>

#include "kit/Utf.h"
#include "peers/XmlEscape.h"
#include "peers/XmlReader.h"
#include "session/CommandTable.h"
#include "session/ExpectationChecker.h"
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
    // A text of exactly 120 units is shown whole; one of 300 gives its first 120 and "... (300
    // characters)", counted in UTF-16 units.
    if (rule.text.size() <= shown) {
        return out + (rule.text.empty() ? "empty" : kit::toUtf8(rule.text));
    }
    return out + kit::toUtf8(rule.text.substr(0, shown)) + "... (" + std::to_string(rule.text.size()) + " characters)";
}

}  // namespace

SessionRunner::SessionRunner(const kit::AppletLibrary &applet, HostEnvironment env, Trace &sink, bool strictRun)
    : library(applet),
      environment(std::move(env)),
      trace(sink),
      folder(peerSettings.appletDir, environment.appletFolder),
      handedOut(sink, CallbackBridge::freeFunction()),
      strict(strictRun) {
    // launched is filled here already because onSend and deliver read the applet's identity from
    // it even when no initialize has run.
    peerSettings.localConfig = environment.localConfig;
    launched = peerSettings;  // NOLINT(cppcoreguidelines-prefer-member-initializer): once the configuration is set
}

// ---- the callbacks the applet calls ----

const char16_t *SessionRunner::onSend(MessageRecord *record, FreeStringCallback *freeSlot) {
    if (record == nullptr) {
        trace.fault("the applet called sendMessage with a null record");
        return nullptr;
    }
    ++messagesFromApplet;
    std::vector<std::string> faults;
    HostMessage message = HostMessage::fromRecord(*record, faults);
    trace.outbound(message, launched.appletId);
    for (const auto &f : faults) {
        trace.fault(f);
    }
    // The check runs only in strict mode, where a single warning is enough to fail the session, so
    // a payload that breaks its schema fails the run.
    if (std::string bad = strict && environment.payloadProblem
                              ? environment.payloadProblem(message.messageName, message.payload)
                              : "";
        !bad.empty()) {
        trace.warning("the payload does not conform to its schema: " + bad);
    }
    // Called once for each message, since take uses up an answer-once rule, and before the peer,
    // which is told through its context whether a rule answers.
    const AnswerRule *rule = answers.take(message);
    std::u16string answer;
    // The peer works on the message even when a rule answers; its own answer then goes to
    // trace.scripted and gives way to the rule's text.
    if (Peer *peer = peers.route(message)) {
        PeerContext context{peerSettings, folder, observed, trace, rule != nullptr};
        answer = peer->answer(message, context);
    } else if (rule == nullptr) {
        trace.warning("no peer in this host receives kind \"" + kit::toUtf8(message.receiverKind) + "\", applet \"" +
                      kit::toUtf8(message.receiverAppletID) + "\"; the message is answered with an empty text");
    }
    if (rule != nullptr) {
        trace.scripted(message, *rule, answer);
        answer = rule->text;
    }
    bool null = rule != nullptr && rule->kind == AnswerRule::Kind::null;
    trace.outboundAnswer(message, launched.appletId, null ? nullptr : &answer, rule != nullptr);
    // The message is moved away here, so the traces that read it come first; the answer is copied,
    // as handOver still needs it.
    observed.sent.push_back({std::move(message), answer});
    if (null) {
        return AnswerOwnership::handOverNull(freeSlot);
    }
    return handedOut.handOver(answer, rule, freeSlot);
}

bool SessionRunner::onFree(const char16_t *text) { return handedOut.release(text); }

void SessionRunner::onFailure(const std::string &what) { trace.error(what); }

void SessionRunner::onLog(int level, const char16_t *module, const char16_t *component, kit::LogText rendered) {
    Observations::LogLine line{level, kit::copyOf(module), kit::copyOf(component), std::move(rendered.readable)};
    trace.log(level, line.module, line.component, line.text);
    for (const auto &breach : rendered.breaches) {
        trace.fault("the applet logged a format with " + kit::toUtf8(breach) +
                    ", a directive outside %s, %d and %x (shown as written)");
    }
    observed.logs.push_back(std::move(line));
}

// ---- the session ----

bool SessionRunner::run(const Session &session) {
    // location, sessionPath and warnIfWithoutEffect read the session through this pointer, so the
    // session must stay alive as long as they may be called.
    played = &session;
    int number = 0;
    for (std::size_t index = 0; index < session.steps.size(); ++index) {
        const Step &step = session.steps[index];
        const CommandRow &command = CommandTable::of(step.kind);
        // Settings and scripted answers have no command to run: they take no step number and leave
        // the observations as they are. In the sequence set, initialize, answer, search only
        // initialize and search are numbered, as 1 and 2.
        if (command.run == nullptr) {
            apply(step, index);
            continue;
        }
        trace.stepStart(++number, step.source, location(step.line));
        observed = Observations{};
        command.run(*this, step);
        // The command has returned by now, so an answer still outstanding was kept past its step.
        // The observer comes last and sees the same observations the expectations were checked
        // against.
        handedOut.checkAllReleased();
        checkExpectations(step);
        if (observer != nullptr) {
            observer->afterStep(step, observed, peers.ui());
        }
    }
    // Must run before the verdict: it adds a warning for each unused answer, and in strict mode
    // that alone fails the session.
    finish(number);
    return expectationsFailed == 0 && trace.faults() == 0 && trace.errors() == 0 && (!strict || trace.warnings() == 0);
}

void SessionRunner::finish(int steps) {
    for (const auto &where : answers.unused()) {
        trace.warning("the answer scripted at " + where + " was never given: no such message was sent after it");
    }
    // The same condition as at the end of run; change both together, or the traced verdict and the
    // returned one can differ.
    bool passed =
        expectationsFailed == 0 && trace.faults() == 0 && trace.errors() == 0 && (!strict || trace.warnings() == 0);
    // For example "demo: 3 steps, 5 messages from the applet, 2 of 2 expectations met: PASSED";
    // faults, errors and warnings are named only when there are some.
    std::string outcome = played->name + ": " + std::to_string(steps) + " steps, " +
                          std::to_string(messagesFromApplet) + " messages from the applet, " +
                          std::to_string(expectationsMet) + " of " +
                          std::to_string(expectationsMet + expectationsFailed) + " expectations met";
    if (trace.faults() > 0) {
        outcome += ", " + std::to_string(trace.faults()) + " faults of the applet";
    }
    if (trace.errors() > 0) {
        outcome += ", " + std::to_string(trace.errors()) + " errors of the host's files";
    }
    if (trace.warnings() > 0) {
        outcome += ", " + std::to_string(trace.warnings()) + " warnings" + (strict ? " (--strict)" : "");
    }
    trace.sessionEnd(passed, outcome + (passed ? ": PASSED" : ": FAILED"),
                     {{"steps", steps},
                      {"messages", messagesFromApplet},
                      {"met", expectationsMet},
                      {"failed", expectationsFailed},
                      {"faults", trace.faults()},
                      {"errors", trace.errors()},
                      {"warnings", trace.warnings()}});
}

std::filesystem::path SessionRunner::sessionPath(const std::u16string &value) const {
    std::filesystem::path p = kit::pathFromUtf16(value);
    // With the session in /s, cfg/a.xml becomes /s/cfg/a.xml; an absolute path is left alone, and
    // so is a relative one when the session has no folder.
    if (p.is_relative() && played != nullptr && !played->baseDirectory.empty()) {
        p = kit::pathFromUtf8(played->baseDirectory) / p;
    }
    return p;
}

void SessionRunner::apply(const Step &step, std::size_t index) {
    if (step.kind == Step::Kind::answer) {
        answers.add(step.answer);
        trace.setting(step.answer.once ? "answer-once" : "answer", describe(step.answer));
        return;
    }
    warnIfWithoutEffect(step, index);
    if (const SettingRow *row = SettingTable::find(std::u16string_view(step.name))) {
        // The row gets the runner's path resolution and warnings as functions; what it changes is
        // peerSettings, which launched follows only at the next initialize.
        SettingChange change{peerSettings, [this](const std::u16string &value) { return sessionPath(value); },
                             [this](const std::string &what) { trace.warning(what); }};
        row->apply(change, step.argument);
    }
    trace.setting(kit::toUtf8(step.name), kit::toUtf8(step.argument));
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
    const auto &steps = played->steps;
    // Looks only at the steps behind this one; for the last step the range is empty and the
    // warning is given. A later step of the right kind is enough, even if the same setting is
    // changed again in between.
    bool used = std::any_of(steps.begin() + static_cast<std::ptrdiff_t>(index) + 1, steps.end(),
                            [user](const Step &s) { return s.kind == user; });
    if (!used) {
        trace.warning("set " + kit::toUtf8(step.name) + " has no effect: no " +
                      (user == Step::Kind::initialize ? "initialize" : "search") + " follows it");
    }
}

// The values are escaped, because an ampersand or angle bracket in a folder name would otherwise
// break the launch text.
std::u16string SessionRunner::launchText(const PeerSettings &s) {
    return u"<CommandLineArguments><appletID>" + escapeXml(s.appletId) + u"</appletID><appletVersion>" +
           escapeXml(s.appletVersion) + u"</appletVersion><appletInstanceID>" + escapeXml(s.instanceId) +
           u"</appletInstanceID><appletDIR>" + escapeXml(s.appletDir) + u"</appletDIR></CommandLineArguments>";
}

std::u16string SessionRunner::userContextPayload(Step::Context context) {
    std::u16string entries = u"<feature-entry id=\"com.zorvex.oobe.zhd.v1.cloudSync\" state=\"true\"/>";
    // An absent context leaves the second entry out altogether, while one that is neither absent
    // nor enabled still sends it, with the state false.
    if (context != Step::Context::absent) {
        entries += u"<feature-entry id=\"com.zorvex.oobe.zhd.v1.pellarPanelVisible\" state=\"";
        entries += context == Step::Context::enabled ? u"true\"/>" : u"false\"/>";
    }
    return u"<userContext><user id=\"pellview-host-user\"/><feature-response>" + entries +
           u"</feature-response></userContext>";
}

// initialize and finalize as the trace shows them: an inbound step from the host, the
// entry point's text as its payload.
void SessionRunner::traceEntryPoint(const char16_t *entryPoint, const std::u16string &text) {
    HostMessage shown;
    shown.senderAppletID = hostSender;
    shown.receiverAppletID = launched.appletId;
    shown.messageName = entryPoint;
    shown.payload = text;
    trace.inbound(shown);
}

void SessionRunner::initialize() {
    // The call goes ahead despite the warning, whose wording needs finalized before it is reset
    // below.
    if (initialized) {
        trace.warning(std::string("a second initialize") + (finalized ? " after finalize" : " without finalize") +
                      ": a container initializes an applet once per load (a second one keeps the text cache, the "
                      "key prefix and the configuration of the first)");
    }
    initialized = true;
    finalized = false;
    // From here on launched is fixed: a later change of the applet's ID or folder reaches
    // peerSettings only, and messages keep the identity the applet was started with. The folder is
    // rebuilt from the same copy, so that it agrees with the launch text.
    launched = peerSettings;
    folder = AppletFolder(launched.appletDir, environment.appletFolder);
    std::u16string launch = launchText(launched);
    traceEntryPoint(u"initialize", launch);
    HostCallbacks callbacks = CallbackBridge::callbacks();
    int result = library.initialize(launch.c_str(), &callbacks);
    observed.answer = kit::toUtf16(std::to_string(result));
    trace.inboundAnswer(*observed.answer);
}

void SessionRunner::finalize(const std::u16string &text) {
    if (!initialized || finalized) {
        trace.warning(std::string(initialized ? "a second finalize" : "finalize before initialize") +
                      ": a container finalizes an applet once, after initialize");
    }
    finalized = true;
    traceEntryPoint(u"finalize", text);
    int result = library.finalize(text.c_str());
    observed.answer = kit::toUtf16(std::to_string(result));
    trace.inboundAnswer(*observed.answer);
}

void SessionRunner::context(const Step &step) {
    std::u16string payload = userContextPayload(step.context);
    if (step.direct) {
        deliver(hostSender, u"UserContextData", payload);
        observed.delivered = true;
        return;
    }
    const std::u16string type = CommandCenterPeer::userContextType;
    // Without a registration nothing is sent, so this step sets neither observed.delivered nor
    // observed.answer.
    if (!peers.commandCenter().isRegistered(launched.appletId, type)) {
        trace.note(CommandCenterPeer::name, u"no applet registered for " + type + u"; the broadcast reaches nobody");
        return;
    }
    trace.note(CommandCenterPeer::name, u"delivers the broadcast " + type + u" to " + launched.appletId);
    deliver(CommandCenterPeer::name, type, payload);
    observed.delivered = true;
}

void SessionRunner::deliver(const std::u16string &sender, const std::u16string &name, const std::u16string &payload) {
    // Only a warning: the message is delivered all the same.
    if (!initialized || finalized) {
        trace.warning("the applet receives " + kit::toUtf8(name) +
                      (initialized ? " after finalize" : " before initialize") +
                      "; a container sends messages only to an applet between the two");
    }
    HostMessage m;
    m.receiverKind = u"Applet";
    m.receiverAppletID = launched.appletId;
    m.receiverAppletVersion = launched.appletVersion;
    m.receiverAppletInstanceID = launched.instanceId;
    m.senderAppletID = sender;
    m.senderAppletVersion = u"1.0";
    m.messageName = name;
    m.payload = payload;
    trace.inbound(m);
    FreeStringCallback freeSlot = nullptr;
    const char16_t *answer = library.processMessage(m.record(), &freeSlot);
    if (answer == nullptr) {
        trace.fault("processMessage returned null; the applet answers every message with a text");
    }
    // Copied before freeSlot is called, since the applet may release the memory there. A slot left
    // null means there is nothing to hand back.
    observed.answer = kit::copyOf(answer);
    if (freeSlot != nullptr && answer != nullptr) {
        freeSlot(answer);
    }
    trace.inboundAnswer(*observed.answer);
}

void SessionRunner::checkExpectations(const Step &step) {
    for (const Expectation &e : step.expectations) {
        auto result = ExpectationChecker::check(e, observed, peers.ui());
        (result.met ? expectationsMet : expectationsFailed)++;
        trace.expectation(result.met, e.source, result.seen, location(e.line));
    }
}

std::string SessionRunner::location(int line) const {
    return (played == nullptr ? std::string("session") : played->file) + ":" + std::to_string(line);
}

}  // namespace pellar::host
