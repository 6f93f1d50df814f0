#include "FakeHost.h"

#include <algorithm>
#include <new>

#include <gtest/gtest.h>

#include "kit/LogFormat.h"
#include "kit/TextFields.h"
#include "kit/Utf.h"

namespace pellar::test {

FakeHost *FakeHost::current = nullptr;

namespace {

SentMessage copyRecord(const MessageRecord &record, const FreeStringCallback *freeSlot) {
    SentMessage copy;
    static_cast<kit::OwnedRecord &>(copy) = kit::OwnedRecord::fromRecord(record);
    copy.padding0 = record.padding0;
    copy.padding1 = record.padding1;
    copy.nullTexts = kit::nullTextBits(record);
    copy.freeSlotReady = freeSlot != nullptr && *freeSlot == nullptr;
    return copy;
}

}  // namespace

FakeHost::FakeHost() : previous(current) {
    table.sendMessage = &FakeHost::sendMessageCallback;
    table.log = &FakeHost::logCallback;
    fallbackResponder = [](const SentMessage &) { return Answer::none(); };
    current = this;
}

FakeHost::~FakeHost() {
    if (current == this) {
        current = previous;
    }
}

void FakeHost::answer(const std::u16string &receiver, const std::u16string &messageName, Answer fixed) {
    respond(receiver, messageName, [fixed](const SentMessage &) { return fixed; });
}

void FakeHost::respond(const std::u16string &receiver, const std::u16string &messageName, Responder responder) {
    responders[{receiver, messageName}] = std::move(responder);
}

void FakeHost::answerOthers(Answer fallback) {
    fallbackResponder = [fallback](const SentMessage &) { return fallback; };
}

std::vector<SentMessage> FakeHost::sentNamed(const std::u16string &messageName) const {
    std::vector<SentMessage> named;
    std::copy_if(sentMessages.begin(), sentMessages.end(), std::back_inserter(named),
                 [&](const SentMessage &message) { return message.messageName == messageName; });
    return named;
}

std::vector<LogLine> FakeHost::logsAt(int level) const {
    std::vector<LogLine> lines;
    std::copy_if(logLines.begin(), logLines.end(), std::back_inserter(lines),
                 [&](const LogLine &line) { return line.level == level; });
    return lines;
}

void FakeHost::clear() {
    sentMessages.clear();
    logLines.clear();
}

const Responder *FakeHost::findResponder(const SentMessage &message) const {
    for (const std::u16string *receiver : {&message.receiverAppletID, &message.receiverKind}) {
        for (const std::u16string &name : {message.messageName, std::u16string(u"*")}) {
            const auto found = responders.find({*receiver, name});
            if (found != responders.end()) {
                return &found->second;
            }
        }
    }
    return nullptr;
}

const char16_t *FakeHost::handle(MessageRecord *record, FreeStringCallback *freeSlot) {
    if (record == nullptr) {
        return nullptr;
    }
    // Copied before the responder runs: it may call back into the library, which sends
    // again and grows the list.
    const SentMessage message = copyRecord(*record, freeSlot);
    sentMessages.push_back(message);
    const Responder *responder = findResponder(message);
    const Answer reply = responder != nullptr ? (*responder)(message) : fallbackResponder(message);
    return handOut(reply, freeSlot);
}

const char16_t *FakeHost::handOut(const Answer &reply, FreeStringCallback *freeSlot) {
    if (!reply.text) {
        return nullptr;
    }
    auto buffer = std::make_unique<char16_t[]>(reply.text->size() + 1);
    std::copy(reply.text->begin(), reply.text->end(), buffer.get());
    const char16_t *text = buffer.get();
    if (reply.withFreeFunction && freeSlot != nullptr) {
        liveAnswers.emplace(text, std::move(buffer));
        *freeSlot = &FakeHost::freeAnswerCallback;
    } else {
        keptAnswers.push_back(std::move(buffer));
    }
    return text;
}

bool FakeHost::release(const char16_t *text) {
    const auto found = liveAnswers.find(text);
    if (found == liveAnswers.end()) {
        ++unknownFreeCount;
        return false;
    }
    // Scribbled over before release: a library that reads the answer after freeing it
    // sees garbage even where the sanitizer does not watch.
    std::size_t length = 0;
    while (found->second[length] != u'\0') {
        found->second[length++] = u'#';
    }
    liveAnswers.erase(found);
    ++freeCallCount;
    return true;
}

void FakeHost::recordLog(LogLine line, const char16_t *format, std::va_list *args) {
    kit::LogText rendered = kit::LogFormat::render(format, args);
    line.format = kit::copyOf(format);
    line.text = std::move(rendered.text);
    line.trailingTexts = std::move(rendered.trailingTexts);
    for (const auto &breach : rendered.breaches) {
        ADD_FAILURE() << "the library logged the directive " << kit::toUtf8(breach) << " (format \""
                      << kit::toUtf8(line.format) << "\"): it uses %s, %d and %x only";
    }
    logLines.push_back(line);
    if (onLog) {
        onLog(line);  // a copy: the hook may log again and grow the list
    }
}

const char16_t *FakeHost::sendMessageCallback(MessageRecord *record, FreeStringCallback *freeSlot) {
    return current != nullptr ? current->handle(record, freeSlot) : nullptr;
}

void FakeHost::logCallback(int level, const char16_t *module, const char16_t *component, const char16_t *text1,
                           const char16_t *text2, const char16_t *format, ...) {
    if (current == nullptr) {
        return;
    }
    LogLine line;
    line.level = level;
    line.module = kit::copyOf(module);
    line.component = kit::copyOf(component);
    line.text1 = kit::copyOf(text1);
    line.text2 = kit::copyOf(text2);
    std::va_list args;
    va_start(args, format);
    try {
        current->recordLog(std::move(line), format, &args);
#ifdef _WIN32
    } catch (const std::bad_alloc &) {
        // No C++ exception unwinds through the module on Windows: a line that this
        // host has no memory for is kept without its text.
        va_end(args);
        LogLine lost;
        lost.level = level;
        lost.module = kit::copyOf(module);
        lost.format = kit::copyOf(format);
        lost.text = u"(out of memory)";
        current->logLines.push_back(std::move(lost));
        return;
#endif
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

bool FakeHost::freeAnswerCallback(const char16_t *text) { return current != nullptr && current->release(text); }

}  // namespace pellar::test
