#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "kit/OwnedRecord.h"

namespace pellar::bench {

// The texts the benchmarks send, in the forms the peers and the UI applet send them.

std::u16string launchText();

// A message of the UI applet to the panel, addressed as the host delivers it.
kit::OwnedRecord uiMessage(std::u16string messageName, std::u16string payload);

std::u16string showViewPayload();
std::u16string initPayload();
// A user context with entryCount feature entries; the panel's own entry (state "true")
// comes last, so that the handler looks at every one of them.
std::u16string userContextPayload(std::size_t entryCount);
// A log-info payload of about payloadUnits characters in all.
std::u16string dumpUILogsPayload(std::size_t payloadUnits);
std::u16string searchPayload();
std::u16string learnMorePayload();

// What the panel puts into the search address and the event (for the floors).
inline constexpr const char16_t *searchText = u"mountain lake at dawn";
inline constexpr const char16_t *configuredSearchUrl = u"https://pellar.zorvex.example/search";
inline constexpr const char16_t *configuredLearnMoreUrl = u"https://pellar.zorvex.example/learn";
inline constexpr const char16_t *clientID = u"client-7";
inline constexpr const char16_t *panelFeatureID = u"com.zorvex.oobe.zhd.v1.pellarPanelVisible";

// A local configuration file in the temporary folder, deleted with the object: the
// panel's namespace holds entryCount entries, among them SearchUrl and LearnMoreUrl
// (the last two), behind a namespace of another application.
class ConfigFile {
public:
    explicit ConfigFile(std::size_t entryCount);
    ~ConfigFile();
    ConfigFile(const ConfigFile &) = delete;
    ConfigFile &operator=(const ConfigFile &) = delete;

    // The preferences extension's answer naming this file.
    std::u16string pathAnswer() const;

private:
    std::filesystem::path file;
};

}  // namespace pellar::bench
