/*
 * Gives each exchange a newly built AppletUnderTest, plays it there, unloads it and hands back a
 * Played that can still be read. A copy that fails to load ends the run, with the reason already
 * in the findings.
 */
#include "validate/FreshCopy.h"

#include "kit/Utf.h"
#include "validate/DocumentExchanges.h"

namespace pellar::validate {

std::string Played::story(bool logs) const {
    std::vector<document::Step> steps;
    for (const document::Step &step : outcome.steps) {
        if (logs || step.out() != nullptr) {
            steps.push_back(step);
        }
    }
    std::string text = DocumentExchanges::rendered(steps, outcome.answer);
    const std::string config = kit::toUtf8(applet->lastConfigPath());
    // An empty path is not searched for: find would match it at every position and the loop would
    // not end.
    for (auto at = config.empty() ? std::string::npos : text.find(config); at != std::string::npos;
         at = text.find(config, at)) {
        text.replace(at, config.size(), "{config}");
    }
    return text;
}

std::unique_ptr<AppletUnderTest> FreshCopy::load(const CheckContext &context, Findings &findings) {
    auto applet = std::make_unique<AppletUnderTest>(context.library);
    if (!applet->loaded()) {
        findings.fail(applet->error());
        return nullptr;
    }
    return applet;
}

std::optional<Played> FreshCopy::play(const CheckContext &context, Findings &findings, const document::Exchange &setup,
                                      const document::Exchange &exchange, const Prepare &prepare) {
    Played played{load(context, findings), {}, {}};
    if (!played.applet) {
        return std::nullopt;
    }
    // Calling an empty std::function would throw, so a caller without preparation is let through
    // here.
    if (prepare) {
        prepare(*played.applet);
    }
    played.outcome = played.applet->play(setup, exchange, &played.expected);
    // The library is unloaded before the caller looks, but the applet object lives on in played,
    // since story still asks it for the configuration path.
    played.applet->unload();
    return played;
}

bool FreshCopy::playEvery(const CheckContext &context, Findings &findings, const See &see, const Prepare &prepare) {
    for (const document::Exchange *exchange : DocumentExchanges::ofThisPlatform(context.document)) {
        // Only a failed load stops the loop; how the exchange went is left for see to judge.
        std::optional<Played> played = play(context, findings, context.document.setup(), *exchange, prepare);
        if (!played) {
            return false;
        }
        see(*played, *exchange);
    }
    return true;
}

}  // namespace pellar::validate
