#include "ExchangeChecks.h"

#include "AppletUnderTest.h"
#include "DocumentExchanges.h"
#include "Findings.h"
#include "PayloadSchemas.h"
#include "kit/Utf.h"

namespace pellar::validate {

namespace {

using Kind = PayloadSchemas::Kind;

void conform(const PayloadSchemas &schemas, Findings &findings, const std::string &where, Kind kind,
             const std::u16string &name, const std::u16string &payload) {
    const std::string problem = schemas.check(kind, name, payload);
    if (!problem.empty()) {
        findings.fail(where + ": " + PayloadSchemas::folderOf(kind) + " " + kit::toUtf8(name) + ": " + problem);
    }
}

}  // namespace

CheckResult ExchangeChecks::one(const CheckContext &context, const reference::Exchange &exchange) {
    if (!exchange.error.empty()) {
        return CheckResult::fail("the block does not follow the format: " + exchange.error);
    }
    if (!DocumentExchanges::holdsHere(exchange)) {
        return CheckResult::skip("an exchange of the " + exchange.platform + " build");
    }
    AppletUnderTest applet(context.library);
    if (!applet.loaded()) {
        return CheckResult::fail(applet.error());
    }
    Findings findings;
    const std::string difference = applet.playAndCompare(context.document.setup(), exchange);
    applet.unload();
    if (!difference.empty()) {
        findings.fail(difference);
    }
    for (const std::string &warning : applet.warnings()) {
        findings.warn(warning);
    }
    return findings.result("as the document says, send for send and line for line");
}

CheckResult ExchangeChecks::schemas(const CheckContext &context) {
    if (!context.schemas.available()) {
        return CheckResult::skip("the schema check is not available in this build (no XML Schema validator)");
    }
    if (!context.schemas.error().empty()) {
        return CheckResult::fail("a schema does not compile: " + context.schemas.error());
    }
    Findings findings;
    int payloads = 0;
    for (const reference::Exchange *exchange : DocumentExchanges::ofThisPlatform(context.document)) {
        AppletUnderTest applet(context.library);
        if (!applet.loaded()) {
            return CheckResult::fail(applet.error());
        }
        reference::Exchange expected;
        const reference::Outcome outcome = applet.play(context.document.setup(), *exchange, &expected);
        applet.unload();
        const std::string where = DocumentExchanges::label(*exchange);
        if (DocumentExchanges::isMessage(expected)) {
            conform(context.schemas, findings, where, Kind::read, expected.in.name, expected.in.payload);
            ++payloads;
        }
        for (const reference::Step &step : outcome.steps) {
            if (step.out) {
                conform(context.schemas, findings, where, Kind::sent, step.out->name, step.out->payload);
                if (step.out->reply) {
                    conform(context.schemas, findings, where, Kind::answer, step.out->name, *step.out->reply);
                }
                ++payloads;
            }
        }
    }
    return findings.result(std::to_string(payloads) + " payloads of every exchange conform to their schemas");
}

}  // namespace pellar::validate
