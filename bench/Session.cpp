#include "Session.h"

#include "Payloads.h"

namespace pellar::bench {

Session::Session(BenchHost &host) {
    if (!library.error().empty()) {
        return;
    }
    library.initialize(launchText().c_str(), &host.callbacks());
}

Session::~Session() {
    if (library.error().empty()) {
        library.finalize(u"");
    }
}

bool Session::answers(kit::OwnedRecord &message, std::u16string_view expected) const {
    FreeStringCallback freeSlot = nullptr;
    const char16_t *answer = library.processMessage(message.record(), &freeSlot);
    const bool matches = answer != nullptr && std::u16string_view(answer) == expected;
    if (freeSlot != nullptr) {
        freeSlot(answer);
    }
    return matches;
}

bool Session::warmUp(std::string &failure) const {
    if (!error().empty()) {
        failure = error();
        return false;
    }
    kit::OwnedRecord init = uiMessage(u"Init", initPayload());
    kit::OwnedRecord context = uiMessage(u"UserContextData", userContextPayload(8));
    kit::OwnedRecord learnMore = uiMessage(u"HandleMessageFromUI", learnMorePayload());
    if (!answers(init, u"Success") || !answers(context, u"Success") || !answers(learnMore, u"Success")) {
        failure = "the applet did not answer its set-up messages as expected";
        return false;
    }
    return true;
}

}  // namespace pellar::bench
