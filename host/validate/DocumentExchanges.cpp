#include "validate/DocumentExchanges.h"

#include <sstream>

#include "kit/Utf.h"
#include "kit/document/ExchangeText.h"

namespace pellar::validate {

std::vector<const document::Exchange *> DocumentExchanges::ofThisPlatform(const document::MessageDocument &document) {
    std::vector<const document::Exchange *> exchanges;
    for (const document::Exchange &exchange : document.exchanges()) {
        if (exchange.holdsHere() && exchange.error.empty()) {
            exchanges.push_back(&exchange);
        }
    }
    return exchanges;
}

bool DocumentExchanges::isMessage(const document::Exchange &exchange) {
    return exchange.in.name != u"initialize" && exchange.in.name != u"finalize";
}

const document::Exchange *DocumentExchanges::quietMessage(const document::MessageDocument &document) {
    for (const document::Exchange *exchange : ofThisPlatform(document)) {
        bool sends = false;
        for (const document::Step &step : exchange->steps) {
            sends = sends || step.out() != nullptr;
        }
        if (isMessage(*exchange) && !sends && exchange->first.empty() && !exchange->config) {
            return exchange;
        }
    }
    return nullptr;
}

std::string DocumentExchanges::rendered(const std::vector<document::Step> &steps, const std::u16string &answer) {
    return document::renderSteps(steps, answer);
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
                   (more ? left : "(nothing)") + "\", the library did \"" + (moreGot ? right : "(nothing)") + "\"";
        }
    }
}

std::string DocumentExchanges::label(const document::Exchange &exchange) {
    return "line " + std::to_string(exchange.line) + " (" + kit::toUtf8(exchange.in.name) + ")";
}

}  // namespace pellar::validate
