#include "xml/PayloadWriting.h"

#include "xml/DirectMarkup.h"

namespace pellar {

PayloadOutcome writePayload(std::u16string_view rootName, WithoutDocument rule, const PayloadShape &shape,
                            std::u16string &output) {
    if (DirectMarkup::enabled()) {
        DirectMarkup direct(rootName);
        if (shape(direct) && direct.finish(output)) {
            return PayloadOutcome::written;
        }
    }
    ParserPayloadWriter throughParser(rootName, rule);
    if (!throughParser.usable()) {
        return PayloadOutcome::noDocument;
    }
    if (!shape(throughParser)) {
        return PayloadOutcome::incomplete;
    }
    return throughParser.serialise(output) ? PayloadOutcome::written : PayloadOutcome::notSerialised;
}

std::u16string writePayloadText(std::u16string_view rootName, const PayloadShape &shape) {
    std::u16string text;
    writePayload(rootName, WithoutDocument::giveUp, shape, text);
    return text;
}

}  // namespace pellar
