#pragma once

// Where a check's child was when it crashed or hung: before each call into the library
// the child tells the parent what it calls, with the input (the record's fields, the
// payload), and that it came back after. The parent reads the last call from the
// child's text when no result came.

#include <PellarAppBL/PellarAppBL.h>
#include <string>

namespace pellar::validate {

class CallTrail {
public:
    // Told before and after one call; nothing outside a check's child.
    static void entering(const std::string &call);
    static void left();

    // The input of processMessage as a person reads it: a null record, or the message's
    // name, the record's version, its null fields and the payload's size and start.
    static std::string describe(const MessageRecord *record);

    // Where the child's text says it stopped: " in CALL" when the last call never came
    // back, " after CALL came back" when it did, " before its first call into the
    // library" when there was none.
    static std::string whereStopped(const std::string &childText);
};

}  // namespace pellar::validate
