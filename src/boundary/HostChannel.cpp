#include "boundary/HostChannel.h"

namespace pellar {

namespace {

// Calls the host's free function once for the answer it handed over, also when the
// copy of the answer fails, so that an allocation failure does not leak the host's text.
class AnswerRelease {
public:
    AnswerRelease(const char16_t *hostAnswer, const FreeStringCallback &hostFreeSlot)
        : answer(hostAnswer), freeSlot(hostFreeSlot) {}
    AnswerRelease(const AnswerRelease &) = delete;
    AnswerRelease &operator=(const AnswerRelease &) = delete;
    ~AnswerRelease() {
        if (freeSlot != nullptr) {
            freeSlot(answer);
        }
    }

private:
    const char16_t *answer;
    const FreeStringCallback &freeSlot;
};

}  // namespace

std::u16string HostChannel::send(AppletMessage &message) const {
    if (sendMessage == nullptr) {
        return {};
    }
    FreeStringCallback freeSlot = nullptr;
    const char16_t *answer = sendMessage(message.toRecord(), &freeSlot);
    if (answer == nullptr) {
        return {};
    }
    const AnswerRelease release(answer, freeSlot);
    return std::u16string(answer);
}

std::u16string HostChannel::sendCoreMessage(AppletMessage &message) const {
    message.receiverKind = u"Core";
    return send(message);
}

}  // namespace pellar
