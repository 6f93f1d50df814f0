#include "BenchHost.h"

#include <string_view>

namespace pellar::bench {

BenchHost *BenchHost::current = nullptr;

BenchHost::BenchHost() : previous(current) {
    table.sendMessage = &BenchHost::sendMessage;
    table.log = &BenchHost::log;
    current = this;
}

BenchHost::~BenchHost() { current = previous; }

const char16_t *BenchHost::answerFor(const char16_t *messageName) const {
    const std::u16string_view name(messageName);
    if (name == u"OpenIDVJumpURL") {
        return jumpAnswer.c_str();
    }
    if (name == u"getIDVClientID") {
        return u"client-7";
    }
    if (name == u"GetLocaleForApplet") {
        return u"en_US";
    }
    if (name == u"GetLocalConfigXmlPath") {
        return configPathAnswer.empty() ? nullptr : configPathAnswer.c_str();
    }
    if (name == u"ShowAlert" || name == u"ShowProxyDialog") {
        return u"true";
    }
    // The UI applet, the core, the command center and analytics have nothing to say;
    // the localization extension knows no key, so the applet's default texts show.
    return nullptr;
}

const char16_t *BenchHost::sendMessage(MessageRecord *record, FreeStringCallback *freeSlot) {
    *freeSlot = nullptr;
    if (current == nullptr) {
        return nullptr;
    }
    return current->answerFor(record->messageName);
}

void BenchHost::log(int, const char16_t *, const char16_t *, const char16_t *, const char16_t *, const char16_t *,
                    ...) {}

}  // namespace pellar::bench
