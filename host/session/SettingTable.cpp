/*
 * Holds the table that turns a setting's name and text into a change of the peers' settings. A
 * row's check runs on the UTF-8 text and throws on a bad value; its apply takes UTF-16 text and
 * writes one field of change.settings. Lookup and the list of names walk the same rows, so a new
 * row shows up in both. The table is built once and handed out as const, so row pointers stay
 * valid while the program runs.
 */
#include "session/SettingTable.h"

#include "files/FileProblem.h"
#include "kit/Utf.h"
#include "session/SessionArguments.h"

namespace pellar::host {
namespace {

using Mistake = SessionArguments::Mistake;
using Kind = Step::Kind;

void notEmpty(const std::string &name, const std::string &value) {
    if (value.empty()) {
        throw Mistake(name + " cannot be empty");
    }
}

// Only checks: the row's apply later receives the setting as text, not as a parsed number.
void number(const std::string &name, const std::string &value) {
    if (!SessionArguments::isInteger(value)) {
        throw Mistake(name + " takes a number, not '" + value + "'");
    }
}

// "none" leaves an optional setting unset.
std::optional<std::u16string> optional(const std::u16string &value) {
    // The match is exact, so "None" or an empty text is stored as a value; only "none" clears the
    // setting.
    return value == u"none" ? std::nullopt : std::optional<std::u16string>(value);
}

// A file the preferences extension reports must exist: the applet would only log that
// it cannot read it, and the session would test something else than it says.
void localConfig(SettingChange &change, const std::u16string &value) {
    if (value == u"none") {
        change.settings.localConfig = std::nullopt;
        return;
    }
    std::filesystem::path file = change.sessionPath(value);
    std::error_code ignored;
    // The error_code overload returns false instead of throwing when the path cannot be examined,
    // so a missing file, a folder and a failed lookup all end in the warning.
    if (!std::filesystem::is_regular_file(file, ignored)) {
        change.warn("the local configuration " + kit::pathToUtf8(file) +
                    " cannot be read: " + FileProblem::whyUnreadable(file));
    }
    // Set even after the warning, so the session goes on with the path it was given.
    change.settings.localConfig = file;
}

}  // namespace

const std::vector<SettingRow> &SettingTable::rows() {
    // The lambdas capture nothing, which lets them convert to the plain function pointers of
    // SettingRow.
    static const std::vector<SettingRow> table = {
        {"locale", &notEmpty, [](SettingChange &c, const std::u16string &v) { c.settings.locale = v; }, std::nullopt,
         false},
        {"jump-code", &number, [](SettingChange &c, const std::u16string &v) { c.settings.jumpCode = v; }, std::nullopt,
         false},
        {"client-id", nullptr, [](SettingChange &c, const std::u16string &v) { c.settings.clientId = v; }, std::nullopt,
         false},
        {"local-config", &notEmpty, &localConfig, std::nullopt, true},
        {"target-url", nullptr, [](SettingChange &c, const std::u16string &v) { c.settings.targetUrl = optional(v); },
         Kind::search, false},
        {"ui-analytics", nullptr,
         [](SettingChange &c, const std::u16string &v) { c.settings.uiAnalytics = optional(v); }, Kind::search, false},
        {"applet-dir", &notEmpty, [](SettingChange &c, const std::u16string &v) { c.settings.appletDir = v; },
         Kind::initialize, false},
        {"applet-id", nullptr, [](SettingChange &c, const std::u16string &v) { c.settings.appletId = v; },
         Kind::initialize, false},
        {"applet-version", nullptr, [](SettingChange &c, const std::u16string &v) { c.settings.appletVersion = v; },
         Kind::initialize, false},
        {"instance-id", nullptr, [](SettingChange &c, const std::u16string &v) { c.settings.instanceId = v; },
         Kind::initialize, false},
    };
    return table;
}

const SettingRow *SettingTable::find(std::string_view name) {
    for (const SettingRow &row : rows()) {
        if (name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

// The converted name is a temporary, but the result points into the table, so it outlives the
// call.
const SettingRow *SettingTable::find(std::u16string_view name) { return find(kit::toUtf8(name)); }

std::string SettingTable::names() {
    std::string out;
    for (const SettingRow &row : rows()) {
        out += (out.empty() ? "" : ", ") + std::string(row.name);
    }
    return out;
}

}  // namespace pellar::host
