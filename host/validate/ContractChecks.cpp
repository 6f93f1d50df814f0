#include "validate/ContractChecks.h"

#include <string>

#include "kit/TextFields.h"
#include "kit/Utf.h"
#include "validate/DocumentExchanges.h"
#include "validate/FreshCopy.h"

namespace pellar::validate {

namespace {

using document::Exchange;

void answerEverySend(AppletUnderTest &applet) { applet.answerEverySend = true; }

// What is wrong with one record the library sent; empty when nothing is.
std::string recordProblem(const kit::SentMessage &sent) {
    std::string problems;
    const auto add = [&](const std::string &what) { problems += (problems.empty() ? "" : ", ") + what; };
    if (sent.version != PELLARAPPBL_RECORD_VERSION) {
        add("version " + std::to_string(sent.version));
    }
    unsigned bit = 1;
    for (const kit::TextField &field : kit::textFields) {
        if ((sent.nullTexts & bit) != 0) {
            add("a null " + std::string(field.name));
        }
        bit <<= 1;
    }
    if (sent.async > 1) {
        add("async " + std::to_string(sent.async));
    }
    if (sent.hostFlag1 != 1 || sent.hostFlag2 != 0 || sent.hostFlag3 != 0 || sent.hostFlag4 != 0 ||
        sent.hostFlag5 != 0) {
        add("host flags " + std::to_string(sent.hostFlag1) + ", " + std::to_string(sent.hostFlag2) + ", " +
            std::to_string(sent.hostFlag3) + ", " + std::to_string(sent.hostFlag4) + ", " +
            std::to_string(sent.hostFlag5));
    }
    if (sent.padding0 != 0 || sent.padding1 != 0) {
        add("padding bytes " + std::to_string(sent.padding0) + " and " + std::to_string(sent.padding1));
    }
    if (!sent.freeSlotReady) {
        add("a free slot that was null or not cleared");
    }
    return problems;
}

// Every inbound message of the document's exchanges, their set-up messages included.
std::vector<document::InboundStep> inboundMessages(const CheckContext &context) {
    std::vector<document::InboundStep> messages;
    for (const Exchange *exchange : DocumentExchanges::ofThisPlatform(context.document)) {
        for (const document::InboundStep &first : exchange->first) {
            messages.push_back(first);
        }
        if (DocumentExchanges::isMessage(*exchange)) {
            messages.push_back(exchange->in);
        }
    }
    return messages;
}

}  // namespace

CheckResult ContractChecks::logFormats(const CheckContext &context) {
    Findings findings;
    int lines = 0;
    FreshCopy::playEvery(
        context, findings,
        [&](Played &played, const Exchange &exchange) {
            const TallyingHost &host = played.applet->host;
            lines += host.logsSeen();
            findings.tried(host.logsSeen());
            for (const std::u16string &breach : host.formatBreaches()) {
                findings.fail(DocumentExchanges::label(exchange), "the directive " + kit::toUtf8(breach));
            }
            if (host.logsWithTexts() != 0) {
                findings.fail(
                    DocumentExchanges::label(exchange),
                    std::to_string(host.logsWithTexts()) + " log line(s) whose two further texts are not empty");
            }
        },
        answerEverySend);
    return findings.result(std::to_string(lines) + " log lines, every format holding only %s, %d and %x, " +
                           "the two further texts empty");
}

CheckResult ContractChecks::outboundRecords(const CheckContext &context) {
    Findings findings;
    int records = 0;
    FreshCopy::playEvery(
        context, findings, [](Played &, const Exchange &) {},
        [&](AppletUnderTest &applet) {
            answerEverySend(applet);
            applet.host.onSend = [&](const kit::SentMessage &sent) {
                ++records;
                findings.tried();
                const std::string problem = recordProblem(sent);
                if (!problem.empty()) {
                    findings.fail("the record of " + kit::toUtf8(sent.messageName), problem);
                }
            };
        });
    return findings.result(std::to_string(records) + " records sent: version 3, no null text, async 0 or 1, " +
                           "host flags 1, 0, 0, 0, 0, padding 0, a cleared free slot");
}

CheckResult ContractChecks::nullFreeSlot(const CheckContext &context) {
    Findings findings;
    int calls = 0;
    FreshCopy::playEvery(
        context, findings,
        [&](Played &played, const Exchange &exchange) {
            calls += played.applet->tally().calls;
            findings.tried(played.applet->tally().calls);
            findings.take(*played.applet, Findings::answers, DocumentExchanges::label(exchange));
        },
        [](AppletUnderTest &applet) {
            answerEverySend(applet);
            applet.withoutFreeSlot = true;
        });
    return findings.result(std::to_string(calls) + " calls, every message of every exchange handed over with a " +
                           "null free slot: each answered with a text, none crashed");
}

CheckResult ContractChecks::beforeInitialize(const CheckContext &context) {
    Findings findings;
    const auto applet = FreshCopy::load(context, findings);
    if (!applet) {
        return findings.result("");
    }
    int messages = 0;
    for (const document::InboundStep &in : inboundMessages(context)) {
        ++messages;
        findings.tried();
        const int allocated = applet->tally().allocatedAnswers;
        const std::u16string answer = applet->process(in.name, in.payload);
        if (!answer.empty() || applet->tally().allocatedAnswers != allocated) {
            findings.fail(kit::toUtf8(in.name) + " before initialize was answered \"" + kit::toUtf8(answer) + "\"" +
                          (applet->tally().allocatedAnswers != allocated ? " with a free function" : "") +
                          ", not the empty text");
        }
    }
    findings.tried();
    if (applet->processRaw(nullptr) != u"InvalidArguments") {
        findings.fail("a null record before initialize was not answered InvalidArguments");
    }
    findings.tried();
    if (const int result = applet->finalize(u""); result != 1) {
        findings.fail("finalize before initialize returned " + std::to_string(result) + ", not 1");
    }
    applet->unload();
    findings.take(*applet);
    return findings.result(std::to_string(messages) + " messages before initialize, each answered with the " +
                           "empty text and no free function; a null record InvalidArguments; finalize 1");
}

CheckResult ContractChecks::callbackLifetime(const CheckContext &context) {
    Findings findings;
    int reached = 0;
    const int trappedBefore = AppletUnderTest::trapCalls();
    FreshCopy::playEvery(
        context, findings,
        [&](Played &played, const Exchange &) {
            const TallyingHost &host = played.applet->host;
            reached += static_cast<int>(host.sent().size() + host.logs().size());
            findings.tried(static_cast<int>(host.sent().size() + host.logs().size()));
        },
        [](AppletUnderTest &applet) {
            answerEverySend(applet);
            applet.borrowedCallbacks = true;
        });
    const int trapped = AppletUnderTest::trapCalls() - trappedBefore;
    if (trapped != 0) {
        findings.fail(std::to_string(trapped) +
                      " call(s) through the HostCallbacks record after initialize returned: the library kept the "
                      "record, not copies of its pointers");
    }
    return findings.result(std::to_string(reached) +
                           " sends and log lines while the messages were handled, every one through " +
                           "the pointers copied from a record overwritten once initialize returned");
}

CheckResult ContractChecks::threads(const CheckContext &context) {
    Findings findings;
    int counts = 0;
    FreshCopy::playEvery(
        context, findings,
        [&](Played &played, const Exchange &exchange) {
            counts += played.applet->tally().threadCounts;
            findings.tried(played.applet->tally().threadCounts);
            findings.take(*played.applet, Findings::threads, DocumentExchanges::label(exchange));
        },
        [](AppletUnderTest &applet) {
            answerEverySend(applet);
            applet.countThreads = true;
        });
    return findings.result(std::to_string(counts) + " calls with the process's threads counted before and after: " +
                           "none left a thread behind");
}

CheckResult ContractChecks::recordFields(const CheckContext &context) {
    Findings findings;
    int compared = 0;
    for (const Exchange *exchange : DocumentExchanges::ofThisPlatform(context.document)) {
        if (!DocumentExchanges::isMessage(*exchange)) {
            continue;
        }
        for (const std::int32_t version : {1, 2}) {
            const auto play = [&](bool junk) {
                return FreshCopy::play(context, findings, context.document.setup(), *exchange,
                                       [&](AppletUnderTest &applet) {
                                           answerEverySend(applet);
                                           applet.recordVersion = version;
                                           applet.junkPastVersion = junk;
                                       });
            };
            const std::optional<Played> clean = play(false);
            const std::optional<Played> junk = play(true);
            if (!clean || !junk) {
                return findings.result("");
            }
            ++compared;
            findings.tried();
            const std::string difference = DocumentExchanges::difference(clean->story(), junk->story());
            if (!difference.empty()) {
                findings.fail("a version-" + std::to_string(version) + " record of " +
                                  DocumentExchanges::label(*exchange) + " with junk past its end",
                              difference);
            }
        }
    }
    return findings.result(std::to_string(compared) + " version-1 and version-2 records with a pointer to nowhere " +
                           "and 0xFF flags past their end: each handled as the same record without them");
}

}  // namespace pellar::validate
