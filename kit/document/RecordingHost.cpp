/*
 * Implements the callbacks that the applet calls and keeps what passes through them. The static
 * callbacks forward to the current host: handle copies a record, finds a responder and lets
 * handOut create the answer buffer, which release later takes back. Log calls are rendered and
 * stored by recordLog. Scripts, recordings and live answers are separate, so clearing the
 * recordings leaves outstanding buffers valid.
 */
#include "kit/document/RecordingHost.h"

#include <algorithm>

#include "kit/LogFormat.h"
#include "kit/TextFields.h"
#include "kit/Utf.h"

namespace pellar::document {

RecordingHost *RecordingHost::current = nullptr;

// previous is taken before current changes, which chains nested hosts.
RecordingHost::RecordingHost() : previous(current) {
    table.sendMessage = &RecordingHost::sendMessageCallback;
    table.log = &RecordingHost::logCallback;
    current = this;
}

// previous is restored as it is, so nested hosts must be destroyed in reverse order of their
// creation.
RecordingHost::~RecordingHost() {
    if (current == this) {
        current = previous;
    }
}

void RecordingHost::answer(const std::u16string &receiver, const std::u16string &messageName, const PeerAnswer &fixed) {
    respond(receiver, messageName, [fixed](const SentMessage &) { return fixed; });
}

void RecordingHost::respond(const std::u16string &receiver, const std::u16string &messageName, Responder responder) {
    responders[{receiver, messageName}] = std::move(responder);
}

void RecordingHost::clear() {
    sentMessages.clear();
    logLines.clear();
}

// The receiver weighs more than the name: a "*" script for the applet ID wins over an exact name
// for the receiver kind.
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
    SentMessage message;
    // Assigns only the base part, which leaves the fields that SentMessage adds to be set below.
    static_cast<kit::OwnedRecord &>(message) = kit::OwnedRecord::fromRecord(*record);
    message.nullTexts = kit::nullTextBits(*record);
    // Must be read before handOut, which writes the slot.
    message.freeSlotReady = freeSlot != nullptr && *freeSlot == nullptr;
    // Kept before the responder runs: it may call back into the applet, which sends again.
    sentMessages.push_back(message);
    // The local copy is passed on instead of the stored one, because a nested send can grow the
    // vector and move its elements.
    if (onSend) {
        onSend(message);
    }
    const Responder *responder = findResponder(message);
    return handOut(responder != nullptr ? (*responder)(message) : std::nullopt, freeSlot);
}

// Without a slot there is no way to hand over the free function, so no text is given out either.
// An empty reply still gets a buffer, unlike a null one.
const char16_t *RecordingHost::handOut(const PeerAnswer &reply, FreeStringCallback *freeSlot) {
    if (!reply || freeSlot == nullptr) {
        return nullptr;
    }
    // make_unique fills the array with zeros, so the extra element is the terminator.
    auto buffer = std::make_unique<char16_t[]>(reply->size() + 1);
    std::copy(reply->begin(), reply->end(), buffer.get());
    // Taken before the buffer moves into the map, where this address is also the key that release
    // looks up.
    const char16_t *text = buffer.get();
    liveAnswers.emplace(text, std::move(buffer));
    *freeSlot = &RecordingHost::freeAnswerCallback;
    return text;
}

// A null pointer, a foreign one or a second free of the same answer is not found here and is
// counted as unknown.
bool RecordingHost::release(const char16_t *text) {
    const auto found = liveAnswers.find(text);
    if (found == liveAnswers.end()) {
        ++unknownFreeCount;
        return false;
    }
    for (std::size_t at = 0; found->second[at] != u'\0'; ++at) {
        found->second[at] = u'#';
    }
    liveAnswers.erase(found);
    ++freeCallCount;
    return true;
}

void RecordingHost::recordLog(LogLine line, const char16_t *format, std::va_list *args) {
    line.format = kit::copyOf(format);
    // A null format takes no argument and is kept as an empty line.
    if (format != nullptr) {
        kit::LogText rendered = kit::LogFormat::render(format, args);
        line.text = std::move(rendered.text);
        line.trailingTexts = std::move(rendered.trailingTexts);
    }
    logLines.push_back(line);
    // The line is stored first, so the listener already finds it in logs().
    if (onLog) {
        onLog(line);
    }
}

const char16_t *RecordingHost::sendMessageCallback(MessageRecord *record, FreeStringCallback *freeSlot) {
    return current != nullptr ? current->handle(record, freeSlot) : nullptr;
}

// The two unnamed texts are not recorded.
void RecordingHost::logCallback(int level, const char16_t *module, const char16_t *component,
                                const char16_t * /*text1*/, const char16_t * /*text2*/, const char16_t *format, ...) {
    if (current == nullptr) {
        return;
    }
    LogLine line;
    line.level = level;
    line.module = kit::copyOf(module);
    line.component = kit::copyOf(component);
    std::va_list args;
    va_start(args, format);  // NOLINT(cppcoreguidelines-pro-bounds-array-to-pointer-decay): va_list is an array
    try {
        current->recordLog(std::move(line), format, &args);
    } catch (...) {
        // Nothing unwinds into the applet: a line this host cannot keep is lost.
    }
    // Reached after an exception as well, because the catch above ends it; va_start needs its
    // va_end on both paths.
    va_end(args);  // NOLINT(cppcoreguidelines-pro-bounds-array-to-pointer-decay): va_list is an array
}

// Returns false when no host is live or the text is not one of its live answers.
bool RecordingHost::freeAnswerCallback(const char16_t *text) { return current != nullptr && current->release(text); }

}  // namespace pellar::document
