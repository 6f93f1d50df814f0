#pragma once

// Plays one exchange of the reference against a freshly loaded library: sets the applet
// up as the setup block and the exchange say (launch text, standing peer answers, local
// configuration file, earlier messages), forgets what that did, then hands over the
// inbound message with the exchange's own peer answers and records what the applet sent
// and logged, in order, and what it answered.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/RecordingHost.h"
#include "kit/TemporaryFolder.h"
#include "kit/document/Exchange.h"

namespace pellar::document {

// What the library did with the inbound message.
struct Outcome {
    std::vector<Step> steps;
    std::u16string answer;
};

// The library's entry points as the caller reaches them (a test fixture, a check).
struct EntryPoints {
    std::function<int(const std::u16string &launchText)> initialize;
    std::function<int(const std::u16string &text)> finalize;
    std::function<std::u16string(const std::u16string &name, const std::u16string &payload)> process;
};

class ExchangeRunner {
public:
    ExchangeRunner(kit::RecordingHost &recordingHost, EntryPoints entryPoints);
    ~ExchangeRunner();
    ExchangeRunner(const ExchangeRunner &) = delete;
    ExchangeRunner &operator=(const ExchangeRunner &) = delete;

    Outcome run(const Exchange &setup, const Exchange &exchange);

    // What a send of the inbound message that matches none of the exchange's sends is
    // answered (null unless set): a host that checks answer ownership hands one out.
    std::optional<std::u16string> unmatchedReply;
    // Called once the set-up is done, right before the inbound message is handed over.
    std::function<void()> beforeHandOver;

    // The exchange's texts with their placeholders replaced.
    std::u16string expand(const std::u16string &text) const;
    Exchange expanded(const Exchange &exchange) const;
    // The local configuration file of the exchange being played (empty when it has none).
    const std::filesystem::path &configPath() const { return configFile; }

private:
    void setUp(const Exchange &setup, const Exchange &exchange);
    void scriptAnswers(const Exchange &setup, const Exchange &exchange);
    std::u16string handOver(const InboundStep &in) const;
    std::vector<Step> recordedSteps() const;

    kit::RecordingHost &host;
    EntryPoints entry;
    std::unique_ptr<kit::TemporaryFolder> configFolder;  // with the file, when there is one
    std::filesystem::path configFile;
    std::vector<std::size_t> logPositions;               // how many sends came before each log line
    std::vector<std::optional<std::u16string>> replies;  // what each send was answered
};

}  // namespace pellar::document
