// The localization extension "LocManager_CoreExt": tells an applet its locale (the
// session's) and answers "LocalizeData" from the dictionary file of that locale in the
// folder the request names. A locale without a dictionary falls back to en_US, as the
// container does for languages an applet does not ship.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "peers/Dictionary.h"
#include "peers/Peer.h"

namespace pellar::host {

class LocalizationPeer : public Peer {
public:
    static constexpr const char16_t *appletID = u"LocManager_CoreExt";
    static constexpr const char16_t *fallbackLocale = u"en_US";

    std::u16string answer(const HostMessage &message, PeerContext &context) override;

private:
    // Dictionaries by file, read once per session; nothing for a file that failed.
    std::map<std::filesystem::path, std::optional<Dictionary>> dictionaries;
    std::set<std::string> reported;

    std::u16string locale(const HostMessage &message, PeerContext &context);
    std::u16string localize(const HostMessage &message, PeerContext &context);
    const Dictionary *dictionaryFor(const std::filesystem::path &folder, std::u16string &locale, PeerContext &context);
    const Dictionary *read(const std::filesystem::path &file, PeerContext &context);
    void warnOnce(const std::string &text, PeerContext &context);
};

}  // namespace pellar::host
