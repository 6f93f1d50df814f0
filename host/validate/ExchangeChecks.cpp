#include "validate/ExchangeChecks.h"

#include "kit/Utf.h"
#include "validate/AppletUnderTest.h"
#include "validate/DocumentExchanges.h"
#include "validate/Findings.h"
#include "validate/FreshCopy.h"
#include "validate/PayloadSchemas.h"

namespace pellar::validate {

namespace {

using Kind = PayloadSchemas::Kind;

// What one exchange's payloads came to: every one the applet sent must conform to its
// schema; of those it read, some of the document's examples are deliberately outside
// what it acts on (not markup, another root), and the exchange itself shows what the
// applet makes of them: those are counted, not failed.
struct Tally {
    int conforming = 0;
    int readOutside = 0;
};

void conform(const PayloadSchemas &schemas, Findings &findings, Tally &tally, const std::string &where, Kind kind,
             const std::u16string &name, const std::u16string &payload) {
    const std::string problem = schemas.check(kind, name, payload);
    if (problem.empty()) {
        ++tally.conforming;
    } else if (kind != Kind::sent) {
        ++tally.readOutside;
    } else {
        findings.fail(where + ": the payload of " + kit::toUtf8(name) + " it sent: " + problem);
    }
}

}  // namespace

CheckResult ExchangeChecks::one(const CheckContext &context, const document::Exchange &exchange) {
    if (!exchange.error.empty()) {
        return CheckResult::fail("the block does not follow the format: " + exchange.error);
    }
    if (!exchange.holdsHere()) {
        return CheckResult::skip("an exchange of the " + exchange.platform + " build");
    }
    Findings findings;
    const std::optional<Played> played = FreshCopy::play(context, findings, context.document.setup(), exchange);
    if (!played) {
        return findings.result("");
    }
    std::size_t sends = 0;
    for (const document::Step &step : played->expected.steps) {
        sends += step.out() != nullptr ? 1 : 0;
    }
    findings.tried();
    const std::string difference =
        DocumentExchanges::difference(DocumentExchanges::rendered(played->expected.steps, played->expected.answer),
                                      DocumentExchanges::rendered(played->outcome.steps, played->outcome.answer));
    if (!difference.empty()) {
        findings.fail(difference);
    }
    findings.take(*played->applet, 0);
    return findings.result("as the document says: " + std::to_string(sends) + " sends and " +
                           std::to_string(played->expected.steps.size() - sends) + " log lines, line for line, and " +
                           "the answer");
}

CheckResult ExchangeChecks::schemas(const CheckContext &context) {
    if (!PayloadSchemas::available()) {
        return CheckResult::skip("the schema check is not available in this build (no XML Schema validator)");
    }
    if (!context.schemas.error().empty()) {
        return CheckResult::fail("a schema does not compile: " + context.schemas.error());
    }
    Findings findings;
    Tally tally;
    for (const document::Exchange *exchange : DocumentExchanges::ofThisPlatform(context.document)) {
        const std::optional<Played> played = FreshCopy::play(context, findings, context.document.setup(), *exchange);
        if (!played) {
            return findings.result("");
        }
        const document::Exchange &expected = played->expected;
        const document::Outcome &outcome = played->outcome;
        const std::string where = DocumentExchanges::label(*exchange);
        if (expected.in.name != u"finalize") {
            conform(context.schemas, findings, tally, where, Kind::read, expected.in.name, expected.in.payload);
        }
        for (const document::Step &step : outcome.steps) {
            if (const document::OutboundStep *out = step.out()) {
                conform(context.schemas, findings, tally, where, Kind::sent, out->name, out->payload);
                if (out->reply) {
                    conform(context.schemas, findings, tally, where, Kind::answer, out->name, *out->reply);
                }
            }
        }
    }
    findings.tried(tally.conforming);
    return findings.result(std::to_string(tally.conforming) + " payloads conform to their schemas, every one sent " +
                           "among them; " + std::to_string(tally.readOutside) +
                           " example inputs lie outside the read schemas on purpose (not markup, another root)");
}

}  // namespace pellar::validate
