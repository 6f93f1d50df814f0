// Plays a session against the loaded applet: drives the three entry points step by
// step, serves the applet's sendMessage and log callbacks with the host's peers,
// checks every expectation after its step and decides the session's outcome. The
// callbacks reach it through the CallbackBridge, so one runner is active at a time.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/AppletLibrary.h"
#include "model/Observations.h"
#include "model/Session.h"
#include "peers/AppletFolder.h"
#include "peers/PeerRouter.h"
#include "peers/PeerSettings.h"
#include "run/AnswerOwnership.h"
#include "run/CallbackBridge.h"
#include "run/ScriptedAnswers.h"
#include "session/CommandTable.h"
#include "trace/Trace.h"

namespace pellar::host {

struct HostEnvironment {
    std::filesystem::path appletFolder;                // the sample applet folder on disk
    std::optional<std::filesystem::path> localConfig;  // the sample local configuration
    // What a strict run asks of every payload the applet sends: empty when it conforms,
    // else what is wrong with it. The program hands in the validator's schema check; the
    // runner stays below the validator.
    std::function<std::string(const std::u16string &messageName, const std::u16string &payload)> payloadProblem;
};

// Told what happened in each step once its expectations are checked (the recorder).
class StepObserver {
public:
    virtual ~StepObserver() = default;
    virtual void afterStep(const Step &step, const Observations &observed, const UiAppletPeer &ui) = 0;
};

class SessionRunner : private CallbackHandler, private StepDriver {
public:
    // strict: a warning fails the session, as an unmet expectation does.
    SessionRunner(const kit::AppletLibrary &applet, HostEnvironment env, Trace &sink, bool strictRun = false);
    ~SessionRunner() override = default;
    SessionRunner(const SessionRunner &) = delete;
    SessionRunner &operator=(const SessionRunner &) = delete;

    // True when every expectation was met and the applet kept the host contract.
    bool run(const Session &session);
    void observe(StepObserver *next) { observer = next; }

    // The launch arguments the applet receives for these settings.
    static std::u16string launchText(const PeerSettings &settings);
    // The user's context with the panel's feature entry in the given state.
    static std::u16string userContextPayload(Step::Context context);

private:
    const kit::AppletLibrary &library;
    HostEnvironment environment;
    Trace &trace;
    PeerSettings peerSettings;
    PeerSettings launched;
    AppletFolder folder;
    PeerRouter peers;
    Observations observed;
    AnswerOwnership handedOut;
    ScriptedAnswers answers;
    bool strict = false;
    bool initialized = false;
    bool finalized = false;
    StepObserver *observer = nullptr;
    int messagesFromApplet = 0;
    int expectationsMet = 0;
    int expectationsFailed = 0;
    const Session *played = nullptr;  // the session being run
    CallbackBridge bridge{*this};

    const char16_t *onSend(MessageRecord *record, FreeStringCallback *freeSlot) override;
    bool onFree(const char16_t *text) override;
    void onLog(int level, const char16_t *module, const char16_t *component, kit::LogText rendered) override;
    void onFailure(const std::string &what) override;

    void apply(const Step &step, std::size_t index);
    void warnIfWithoutEffect(const Step &step, std::size_t index);
    void finish(int steps);
    void initialize() override;
    void finalize(const std::u16string &text) override;
    void traceEntryPoint(const char16_t *entryPoint, const std::u16string &text);
    void context(const Step &step) override;
    void deliver(const std::u16string &sender, const std::u16string &name, const std::u16string &payload) override;
    const PeerSettings &settings() const override { return peerSettings; }
    void checkExpectations(const Step &step);
    std::string location(int line) const;
    std::filesystem::path sessionPath(const std::u16string &value) const;
};

}  // namespace pellar::host
