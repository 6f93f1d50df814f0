#pragma once

#include <cstdint>
#include <string>

#include "PellarAppBL/PellarAppBL.h"

namespace pellar::bench {

// The in-process host of the benchmarks: its peers answer at once, from texts made
// before the clock runs, and it keeps nothing of what the applet sends or logs, so that
// what a benchmark measures is the applet's own work. Answers are static for the
// exchange (the free slot stays null): the host copies nothing and frees nothing.
//
// The C callbacks reach the host through a static pointer: the newest live BenchHost.
class BenchHost {
public:
    BenchHost();
    ~BenchHost();
    BenchHost(const BenchHost &) = delete;
    BenchHost &operator=(const BenchHost &) = delete;

    HostCallbacks &callbacks() { return table; }

    // What the peers answer. The container's code for a sign-on jump: "0" opens, "66"
    // means no network. The preferences extension's answer names the configuration file
    // ("<output>path</output>"); empty means there is none.
    std::u16string jumpAnswer = u"0";
    std::u16string configPathAnswer;

private:
    static const char16_t *sendMessage(MessageRecord *record, FreeStringCallback *freeSlot);
    static void log(int level, const char16_t *module, const char16_t *component, const char16_t *text1,
                    const char16_t *text2, const char16_t *format, ...);
    const char16_t *answerFor(const char16_t *messageName) const;

    static BenchHost *current;
    BenchHost *previous = nullptr;
    HostCallbacks table{};
};

}  // namespace pellar::bench
