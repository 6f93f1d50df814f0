#pragma once

// The reference's example exchanges as the checks use them.

#include <string>
#include <vector>

#include "kit/document/Exchange.h"
#include "kit/document/MessageDocument.h"

namespace pellar::validate {

class DocumentExchanges {
public:
    // The exchanges that hold for the build of this program's platform.
    static std::vector<const document::Exchange *> ofThisPlatform(const document::MessageDocument &document);
    // Whether the inbound step is a message rather than initialize or finalize.
    static bool isMessage(const document::Exchange &exchange);
    // A message that sends nothing: handed over inside other messages and in rounds.
    static const document::Exchange *quietMessage(const document::MessageDocument &document);
    // The steps and answer in the block's form.
    static std::string rendered(const std::vector<document::Step> &steps, const std::u16string &answer);
    // Where two renderings part, as one line; empty when they are equal.
    static std::string difference(const std::string &expected, const std::string &actual);
    // "line N (NAME)", for details.
    static std::string label(const document::Exchange &exchange);
};

}  // namespace pellar::validate
