#pragma once

#include <map>
#include <string>

#include "boundary/HostChannel.h"
#include "clients/ServiceClientConfig.h"

namespace pellar {

// The host's local configuration file: its path comes from the preferences extension,
// it is loaded once and answers lookups by namespace and entry name.
class LocalConfig {
public:
    LocalConfig(HostChannel *hostChannel, ServiceClientConfig config);

    // The preferences extension's answer; empty without a host channel.
    std::u16string sendRequest(const std::u16string &messageName, const std::u16string &payload) const;
    bool requestConfigPath(std::u16string &output) const;
    bool load();
    std::u16string getConfigValue(const std::u16string &namespaceName, const std::u16string &entryName) const;

    HostChannel *hostChannel;
    ServiceClientConfig config;
    std::map<std::u16string, std::map<std::u16string, std::u16string>> namespaces;
};

}  // namespace pellar
