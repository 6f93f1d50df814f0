// --record: writes the session back with expectations for everything the applet did in
// each step (its answer, every message it sent in order with its payload, every log
// line in order, the addresses opened, the alerts, the events, the delivery of a
// context, the panel and its texts), so that the written session passes on the same
// build and fails on any change of behaviour. The session's own expectations make way
// for the recorded ones; its commands and comments stay as written.
//
// Texts are written as exact patterns ("*" escaped). A text that differs from machine
// to machine (a path of the host's sample folder) is starred, and so is a line break,
// which a session line cannot hold.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "run/SessionRunner.h"

namespace pellar::host {

class SessionRecorder : public StepObserver {
public:
    // volatileTexts: texts that stand for "*" wherever they occur.
    SessionRecorder(const Session &source, std::vector<std::u16string> volatiles);

    void afterStep(const Step &step, const Observations &observed, const UiAppletPeer &ui) override;

    // The recorded session, to be written to target (relative paths of its settings
    // are rewritten for target's folder).
    std::string text(const std::filesystem::path &target) const;

    // The pattern that matches exactly text, with the volatile texts starred.
    std::string pattern(std::u16string_view text) const;

private:
    const Session &session;
    std::vector<std::u16string> volatileTexts;
    std::map<int, std::vector<std::string>> recorded;  // by the last line of the step
    std::vector<std::pair<std::u16string, std::u16string>> texts;

    std::vector<std::string> expectations(const Step &step, const Observations &o, const UiAppletPeer &ui);
    std::string line(int number, const std::filesystem::path &target) const;
};

}  // namespace pellar::host
