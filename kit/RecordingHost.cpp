#include "kit/RecordingHost.h"

#include <algorithm>
#include <new>

#include "kit/LogFormat.h"
#include "kit/TextFields.h"
#include "kit/Utf.h"

namespace pellar::kit {

RecordingHost *RecordingHost::current = nullptr;

namespace {

SentMessage copyRecord(const MessageRecord &record, const FreeStringCallback *freeSlot) {
    SentMessage copy;
    static_cast<OwnedRecord &>(copy) = OwnedRecord::fromRecord(record);
    copy.padding0 = record.padding0;
    copy.padding1 = record.padding1;
    copy.nullTexts = nullTextBits(record);
    copy.freeSlotReady = freeSlot != nullptr && *freeSlot == nullptr;
    return copy;
}

}  // namespace

RecordingHost::RecordingHost() : previous(current) {
    table.sendMessage = &RecordingHost::sendMessageCallback;
    table.log = &RecordingHost::logCallback;
    fallbackResponder = [](const SentMessage &) { return Answer::none(); };
    current = this;
}

RecordingHost::~RecordingHost() {
    if (current == this) {
        current = previous;
    }
}

void RecordingHost::answer(const std::u16string &receiver, const std::u16string &messageName, const Answer &fixed) {
    respond(receiver, messageName, [fixed](const SentMessage &) { return fixed; });
}

void RecordingHost::respond(const std::u16string &receiver, const std::u16string &messageName, Responder responder) {
    responders[{receiver, messageName}] = std::move(responder);
}

void RecordingHost::answerOthers(const Answer &fallback) {
    fallbackResponder = [fallback](const SentMessage &) { return fallback; };
}

void RecordingHost::clear() {
    sentMessages.clear();
    logLines.clear();
}

const Responder *RecordingHost::findResponder(const SentMessage &message) const {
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

const char16_t *RecordingHost::handle(MessageRecord *record, FreeStringCallback *freeSlot) {
    if (record == nullptr) {
        return nullptr;
    }
    // Copied and kept before the hooks run: they may call back into the applet, which
    // sends again and grows the list.
    const SentMessage message = copyRecord(*record, freeSlot);
    sentMessages.push_back(message);
    const std::size_t index = sentMessages.size() - 1;
    if (onSend) {
        onSend(message);
    }
    const Responder *responder = findResponder(message);
    Answer reply = responder != nullptr ? (*responder)(message) : fallbackResponder(message);
    if (replace) {
        reply = replace(index, message, std::move(reply));
    }
    return handOut(reply, freeSlot);
}

const char16_t *RecordingHost::handOut(const Answer &reply, FreeStringCallback *freeSlot) {
    if (!reply.text) {
        return nullptr;
    }
    auto buffer = std::make_unique<char16_t[]>(reply.text->size() + 1);
    std::copy(reply.text->begin(), reply.text->end(), buffer.get());
    const char16_t *text = buffer.get();
    if (reply.withFreeFunction && freeSlot != nullptr) {
        liveAnswers.emplace(text, std::move(buffer));
        *freeSlot = &RecordingHost::freeAnswerCallback;
    } else {
        keptAnswers.push_back(std::move(buffer));
    }
    return text;
}

bool RecordingHost::release(const char16_t *text) {
    const auto found = liveAnswers.find(text);
    if (found == liveAnswers.end()) {
        ++unknownFreeCount;
        return false;
    }
    // Scribbled over before release: an applet that reads the answer after freeing it
    // sees garbage even where no sanitizer watches.
    for (std::size_t at = 0; found->second[at] != u'\0'; ++at) {
        found->second[at] = u'#';
    }
    liveAnswers.erase(found);
    ++freeCallCount;
    return true;
}

std::optional<LogLine> RecordingHost::keep(int level, const char16_t *module, const char16_t *component,
                                           const char16_t *text1, const char16_t *text2, const char16_t *format,
                                           std::va_list *args) noexcept {
    try {
        LogLine line;
        line.level = level;
        line.module = copyOf(module);
        line.component = copyOf(component);
        line.text1 = copyOf(text1);
        line.text2 = copyOf(text2);
        line.format = copyOf(format);
        if (format == nullptr) {
            // A null format takes no argument and is kept as an empty line.
            line.breaches.emplace_back(u"(null format)");
        } else {
            LogText rendered = LogFormat::render(format, args);
            line.text = std::move(rendered.text);
            line.trailingTexts = std::move(rendered.trailingTexts);
            line.breaches = std::move(rendered.breaches);
        }
        logLines.push_back(line);
        return line;
    } catch (const std::bad_alloc &) {
        try {
            LogLine lost;
            lost.level = level;
            lost.text = u"(out of memory)";
            logLines.push_back(std::move(lost));
        } catch (const std::bad_alloc &) {
            // Not even that: the line is lost.
        }
        return std::nullopt;
    }
}

const char16_t *RecordingHost::sendMessageCallback(MessageRecord *record, FreeStringCallback *freeSlot) {
    return current != nullptr ? current->handle(record, freeSlot) : nullptr;
}

void RecordingHost::logCallback(int level, const char16_t *module, const char16_t *component, const char16_t *text1,
                                const char16_t *text2, const char16_t *format, ...) {
    if (current == nullptr) {
        return;
    }
    RecordingHost &host = *current;
    std::va_list args;
    va_start(args, format);  // NOLINT(cppcoreguidelines-pro-bounds-array-to-pointer-decay): va_list is an array
    const std::optional<LogLine> line = host.keep(level, module, component, text1, text2, format, &args);
    va_end(args);  // NOLINT(cppcoreguidelines-pro-bounds-array-to-pointer-decay): va_list is an array
    if (!line) {
        return;
    }
    // A copy for the hooks: they may log again and grow the list.
    host.recorded(*line);
    if (host.onLog) {
        host.onLog(*line);
    }
}

bool RecordingHost::freeAnswerCallback(const char16_t *text) { return current != nullptr && current->release(text); }

}  // namespace pellar::kit
