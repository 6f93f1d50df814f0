#pragma once

// The host side of the boundary fuzz target. It answers every request the applet sends
// from the answers the input scripted (by message name, each name's answers in turn),
// and checks on every call what a real host relies on; a broken promise aborts, which
// the fuzzer reports as a finding:
// - every record sent is a complete version-3 record with all ten texts present and
//   zero padding, and comes with a free slot that is present and empty;
// - every answer handed over with a free function is freed exactly once, after it was
//   read, and no other pointer reaches the free function; answers handed over without
//   one are never freed (they are new[] buffers, so a free() of one shows under ASan);
// - every log line has a known module, two empty texts and a format that the kit's
//   LogFormat renders with the three directives of the contract only (%s, %d, %x; not
//   even %%): any other one there means text from outside became the format. Each %s
//   argument is read to its end and is not null.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PellarAppBL/PellarAppBL.h"

namespace pellar::fuzz {

// Aborts with a line on stderr: the fuzzer's signal of a finding.
[[noreturn]] void fail(const char *what);
inline void check(bool condition, const char *what) {
    if (!condition) {
        fail(what);
    }
}
// The same with the texts involved, written in the input language's escapes.
void check(bool condition, const char *what, const std::u16string &first, const std::u16string &second = {});

enum class AnswerKind { freed, kept, null };

struct ScriptedAnswer {
    AnswerKind kind = AnswerKind::null;
    std::u16string text;
};

class FuzzHost {
public:
    FuzzHost();
    ~FuzzHost();
    FuzzHost(const FuzzHost &) = delete;
    FuzzHost &operator=(const FuzzHost &) = delete;

    // Answers for a message name ("*": every name without answers of its own).
    void script(const std::u16string &messageName, ScriptedAnswer answer);
    HostCallbacks &callbacks() { return table; }

    // Checks that every answer with a free function was freed; call at the end.
    void checkAllFreed() const;

private:
    static const char16_t *sendMessage(MessageRecord *record, FreeStringCallback *freeSlot);
    static void log(int level, const char16_t *module, const char16_t *component, const char16_t *text1,
                    const char16_t *text2, const char16_t *format, ...);
    static bool freeAnswer(const char16_t *text);

    const char16_t *answer(const MessageRecord &record, FreeStringCallback *freeSlot);
    const ScriptedAnswer *next(const std::u16string &messageName);

    static FuzzHost *current;
    HostCallbacks table{};
    std::map<std::u16string, std::vector<ScriptedAnswer>> answers;
    std::map<std::u16string, std::size_t> turns;
    std::map<const char16_t *, std::unique_ptr<char16_t[]>> liveAnswers;
    std::vector<std::unique_ptr<char16_t[]>> keptAnswers;
};

}  // namespace pellar::fuzz
