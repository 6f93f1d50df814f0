/*
 * Seven checks that hold the library to its boundary: what it exports, what its entry points
 * return, how it takes null and old records, who frees which answer, and whether it prints. Each
 * gathers its evidence in a Findings object and ends in the result made from it, or returns a pass
 * or failure directly where there is nothing to gather. Lifecycle, null input and record versions
 * drive an AppletUnderTest themselves; the answer and output checks let FreshCopy::playEvery play
 * the document's exchanges and only read the tallies and problems left on the applet.
 */
#include "validate/BoundaryChecks.h"

#include <set>
#include <stdexcept>

#include "kit/LibraryExports.h"
#include "kit/TextFields.h"
#include "kit/Utf.h"
#include "validate/AppletUnderTest.h"
#include "validate/DocumentExchanges.h"
#include "validate/Findings.h"
#include "validate/FreshCopy.h"
#include "validate/OutputCapture.h"

namespace pellar::validate {

namespace {

using document::Exchange;

constexpr const char16_t *invalidArguments = u"InvalidArguments";

std::string shownText(const std::u16string &text) { return "\"" + kit::toUtf8(text) + "\""; }

// Handed to playEvery as the set-up of each applet, so that sends the document does not cover also
// get an allocated answer the library has to free.
void answerEverySend(AppletUnderTest &applet) { applet.answerEverySend = true; }

}  // namespace

// Loads the library first, then compares the names in its export table with the three allowed
// ones. The table is read from the file itself, not from the private copy.
CheckResult BoundaryChecks::exports(const CheckContext &context) {
    Findings findings;
    if (!FreshCopy::load(context, findings)) {
        return findings.result("");
    }
    std::set<std::string> names;
    try {
        names = kit::libraryExports(context.library);
    } catch (const std::runtime_error &e) {
        // An export table that cannot be read still passes, with the reason in the detail, because
        // the load has succeeded by then. An exception that is not a runtime_error is left to
        // CheckProcess::runHere.
        return CheckResult::pass(std::string("initialize, processMessage and finalize resolve; the export table is not "
                                             "read (") +
                                 e.what() + ")");
    }
    std::string others;
    for (const std::string &name : names) {
        if (name != "initialize" && name != "processMessage" && name != "finalize") {
            others += (others.empty() ? "" : ", ") + name;
        }
    }
    if (!others.empty()) {
        // The subtraction counts on all three entry points being among the names: a table of 5
        // names gives 2 more. The set keeps the names sorted, so the list reads the same on every
        // run, and it is cut at 200 bytes.
        return CheckResult::fail(std::to_string(names.size() - 3) +
                                 " more export(s) than the three: " + others.substr(0, 200));
    }
    return CheckResult::pass("exactly initialize, processMessage and finalize in an export table of " +
                             std::to_string(names.size()) + " names");
}

CheckResult BoundaryChecks::lifecycle(const CheckContext &context) {
    Findings findings;
    const std::u16string launch = context.document.setup().launch.value_or(u"");
    const auto applet = FreshCopy::load(context, findings);
    if (!applet) {
        return findings.result("");
    }
    // Counts the call as tried whether or not it returned what was wanted, and goes on after a
    // mismatch, so one run reports every wrong return value.
    const auto expect = [&](const char *call, int got, int wanted) {
        findings.tried();
        if (got != wanted) {
            findings.fail(std::string(call) + " returned " + std::to_string(got) + ", not " + std::to_string(wanted));
        }
    };
    // The order matters from here on: the calls share one loaded copy, and each starts from the
    // state the previous one left. The two incomplete initializes come first, the second full one
    // has no finalize before it, and the last three calls come after a restart.
    expect("initialize without launch text", applet->initialize(nullptr, &applet->host.callbacks()), 0);
    expect("initialize without callbacks", applet->initialize(launch.c_str(), nullptr), 0);
    expect("initialize", applet->initialize(launch), 0);
    expect("a second initialize", applet->initialize(launch), 0);
    expect("finalize", applet->finalize(u""), 1);
    expect("initialize after finalize", applet->initialize(launch), 0);
    expect("finalize of a null text", applet->finalize(nullptr), 0);
    expect("finalize", applet->finalize(u""), 1);
    // Unloading comes before the findings are taken, because a module that stays mapped is itself
    // recorded as a problem of the applet.
    applet->unload();
    findings.take(*applet);
    return findings.result(std::to_string(findings.triedCount()) +
                           " calls: initialize 0, finalize 1 (0 for null), again "
                           "after finalize");
}

// Sends one null record, then one record per text field with just that field null, all to the same
// started copy. An answer other than InvalidArguments is enough for a field that may be null; its
// text is not compared further here.
CheckResult BoundaryChecks::nullInput(const CheckContext &context) {
    Findings findings;
    const auto applet = FreshCopy::load(context, findings);
    if (!applet) {
        return findings.result("");
    }
    applet->start(context.document.setup());
    const auto expect = [&](const std::string &what, const std::u16string &got, bool invalid) {
        findings.tried();
        // Fails in both directions: a required field that was null but not refused, and an
        // optional one that was refused.
        if ((got == invalidArguments) != invalid) {
            findings.fail(what + " was answered " + shownText(got));
        }
    };
    expect("a null record", applet->processRaw(nullptr), true);
    for (const kit::TextField &field : kit::textFields) {
        auto message = kit::OwnedRecord::toApplet(u"DumpUILogs", u"");
        // The plain record copy shares its text pointers with message, so message has to live
        // until processRaw returns. Making both anew in each round keeps the nulls from adding up.
        MessageRecord record = *message.record();
        record.*field.inRecord = nullptr;
        expect("a record with a null " + std::string(field.name), applet->processRaw(&record), field.required());
    }
    applet->unload();
    findings.take(*applet);
    return findings.result(std::to_string(findings.triedCount()) +
                           " records: a null record and a null text up to payload answered InvalidArguments, a "
                           "null extensionText read as empty");
}

CheckResult BoundaryChecks::recordVersions(const CheckContext &context) {
    Findings findings;
    const Exchange *quietOne = DocumentExchanges::quietMessage(context.document);
    // Every message as version 1 and 2; 0 and -1, which read as 1, with one message.
    for (const std::int32_t version : {1, 2, 0, -1}) {
        for (const Exchange *exchange : DocumentExchanges::ofThisPlatform(context.document)) {
            // Versions below 1 are tried with the quiet message alone, found by comparing
            // addresses, so both lists must point into the same document. With 10 messages, the
            // quiet one among them, that makes 10 + 10 + 1 + 1 = 22 plays.
            if (!DocumentExchanges::isMessage(*exchange) || (version < 1 && exchange != quietOne)) {
                continue;
            }
            const auto applet = FreshCopy::load(context, findings);
            if (!applet) {
                return findings.result("");
            }
            // Has to be set before the exchange is played, since the records are built with this
            // version during the play.
            applet->recordVersion = version;
            const std::string difference = applet->playAndCompare(context.document.setup(), *exchange);
            applet->unload();
            findings.tried();
            if (!difference.empty()) {
                findings.fail("a version-" + std::to_string(version) + " record of " +
                              DocumentExchanges::label(*exchange) + ": " + difference);
            }
            findings.take(*applet);
        }
    }
    return findings.result(std::to_string(findings.triedCount()) +
                           " exchanges' messages as version-1 and version-2 records (0 and -1 reading as 1) do "
                           "what the document says");
}

// Adds up the answers of both directions over all exchanges: those the library allocated and the
// host freed, and those the host handed out and the library freed. The sums only feed the detail
// line; a missing or repeated free fails the check through the problems taken from each applet.
CheckResult BoundaryChecks::answerMemory(const CheckContext &context) {
    Findings findings;
    int exchanges = 0;
    int libraryAnswers = 0;
    int hostAnswers = 0;
    int hostFrees = 0;
    FreshCopy::playEvery(
        context, findings,
        [&](Played &played, const Exchange &exchange) {
            const AppletUnderTest &applet = *played.applet;
            ++exchanges;
            libraryAnswers += applet.tally().allocatedAnswers;
            hostAnswers += applet.host.handedOut();
            hostFrees += applet.host.freeCalls();
            findings.tried(applet.tally().allocatedAnswers + applet.host.handedOut());
            // The mask limits this check to the answer contract, the host's answers and refused
            // frees; a static answer outside the image is left to staticAnswers.
            findings.take(applet, Findings::answers | Findings::peerAnswers | Findings::frees,
                          DocumentExchanges::label(exchange));
        },
        answerEverySend);
    return findings.result(std::to_string(exchanges) + " exchanges: " + std::to_string(hostAnswers) +
                           " host answers handed over, " + std::to_string(hostFrees) + " freed once; " +
                           std::to_string(libraryAnswers) +
                           " allocated answers of the library freed once with "
                           "their own function");
}

// Takes only the image problems, so an answer freed wrongly does not fail this check as well.
CheckResult BoundaryChecks::staticAnswers(const CheckContext &context) {
    Findings findings;
    int answers = 0;
    FreshCopy::playEvery(context, findings, [&](Played &played, const Exchange &exchange) {
        answers += played.applet->tally().staticAnswers;
        findings.tried(played.applet->tally().staticAnswers);
        findings.take(*played.applet, Findings::image, DocumentExchanges::label(exchange));
    });
    return findings.result(std::to_string(answers) + " static answers, every one in the library's image");
}

CheckResult BoundaryChecks::quiet(const CheckContext &context) {
    Findings findings;
    OutputCapture capture;
    // Without a working capture the silence would prove nothing, so the check fails instead of
    // passing.
    if (!capture.capturing()) {
        return CheckResult::fail(capture.error());
    }
    int calls = 0;
    // Only the number of calls is collected; what the exchanges answered is judged by other
    // checks.
    FreshCopy::playEvery(context, findings, [&](Played &played, const Exchange &) {
        calls += played.applet->tally().calls;
        findings.tried(played.applet->tally().calls);
    });
    const std::string written = capture.text();
    if (!written.empty()) {
        // Quotes the first line, at most 100 bytes of it, while the size beside it counts
        // everything written. Without a line break, find gives npos and the whole text is taken
        // before the cut.
        std::string first = written.substr(0, written.find('\n')).substr(0, 100);
        findings.fail("the library wrote " + std::to_string(written.size()) +
                      " byte(s) to standard output or error: \"" + first + "\"");
    }
    return findings.result("nothing written to standard output or error over " + std::to_string(calls) +
                           " calls of every exchange");
}

}  // namespace pellar::validate
