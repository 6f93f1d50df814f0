#pragma once

// FakeHost: the kit's recording host (kit/RecordingHost.h: what it records, how it
// answers, how answers are freed) with what only the tests add: a test fails when the
// library logs a directive outside the three it uses, and the recorded messages and lines
// can be picked by name and level.
//
//   pellar::test::FakeHost host;                       // becomes the current host
//   host.answer(u"HXContainer_BL", u"getIDVClientID", Answer::of(u"client-7"));
//   initialize(launchText, &host.callbacks());         // or ProcessMessageManager::launch
//   EXPECT_EQ(host.sentNamed(u"getIDVClientID").size(), 1u);
//   EXPECT_EQ(host.freeCalls(), 1);                    // the library freed our answer once
//
// A responder or onLog may throw to play a failing host: the exception reaches the
// library, which must not let it out.

#include <string>
#include <vector>

#include "kit/RecordingHost.h"

namespace pellar::test {

using kit::Answer;
using kit::LogLine;
using kit::Responder;
using kit::SentMessage;

class FakeHost : public kit::RecordingHost {
public:
    std::vector<SentMessage> sentNamed(const std::u16string &messageName) const;
    std::vector<LogLine> logsAt(int level) const;

protected:
    void recorded(const LogLine &line) override;
};

}  // namespace pellar::test
