/*
 * Loads the applet in one of two ways and reduces both to the same three function pointers, which
 * the rest of the class calls. The destructor and warmUp test loadFailure before calling through
 * them. answers does not, so a caller checks error() first.
 */
#include "Session.h"

#include "Counting.h"
#include "Payloads.h"

namespace pellar::bench {

Session::Session(BenchHost &host) {
    if (counting()) {
        countedFile = std::make_unique<CountedAppletFile>();
        loadFailure = countedFile->error();
        if (loadFailure.empty()) {
            counted = kit::AppletLibrary::load(countedFile->path(), loadFailure);
        }
        // Still null when the file could not be made as well as when loading it failed, so one
        // test covers both.
        if (counted == nullptr) {
            return;
        }
        initialize = counted->initialize;
        processMessage = counted->processMessage;
        finalize = counted->finalize;
    } else {
        copy = std::make_unique<kit::PrivateAppletCopy>(PELLAR_LIBRARY_PATH);
        loadFailure = copy->error();
        if (!loadFailure.empty()) {
            return;
        }
        initialize = copy->initialize;
        processMessage = copy->processMessage;
        finalize = copy->finalize;
    }
    initialize(launchText().c_str(), &host.callbacks());
}

Session::~Session() {
    if (loadFailure.empty()) {
        finalize(u"");
    }
}

bool Session::answers(kit::OwnedRecord &message, std::u16string_view expected) const {
    FreeStringCallback freeSlot = nullptr;
    const char16_t *answer = processMessage(message.record(), &freeSlot);
    // Compared before the release below, since the answer's text may be gone after it. A null
    // answer counts as a mismatch.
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
    // Sent in this order, and the first unexpected answer keeps the later messages from being
    // sent.
    if (!answers(init, u"Success") || !answers(context, u"Success") || !answers(learnMore, u"Success")) {
        failure = "the applet did not answer its set-up messages as expected";
        return false;
    }
    return true;
}

}  // namespace pellar::bench
