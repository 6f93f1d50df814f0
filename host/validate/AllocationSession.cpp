/*
 * Flattens a document's exchanges into one list of calls from initialize to finalize. The
 * constructor does all the work: addExchange turns each exchange into calls, and add expands their
 * answers and drops repeats. The path in configFile is the shared state, since expanded puts it
 * into texts, so the order in which it is set and used matters. The destructor removes the file.
 */
#include "validate/AllocationSession.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <system_error>

#include "kit/Utf.h"
#include "kit/document/ExchangeText.h"
#include "validate/DocumentExchanges.h"

namespace pellar::validate {

namespace {

using document::Exchange;
using document::GivenAnswer;

// What the exchange's peers answer: its standing answers, then each send's own.
std::vector<GivenAnswer> answersOf(const Exchange &exchange) {
    std::vector<GivenAnswer> answers = exchange.given;
    for (const document::Step &step : exchange.steps) {
        if (const document::OutboundStep *out = step.out()) {
            // An answer is keyed by the receiver's applet ID, or by its kind when the send names
            // no ID.
            const std::u16string &receiver = out->receiverAppletID.empty() ? out->receiverKind : out->receiverAppletID;
            answers.push_back({receiver, out->name, out->reply});
        }
    }
    return answers;
}

}  // namespace

std::string SessionCall::entryName() const {
    switch (entry) {
        case Entry::initialize:
            return "initialize";
        case Entry::finalize:
            return "finalize";
        case Entry::processMessage:
            break;
    }
    return "processMessage";
}

std::string SessionCall::label() const {
    const std::string message = entry == Entry::processMessage ? " " + kit::toUtf8(name) : "";
    return entryName() + message + (line != 0 ? " (line " + std::to_string(line) + ")" : "");
}

AllocationSession::AllocationSession(const document::MessageDocument &document) : setup(document.setup()) {
    SessionCall start{SessionCall::Entry::initialize, u"initialize", {}, 0, {}};
    for (const GivenAnswer &given : setup.given) {
        start.answers.push_back(given);
    }
    add(std::move(start));
    for (const Exchange *exchange : DocumentExchanges::ofThisPlatform(document)) {
        addExchange(*exchange);
    }
    // The launch text is filled in last because the path of the configuration file is known only
    // once the exchanges have been walked.
    steps.front().text = expanded(setup.launch.value_or(u""));
    add({SessionCall::Entry::finalize, u"finalize", finalizeText, 0, {}});
}

AllocationSession::~AllocationSession() {
    if (!configFile.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove(configFile, ignored);
    }
}

void AllocationSession::addExchange(const Exchange &exchange) {
    // Only the first exchange with a configuration writes the file; later ones find the path set.
    // The path is assigned before the content is expanded, so the content can name its own file.
    // The stream is a temporary, so the file is closed when the statement ends.
    if (exchange.config && configFile.empty()) {
        configFile = std::filesystem::temp_directory_path() /
                     ("pellar-session-" + std::to_string(std::random_device{}()) + ".xml");
        std::ofstream(configFile, std::ios::binary) << kit::toUtf8(expanded(*exchange.config));
    }
    // Finalize is held back until every exchange has been added, since it must end the session. If
    // several exchanges finalize, the last text wins; if none does, it stays empty.
    if (exchange.in.name == u"finalize") {
        finalizeText = expanded(exchange.in.payload);
        return;
    }
    if (exchange.in.name == u"initialize") {
        return;  // the session starts once, with the set-up's launch text
    }
    const std::vector<GivenAnswer> answers = answersOf(exchange);
    for (const document::InboundStep &first : exchange.first) {
        add({SessionCall::Entry::processMessage, first.name, expanded(first.payload), exchange.line, answers});
    }
    add({SessionCall::Entry::processMessage, exchange.in.name, expanded(exchange.in.payload), exchange.line, answers});
}

void AllocationSession::add(SessionCall call) {
    for (GivenAnswer &answer : call.answers) {
        if (answer.text) {
            answer.text = expanded(*answer.text);
        }
    }
    const bool seen = std::any_of(steps.begin(), steps.end(), [&](const SessionCall &earlier) {
        return earlier.entry == call.entry && earlier.name == call.name && earlier.text == call.text;
    });
    if (!seen) {
        steps.push_back(std::move(call));
    }
}

std::u16string AllocationSession::expanded(const std::u16string &text) {
    return document::expandText(text, kit::pathToUtf16(configFile));
}

}  // namespace pellar::validate
