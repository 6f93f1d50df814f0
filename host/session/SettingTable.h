// The settings a session's "set" lines change, one row each: the name, how the value
// is checked when read, how it changes the peers' settings, and which later step makes
// it count (a setting no such step follows has no effect, and the runner says so). The
// reader, the runner and the recorder read this table only, and the "known:" list of a
// mistake comes from it. Starting values are PeerSettings'.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Session.h"
#include "peers/PeerSettings.h"

namespace pellar::host {

// What a row's apply is given.
struct SettingChange {
    PeerSettings &settings;
    // A path of the session as the host opens it (relative to the session's folder).
    std::function<std::filesystem::path(const std::u16string &)> sessionPath;
    std::function<void(const std::string &)> warn;
};

struct SettingRow {
    const char *name = nullptr;
    // Checks the value as read; throws SessionArguments::Mistake. Null: any text.
    void (*parse)(const std::string &name, const std::string &value) = nullptr;
    void (*apply)(SettingChange &change, const std::u16string &value) = nullptr;
    // The step that reads the setting, when one must follow it for it to count.
    std::optional<Step::Kind> usedBy;
    // The value is a path relative to the session's folder (the recorder rebases it).
    bool sessionPath = false;
};

class SettingTable {
public:
    static const std::vector<SettingRow> &rows();
    // The row of that name, or null.
    static const SettingRow *find(std::u16string_view name);
    static const SettingRow *find(std::string_view name);
    static std::string names();
};

}  // namespace pellar::host
