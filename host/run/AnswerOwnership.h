// Who owns each answer the host hands to the applet's sendMessage. An allocated answer
// is the host's until the applet hands it back to the free function, which proves that
// it does so exactly once and by the end of the step; a static scripted answer comes
// without a free function and stays the host's until the session ends.
#pragma once

#include <PellarAppBL/PellarAppBL.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/Session.h"
#include "trace/Trace.h"

namespace pellar::host {

class AnswerOwnership {
public:
    // freeFunction: what the applet calls to hand an allocated answer back.
    AnswerOwnership(Trace &sink, FreeStringCallback freeWith) : trace(sink), freeFunction(freeWith) {}

    // The text to return from sendMessage; rule is the scripted answer, if any.
    const char16_t *handOver(const std::u16string &answer, const AnswerRule *rule, FreeStringCallback *freeSlot);
    // A null answer: nothing to free.
    static const char16_t *handOverNull(FreeStringCallback *freeSlot);
    // The free function's work: false (and a fault) for a text not outstanding.
    bool release(const char16_t *text);
    // At the end of a step: every allocated answer must be back.
    void checkAllReleased();

private:
    Trace &trace;
    FreeStringCallback freeFunction;
    std::map<const char16_t *, std::unique_ptr<char16_t[]>> outstanding;
    std::vector<std::unique_ptr<char16_t[]>> kept;
    // Static scripted answers by the line that scripted them: valid until the session ends.
    std::map<std::string, std::u16string> staticAnswers;
};

}  // namespace pellar::host
