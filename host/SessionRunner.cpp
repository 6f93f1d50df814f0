/*
 * Plays a scripted session against an applet library and judges how the applet behaves. run walks
 * the steps: set and answer steps only prepare state, the others call the library's initialize,
 * finalize or processMessage. While such a call runs, the applet can call back through the static
 * thunks, which find the runner through active_; its messages are answered by onSend and handOver.
 * What happens during a step collects in observed_, which is then compared with the step's
 * expectations. The verdict combines failed expectations with the faults, errors and, in strict
 * mode, warnings counted by the trace.
 */
#include "SessionRunner.h"

#include <algorithm>
#include <cstdarg>
#include <exception>
#include <utility>

#include "ExpectationChecker.h"
#include "LogFormatter.h"
#include "SentPayloadCheck.h"
#include "Utf.h"
#include "XmlReader.h"

namespace pellar::host {

// The callbacks are plain functions without a context parameter, so this pointer is their way to a
// runner. The runner constructed last receives them.
SessionRunner *SessionRunner::active_ = nullptr;

namespace {

constexpr char16_t hostSender[] = u"Host";

// A scripted answer as the trace shows its line: long texts by their start and size.
std::string describe(const AnswerRule &rule) {
    // Sizes count UTF-16 units. A text of 120 units is shown whole; one of 121 is cut to its first
    // 120, followed by "... (121 characters)". A pair split by the cut shows as U+FFFD.
    std::string out = toUtf8(rule.peer) + " " + toUtf8(rule.message) + " ";
    if (rule.kind != AnswerRule::Kind::text) {
        return out + (rule.kind == AnswerRule::Kind::null ? "null" : "default");
    }
    out += rule.memory == AnswerRule::Memory::staticText ? "--static " : "";
    constexpr std::size_t shown = 120;
    if (rule.text.size() <= shown) {
        return out + (rule.text.empty() ? "empty" : toUtf8(rule.text));
    }
    return out + toUtf8(rule.text.substr(0, shown)) + "... (" + std::to_string(rule.text.size()) + " characters)";
}

}  // namespace

// Members are initialised in the order the class declares them, not in the order of this list.
// folder_ reads settings_ and environment_, so both must be declared before it.
SessionRunner::SessionRunner(const kit::AppletLibrary &library, HostEnvironment environment, Trace &trace, bool strict)
    : library_(library),
      environment_(std::move(environment)),
      trace_(trace),
      folder_(settings_.appletDir, environment_.appletFolder),
      strict_(strict) {
    settings_.localConfig = environment_.localConfig;
    // Gives launched_ the default ids, so that a message delivered before the first initialize
    // still has a receiver to name.
    launched_ = settings_;
    active_ = this;
}

SessionRunner::~SessionRunner() {
    // A runner constructed later may have taken over active_. Clearing it unconditionally would
    // cut that runner off from its callbacks.
    if (active_ == this) {
        active_ = nullptr;
    }
}

// ---- the callbacks the applet calls ----

// Nothing may unwind through the applet's frames: a failure of the host inside a
// callback ends the call with an empty answer and is reported.
const char16_t *SessionRunner::sendThunk(MessageRecord *record, FreeStringCallback *freeSlot) {
    if (active_ == nullptr) {
        return nullptr;
    }
    try {
        return active_->onSend(record, freeSlot);
    } catch (const std::exception &e) {
        active_->trace_.error(std::string("the host failed to answer a message: ") + e.what());
        return nullptr;
    }
}

bool SessionRunner::freeThunk(const char16_t *text) {
    try {
        return active_ != nullptr && active_->onFree(text);
    } catch (const std::exception &) {
        return false;
    }
}

void SessionRunner::logThunk(int level, const char16_t *module, const char16_t *component, const char16_t *,
                             const char16_t *, const char16_t *format, ...) {
    std::va_list args;
    // A format failure is caught right here and replaced by a fixed line, so that va_end is
    // reached on both paths before the function can return.
    va_start(args, format);
    std::u16string text;
    try {
        text = LogFormatter::format(format, args);
    } catch (const std::exception &) {
        text = u"(the host could not format this line)";
    }
    va_end(args);
    if (active_ == nullptr) {
        return;
    }
    try {
        active_->onLog(level, module, component, std::move(text));
    } catch (const std::exception &e) {
        active_->trace_.error(std::string("the host failed to record a log line: ") + e.what());
    }
}

// Traces the applet's message, picks an answer from a scripted rule or a peer, records both and
// passes the text to handOver. A null record is a fault and does not count as a message.
const char16_t *SessionRunner::onSend(MessageRecord *record, FreeStringCallback *freeSlot) {
    if (record == nullptr) {
        trace_.fault("the applet called sendMessage with a null record");
        return nullptr;
    }
    ++messagesFromApplet_;
    // Defects found while reading the record are collected first and reported after the outbound
    // line, so that in the trace they follow the message they belong to.
    std::vector<std::string> faults;
    HostMessage message = HostMessage::fromRecord(*record, faults);
    trace_.outbound(message, launched_.appletId);
    for (const auto &f : faults) {
        trace_.fault(f);
    }
    // The payload is checked in strict mode only. There a warning fails the session, so one
    // payload that does not conform is enough.
    if (std::string bad = strict_ ? validate::SentPayloadCheck::problemOf(message.messageName, message.payload) : "";
        !bad.empty()) {
        trace_.warning("the payload does not conform to its schema: " + bad);
    }
    // The rule is taken before the peer runs, because the context tells the peer whether its
    // answer will be replaced.
    const AnswerRule *rule = answers_.take(message);
    std::u16string answer;
    // The peer runs even when a rule exists, so its own effects still happen. The rule replaces
    // only the text the applet receives, and the trace gets the peer's answer before it is
    // overwritten.
    if (Peer *peer = peers_.route(message)) {
        PeerContext context{settings_, folder_, observed_, trace_, rule != nullptr};
        answer = peer->answer(message, context);
    } else if (rule == nullptr) {
        trace_.warning("no peer in this host receives kind \"" + toUtf8(message.receiverKind) + "\", applet \"" +
                       toUtf8(message.receiverAppletID) + "\"; the message is answered with an empty text");
    }
    if (rule != nullptr) {
        trace_.scripted(message, *rule, answer);
        answer = rule->text;
    }
    bool null = rule != nullptr && rule->kind == AnswerRule::Kind::null;
    trace_.outboundAnswer(message, launched_.appletId, null ? nullptr : &answer, rule != nullptr);
    // message is moved away here, so every use of it has to come before this line. answer is
    // copied, because handOver still needs it.
    observed_.sent.push_back({std::move(message), answer});
    if (null) {
        if (freeSlot != nullptr) {
            *freeSlot = nullptr;  // nothing to free
        }
        return nullptr;
    }
    return handOver(answer, rule, freeSlot);
}

// The answer is the host's allocation; the applet copies it and hands it back to the
// free function, which proves that it does so exactly once. A static scripted answer
// comes without a free function and stays the host's.
const char16_t *SessionRunner::handOver(const std::u16string &answer, const AnswerRule *rule,
                                        FreeStringCallback *freeSlot) {
    if (rule != nullptr && rule->memory == AnswerRule::Memory::staticText) {
        if (freeSlot != nullptr) {
            *freeSlot = nullptr;  // the text stays the host's
        }
        // emplace keeps an existing entry, so a rule used twice hands out the same pointer and the
        // text stored at its first use. The key is the place where the rule was scripted.
        return staticAnswers_.emplace(rule->location, answer).first->second.c_str();
    }
    // make_unique fills the array with zeros. The copy leaves the extra last unit untouched, and
    // that unit is the terminator.
    auto buffer = std::make_unique<char16_t[]>(answer.size() + 1);
    std::copy(answer.begin(), answer.end(), buffer.get());
    // Taken before the buffer is moved into a container. Moving a unique_ptr changes the owner,
    // not the address, so the pointer stays valid.
    const char16_t *text = buffer.get();
    if (freeSlot == nullptr) {
        // Without a slot the answer stays the host's: kept until the session ends.
        trace_.fault("the applet called sendMessage without a free slot");
        kept_.push_back(std::move(buffer));
        return text;
    }
    // The address handed to the applet is the key, which lets onFree recognise the answer again.
    // An entry stays here until it is freed or the step ends.
    outstanding_.emplace(text, std::move(buffer));
    *freeSlot = &SessionRunner::freeThunk;
    return text;
}

// Erasing the entry also destroys its buffer. An address without an entry is a fault: one never
// handed out, one already freed, a static answer, or one that checkAnswersFreed dropped at the end
// of an earlier step.
bool SessionRunner::onFree(const char16_t *text) {
    if (outstanding_.erase(text) == 0) {
        trace_.fault("the applet freed an answer that the host did not hand out, or freed one twice");
        return false;
    }
    return true;
}

void SessionRunner::onLog(int level, const char16_t *module, const char16_t *component, std::u16string text) {
    Observations::LogLine line{level, copyOf(module), copyOf(component), std::move(text)};
    // The line is traced before it is moved into the observations; afterwards its texts can no
    // longer be relied on.
    trace_.log(level, line.module, line.component, line.text);
    observed_.logs.push_back(std::move(line));
}

// ---- the session ----

bool SessionRunner::run(const Session &session) {
    // Kept as a pointer, not a copy: the session has to outlive every later use of location,
    // sessionPath and finish.
    session_ = &session;
    int number = 0;
    for (std::size_t index = 0; index < session.steps.size(); ++index) {
        const Step &step = session.steps[index];
        // These steps get no number and leave observed_ alone. In set, initialize, answer, search,
        // the initialize is step 1 and the search is step 2.
        if (step.kind == Step::Kind::set || step.kind == Step::Kind::answer) {
            apply(step, index);
            continue;
        }
        trace_.stepStart(++number, step.source, location(step.line));
        // Starts each step with nothing observed, so that its expectations cannot be met by
        // messages or log lines of an earlier step.
        observed_ = Observations{};
        runStep(step);
        checkAnswersFreed();
        checkExpectations(step);
        if (observer_ != nullptr) {
            observer_->afterStep(step, observed_, peers_.ui());
        }
    }
    // Has to run before the verdict below, because it can add warnings for unused answers, and in
    // strict mode these fail the session.
    finish(number);
    return expectationsFailed_ == 0 && trace_.faults() == 0 && trace_.errors() == 0 &&
           (!strict_ || trace_.warnings() == 0);
}

void SessionRunner::finish(int steps) {
    for (const auto &where : answers_.unused()) {
        trace_.warning("the answer scripted at " + where + " was never given: no such message was sent after it");
    }
    // The same condition as the return value of run. Change both together, or the printed outcome
    // and the result will disagree.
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

// Initialize and finalize have entry points of their own in the library. The other steps become a
// message that deliver passes to processMessage, sent in the name of the host, the UI applet or
// the command center.
void SessionRunner::runStep(const Step &step) {
    const auto &ui = UiAppletPeer::appletID;
    switch (step.kind) {
        case Step::Kind::initialize:
            initialize();
            break;
        case Step::Kind::finalize:
            finalize(step.argument);
            break;
        case Step::Kind::message:
            deliver(hostSender, step.name, step.payload);
            break;
        case Step::Kind::context:
            context(step);
            break;
        case Step::Kind::search:
            // Reads settings_, not launched_, so a search setting changed since the last
            // initialize already counts for this search.
            deliver(ui, u"HandleMessageFromUI", UiAppletPeer::searchPayload(step.argument, settings_));
            break;
        case Step::Kind::learnMore:
            deliver(ui, u"HandleMessageFromUI", UiAppletPeer::actionPayload(u"openLearnMoreURL"));
            break;
        case Step::Kind::uiAction:
            deliver(ui, u"HandleMessageFromUI", UiAppletPeer::actionPayload(step.name));
            break;
        case Step::Kind::uiLog:
            deliver(ui, u"DumpUILogs", UiAppletPeer::logPayload(step.argument));
            break;
        case Step::Kind::set:
        case Step::Kind::answer:
            break;  // applied between the steps
    }
}

// A relative path is taken from the session's base directory, not from the working directory:
// "cfg/a.xml" with the base "/sessions" gives "/sessions/cfg/a.xml". Absolute paths, and relative
// ones without a base, stay as they are.
std::filesystem::path SessionRunner::sessionPath(const std::u16string &value) const {
    std::filesystem::path p = pathFromUtf16(value);
    if (p.is_relative() && session_ != nullptr && !session_->baseDirectory.empty()) {
        p = pathFromUtf8(session_->baseDirectory) / p;
    }
    return p;
}

// Applies a set or answer step. index is the position in session.steps, counting set and answer
// steps too, so it is not the step number in the trace.
void SessionRunner::apply(const Step &step, std::size_t index) {
    if (step.kind == Step::Kind::answer) {
        answers_.add(step.answer);
        trace_.setting(step.answer.once ? "answer-once" : "answer", describe(step.answer));
        return;
    }
    warnIfWithoutEffect(step, index);
    const std::u16string &name = step.name;
    const std::u16string &value = step.argument;
    // Only the word none clears such a setting. An empty value is kept as a text that is present
    // but empty.
    auto optional = [&value]() { return value == u"none" ? std::nullopt : std::optional<std::u16string>(value); };
    if (name == u"locale") {
        settings_.locale = value;
    } else if (name == u"jump-code") {
        settings_.jumpCode = value;
    } else if (name == u"client-id") {
        settings_.clientId = value;
    } else if (name == u"local-config") {
        settings_.localConfig = value == u"none" ? std::nullopt : std::optional(sessionPath(value));
    } else if (name == u"target-url") {
        settings_.targetUrl = optional();
    } else if (name == u"ui-analytics") {
        settings_.uiAnalytics = optional();
    } else if (name == u"applet-dir") {
        // Changes settings_ only. folder_ and the ids in messages keep the values of the last
        // launch until initialize copies the settings.
        settings_.appletDir = value;
    } else if (name == u"applet-id") {
        settings_.appletId = value;
    } else if (name == u"applet-version") {
        settings_.appletVersion = value;
    } else if (name == u"instance-id") {
        settings_.instanceId = value;
    }
    trace_.setting(toUtf8(name), toUtf8(value));
}

// Launch arguments count at the next initialize, the UI's search settings at the next
// search; a setting that none follows changes nothing.
void SessionRunner::warnIfWithoutEffect(const Step &step, std::size_t index) {
    const std::u16string &name = step.name;
    bool launch = name == u"applet-dir" || name == u"applet-id" || name == u"applet-version" || name == u"instance-id";
    // Back to "none", the UI's search settings change nothing more: that tidies up.
    bool search = (name == u"target-url" || name == u"ui-analytics") && step.argument != u"none";
    if (!launch && !search) {
        return;
    }
    Step::Kind user = launch ? Step::Kind::initialize : Step::Kind::search;
    const auto &steps = session_->steps;
    // The search starts after the step itself: for index 3 it looks at steps 4 onwards. One later
    // step of the needed kind is enough, even if another set replaces the value before it.
    bool used = std::any_of(steps.begin() + static_cast<std::ptrdiff_t>(index) + 1, steps.end(),
                            [user](const Step &s) { return s.kind == user; });
    if (!used) {
        trace_.warning("set " + toUtf8(name) + " has no effect: no " + (launch ? "initialize" : "search") +
                       " follows it");
    }
}

// The values come from the session script and end up as element text, so each is escaped to keep a
// character such as & or < from breaking the markup.
std::u16string SessionRunner::launchText(const PeerSettings &s) {
    return u"<CommandLineArguments><appletID>" + escapeXml(s.appletId) + u"</appletID><appletVersion>" +
           escapeXml(s.appletVersion) + u"</appletVersion><appletInstanceID>" + escapeXml(s.instanceId) +
           u"</appletInstanceID><appletDIR>" + escapeXml(s.appletDir) + u"</appletDIR></CommandLineArguments>";
}

// The cloudSync entry is always present. For the panel, absent leaves the entry out altogether,
// which the applet can tell apart from an entry with the state false.
std::u16string SessionRunner::userContextPayload(Step::Context context) {
    std::u16string entries = u"<feature-entry id=\"com.zorvex.oobe.zhd.v1.cloudSync\" state=\"true\"/>";
    if (context != Step::Context::absent) {
        entries += u"<feature-entry id=\"com.zorvex.oobe.zhd.v1.pellarPanelVisible\" state=\"";
        entries += context == Step::Context::enabled ? u"true\"/>" : u"false\"/>";
    }
    return u"<userContext><user id=\"pellview-host-user\"/><feature-response>" + entries +
           u"</feature-response></userContext>";
}

// Clearing finalized_ lets a session launch the applet again after a finalize. Both flags are set
// whatever the library returns; the result is only recorded as the step's answer.
void SessionRunner::initialize() {
    initialized_ = true;
    finalized_ = false;
    // Freezes the settings of this launch. deliver and the registration check use the copy, so a
    // later set cannot change the applet's identity while it runs.
    launched_ = settings_;
    folder_ = AppletFolder(launched_.appletDir, environment_.appletFolder);
    std::u16string launch = launchText(launched_);
    // Built for the trace only; the applet gets the launch text itself. It is traced before the
    // call, so that lines made by callbacks during the call come after it.
    HostMessage shown;
    shown.senderAppletID = hostSender;
    shown.receiverAppletID = launched_.appletId;
    shown.messageName = u"initialize";
    shown.payload = launch;
    trace_.inbound(shown);
    // The braces null every callback that is not set below. The table is a local, so the applet
    // must copy the pointers it needs before initialize returns.
    HostCallbacks callbacks{};
    callbacks.sendMessage = &SessionRunner::sendThunk;
    callbacks.log = &SessionRunner::logThunk;
    int result = library_.initialize(launch.c_str(), &callbacks);
    observed_.answer = toUtf16(std::to_string(result));
    trace_.inboundAnswer(*observed_.answer);
}

void SessionRunner::finalize(const std::u16string &text) {
    // initialized_ stays true, which is how deliver tells "after finalize" from "before
    // initialize".
    finalized_ = true;
    HostMessage shown;
    shown.senderAppletID = hostSender;
    shown.receiverAppletID = launched_.appletId;
    shown.messageName = u"finalize";
    shown.payload = text;
    trace_.inbound(shown);
    int result = library_.finalize(text.c_str());
    observed_.answer = toUtf16(std::to_string(result));
    trace_.inboundAnswer(*observed_.answer);
}

// A direct context goes to the applet without a check. Otherwise it is sent as a broadcast, which
// needs the launched applet to be registered for the type; if it is not, delivered keeps the value
// it had at the start of the step.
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

// Sends one message to the applet and records its answer. Outside the span between initialize and
// finalize it only warns and still delivers, so a session can try how the applet reacts.
void SessionRunner::deliver(const std::u16string &sender, const std::u16string &name, const std::u16string &payload) {
    if (!initialized_ || finalized_) {
        trace_.warning("the applet receives " + toUtf8(name) +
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
    // Starts as null, so that an applet that leaves the slot untouched does not make the host call
    // a stray pointer below.
    FreeStringCallback freeSlot = nullptr;
    const char16_t *answer = library_.processMessage(m.record(), &freeSlot);
    if (answer == nullptr) {
        trace_.fault("processMessage returned null; the applet answers every message with a text");
    }
    // The copy has to be made before the applet's free function runs, since the text may be gone
    // afterwards. A null answer is recorded as an empty text.
    observed_.answer = copyOf(answer);
    if (freeSlot != nullptr && answer != nullptr) {
        freeSlot(answer);
    }
    trace_.inboundAnswer(*observed_.answer);
}

// Counts only answers that went out with a free function; static ones and those in kept_ are not
// in outstanding_. Clearing destroys the buffers and keeps the same answers from being reported
// again after the next step.
void SessionRunner::checkAnswersFreed() {
    if (!outstanding_.empty()) {
        trace_.fault("the applet did not free " + std::to_string(outstanding_.size()) +
                     " answers of the host by the end of the step");
        outstanding_.clear();
    }
}

// Every expectation is checked even after one has failed, and each raises exactly one of the two
// counters, so their sum is the total that finish prints.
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
