#include "DocumentExchanges.h"

#include <sstream>

#include "kit/Utf.h"
#include "kit/reference/ExchangeText.h"

namespace pellar::validate {

namespace {

std::string clipped(const std::string &line) { return line.size() > 100 ? line.substr(0, 100) + "..." : line; }

}  // namespace

std::vector<const reference::Exchange *> DocumentExchanges::ofThisPlatform(
    const reference::ReferenceDocument &document) {
    std::vector<const reference::Exchange *> exchanges;
    for (const reference::Exchange &exchange : document.exchanges()) {
        if (exchange.holdsHere() && exchange.error.empty()) {
            exchanges.push_back(&exchange);
        }
    }
    return exchanges;
}

bool DocumentExchanges::isMessage(const reference::Exchange &exchange) {
    return exchange.in.name != u"initialize" && exchange.in.name != u"finalize";
}

const reference::Exchange *DocumentExchanges::quietMessage(const reference::ReferenceDocument &document) {
    for (const reference::Exchange *exchange : ofThisPlatform(document)) {
        bool sends = false;
        for (const reference::Step &step : exchange->steps) {
            sends = sends || step.out.has_value();
        }
        if (isMessage(*exchange) && !sends && exchange->first.empty() && !exchange->config) {
            return exchange;
        }
    }
    return nullptr;
}

std::string DocumentExchanges::rendered(const std::vector<reference::Step> &steps, const std::u16string &answer) {
    return reference::renderSteps(steps, answer);
}

std::string DocumentExchanges::difference(const std::string &expected, const std::string &actual) {
    std::istringstream wanted(expected);
    std::istringstream got(actual);
    std::string left;
    std::string right;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(wanted, left));
        const bool moreGot = static_cast<bool>(std::getline(got, right));
        if (!more && !moreGot) {
            return {};
        }
        if (!more || !moreGot || left != right) {
            return "at line " + std::to_string(line) + " of the steps the document says \"" +
                   (more ? clipped(left) : "(nothing)") + "\", the library did \"" +
                   (moreGot ? clipped(right) : "(nothing)") + "\"";
        }
    }
}

std::string DocumentExchanges::label(const reference::Exchange &exchange) {
    return "line " + std::to_string(exchange.line) + " (" + kit::toUtf8(exchange.in.name) + ")";
}

}  // namespace pellar::validate
