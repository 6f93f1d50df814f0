#pragma once

// The check that the panel's display texts come through localization: a library that
// puts a text of its own into what the UI applet shows would show it in one language
// whatever the user's.

#include "validate/Check.h"

namespace pellar::validate {

class LocalizationChecks {
public:
    // Under the pseudo-locale, with a localization peer that answers every key with a
    // text of its own, every text of the INIT payload (the tab name and each loc) is one
    // the peer served.
    static CheckResult displayTexts(const CheckContext &context);
};

}  // namespace pellar::validate
