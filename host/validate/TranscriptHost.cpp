/*
 * Writes down what the library sends and logs as lines of text, which take() hands over and
 * clears. The library calls plain functions with no pointer to a host, so the static callbacks
 * find theirs through current, which the constructor sets. Sends pass on to the recording host,
 * whose onSend hook writes the line; log lines are rendered and written here.
 */
#include "validate/TranscriptHost.h"

#include <cstdarg>

#include "kit/LogFormat.h"
#include "kit/TextFields.h"
#include "kit/Utf.h"
#include "validate/HeapFailure.h"

namespace pellar::validate {

namespace {

// Every text of the record and its flags.
std::string sentLine(const kit::SentMessage &message) {
    std::string line = "sent";
    for (const kit::TextField &field : kit::textFields) {
        line += " [" + kit::toUtf8(message.*field.inOwned) + "]";
    }
    for (const std::uint8_t flag : {message.async, message.hostFlag1, message.hostFlag2, message.hostFlag3,
                                    message.hostFlag4, message.hostFlag5}) {
        line += " " + std::to_string(flag);
    }
    return line + " v" + std::to_string(message.version) + " nulls " + std::to_string(message.nullTexts);
}

}  // namespace

TranscriptHost *TranscriptHost::current = nullptr;

TranscriptHost::TranscriptHost() {
    table.sendMessage = &TranscriptHost::sendCallback;
    table.log = &TranscriptHost::logCallback;
    recording.onSend = [this](const kit::SentMessage &message) { record(sentLine(message)); };
    // The newest host takes over the callbacks from an earlier one.
    current = this;
}

TranscriptHost::~TranscriptHost() {
    // If a later host has taken over, this one must leave it in place; clearing current would cut
    // that host off.
    if (current == this) {
        current = nullptr;
    }
}

void TranscriptHost::record(const std::string &line) { lines.append(line).append("\n"); }

std::string TranscriptHost::take() {
    // The swap leaves lines empty, so the next take() holds only what came after this one.
    std::string taken;
    taken.swap(lines);
    return taken;
}

const char16_t *TranscriptHost::sendCallback(MessageRecord *record, FreeStringCallback *freeSlot) {
    const HeapFailure::HostCode host;
    if (current == nullptr) {
        return nullptr;
    }
    try {
        return current->recording.callbacks().sendMessage(record, freeSlot);
    } catch (...) {
        // Nothing unwinds into the library: a send this host cannot keep is answered null.
        return nullptr;
    }
}

void TranscriptHost::logCallback(int level, const char16_t *module, const char16_t *component,
                                 const char16_t * /*text1*/, const char16_t * /*text2*/, const char16_t *format, ...) {
    const HeapFailure::HostCode host;
    if (current == nullptr) {
        return;
    }
    std::va_list args;
    va_start(args, format);  // NOLINT(cppcoreguidelines-pro-bounds-array-to-pointer-decay): va_list is an array
    try {
        // Module "a" with component "b" gives "a/b"; without a component it is "a" alone, with no
        // slash.
        const std::u16string source =
            kit::copyOf(module) + (kit::lengthOf(component) != 0 ? u"/" + kit::copyOf(component) : u"");
        const std::u16string text = format != nullptr ? kit::LogFormat::render(format, &args).readable : u"";
        current->record("log " + std::to_string(level) + " " + kit::toUtf8(source) + ": " + kit::toUtf8(text));
    } catch (...) {
        // Nothing unwinds into the library: a line this host cannot keep is lost.
    }
    // Placed after the try block so that it runs on both paths: the handler swallows the
    // exception, and va_start must be matched before the function returns.
    va_end(args);  // NOLINT(cppcoreguidelines-pro-bounds-array-to-pointer-decay): va_list is an array
}

}  // namespace pellar::validate
