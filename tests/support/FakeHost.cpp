/*
 * Copies out of the host's recorded messages and lines those that match a name or a level, keeping
 * their order, and fails the running test for each breach a log line carries.
 */
#include "FakeHost.h"

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

#include "kit/Utf.h"

namespace pellar::test {

std::vector<SentMessage> FakeHost::sentNamed(const std::u16string &messageName) const {
    std::vector<SentMessage> named;
    std::copy_if(sent().begin(), sent().end(), std::back_inserter(named),
                 [&](const SentMessage &message) { return message.messageName == messageName; });
    return named;
}

std::vector<LogLine> FakeHost::logsAt(int level) const {
    std::vector<LogLine> lines;
    std::copy_if(logs().begin(), logs().end(), std::back_inserter(lines),
                 [&](const LogLine &line) { return line.level == level; });
    return lines;
}

void FakeHost::recorded(const LogLine &line) {
    for (const auto &breach : line.breaches) {
        // ADD_FAILURE is non-fatal, so the loop goes on: a line with two breaches gives two
        // failures, and the test itself continues.
        ADD_FAILURE() << "the library logged the directive " << kit::toUtf8(breach) << " (format \""
                      << kit::toUtf8(line.format) << "\"): it uses %s, %d and %x only";
    }
}

}  // namespace pellar::test
