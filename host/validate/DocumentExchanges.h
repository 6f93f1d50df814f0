#pragma once

// The reference's example exchanges as the checks use them.

#include <string>
#include <vector>

#include "kit/reference/Exchange.h"
#include "kit/reference/ReferenceDocument.h"

namespace pellar::validate {

class DocumentExchanges {
public:
    // The exchanges that hold for the build of this program's platform.
    static std::vector<const reference::Exchange *> ofThisPlatform(const reference::ReferenceDocument &document);
    // Whether the inbound step is a message rather than initialize or finalize.
    static bool isMessage(const reference::Exchange &exchange);
    // A message that sends nothing: handed over inside other messages and in rounds.
    static const reference::Exchange *quietMessage(const reference::ReferenceDocument &document);
    // The steps and answer in the block's form.
    static std::string rendered(const std::vector<reference::Step> &steps, const std::u16string &answer);
    // Where two renderings part, as one line; empty when they are equal.
    static std::string difference(const std::string &expected, const std::string &actual);
    // "line N (NAME)", for details.
    static std::string label(const reference::Exchange &exchange);
};

}  // namespace pellar::validate
