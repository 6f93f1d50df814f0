// Reads session files. The format, one command a line ("#" starts a comment line):
//
//   set NAME VALUE              a setting from here on (the rows of SettingTable)
//   answer[-once] PEER MESSAGE [--static] [--repeat N] TEXT...|<<END|null|empty|default
//                               PEER answers MESSAGE as scripted, from here on or once
//   initialize                  initialize with the launch arguments of the settings
//   message NAME PAYLOAD...     an inbound message; the payload is the rest of the line,
//   message NAME <<END          or the lines up to a line holding END alone
//   context enabled|disabled|absent [direct]
//                               the user's context through the command center's
//                               broadcast, or with "direct" as "UserContextData"
//   search TEXT...              the UI applet's search for the rest of the line
//   learn-more                  the UI applet's learn-more action
//   ui ACTION                   another action of the UI applet
//   ui-log TEXT...              the UI applet's log text, the rest of the line
//   finalize [TEXT...]          finalize
//   expect ...                  an expectation on the step before it (the rows of
//                               ExpectationTable)
//
// Each command is a row of CommandTable, which reads the rest of its line; this reader
// splits the lines, reads the texts of several lines and ties each expectation to its
// step. Arguments follow SessionArguments' rule. Every mistake is reported as FILE:LINE:
// what is wrong.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Session.h"

namespace pellar::host {

class SessionReader {
public:
    // The session, or nothing with every mistake found in errors.
    static std::optional<Session> read(std::string_view text, const std::string &file,
                                       std::vector<std::string> &errors);
    static std::optional<Session> readFile(const std::filesystem::path &file, std::vector<std::string> &errors);
    // The session on standard input ("-" on the command line).
    static std::optional<Session> readStandardInput(std::vector<std::string> &errors);
};

}  // namespace pellar::host
