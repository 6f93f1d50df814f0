#pragma once

#include <string>

#include "xml/PayloadWriter.h"

namespace pellar {

// A web address to open behind a sign-on jump of the identity service, as the
// container's "OpenIDVJumpURL" request describes it. The client interprets none of
// the texts.
struct JumpUrlData {
    // The <JumpUrlData> payload; empty when the document cannot be built.
    [[nodiscard]] std::u16string toXMLString() const;
    // The payload's elements, described to writer.
    bool writeShape(PayloadWriter &writer) const;

    std::u16string clientId;
    std::u16string redirectURI;
    std::u16string scope;
    std::u16string responseType;
    std::u16string proxyUserName;
    std::u16string proxyPassword;
    std::u16string errorHandlingEnabled;
};

}  // namespace pellar
