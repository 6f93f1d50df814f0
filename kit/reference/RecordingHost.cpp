/*
 * Plays the host's side of the applet interface: it records what the applet sends and logs, and
 * answers from registered responders. The callbacks in the table are static and carry no object,
 * so they reach the live host through the shared pointer current, which construction sets and
 * destruction puts back. A sent message is copied, kept, shown to onSend and then matched to a
 * responder. The answer stays owned by the host in liveAnswers until the applet returns it through
 * the free callback. Log calls are formatted from their variable arguments and kept in the same
 * way.
 */
#include "kit/reference/RecordingHost.h"

#include <algorithm>

#include "kit/TextFields.h"
#include "kit/Utf.h"

namespace pellar::reference {

RecordingHost *RecordingHost::current = nullptr;

namespace {

// The texts the dispatch warning passes behind its "MethodNotFound" format.
constexpr int methodNotFoundTrailingTexts = 2;

// Digits come out lowest first and are appended in reverse: 26 gives "a", then "1", and so "1a".
// The do loop runs once even for 0, which gives "0".
void appendHex(std::u16string &out, unsigned value) {
    std::u16string digits;
    do {
        digits.push_back(u"0123456789abcdef"[value % 16]);
        value /= 16;
    } while (value != 0);
    out.append(digits.rbegin(), digits.rend());
}

void appendDecimal(std::u16string &out, int value) {
    // Widened first so that the most negative int has a magnitude.
    long long wide = value;
    if (wide < 0) {
        out.push_back(u'-');
        wide = -wide;
    }
    std::u16string digits;
    do {
        digits.push_back(static_cast<char16_t>(u'0' + wide % 10));
        wide /= 10;
    } while (wide != 0);
    out.append(digits.rbegin(), digits.rend());
}

}  // namespace

// Hosts nest: the newest one takes the calls, and the one before it is remembered for the
// destructor.
RecordingHost::RecordingHost() : previous(current) {
    table.sendMessage = &RecordingHost::sendMessageCallback;
    table.log = &RecordingHost::logCallback;
    current = this;
}

RecordingHost::~RecordingHost() {
    if (current == this) {
        current = previous;
    }
}

void RecordingHost::answer(const std::u16string &receiver, const std::u16string &messageName, PeerAnswer fixed) {
    respond(receiver, messageName, [fixed](const SentMessage &) { return fixed; });
}

void RecordingHost::respond(const std::u16string &receiver, const std::u16string &messageName, Responder responder) {
    // Registering the same receiver and name again replaces the earlier responder.
    responders[{receiver, messageName}] = std::move(responder);
}

// Forgets the recorded traffic only; responders, answers still held by the applet and the free
// counts stay.
void RecordingHost::clear() {
    sentMessages.clear();
    logLines.clear();
}

// The first match wins, from specific to general: applet ID with the exact name, applet ID with
// "*", then receiver kind with the exact name and kind with "*". So a "*" registered for an applet
// ID beats an exact name registered for its kind.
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
    // Assigns the base part only; the fields that SentMessage adds are filled in below.
    static_cast<kit::OwnedRecord &>(message) = kit::OwnedRecord::fromRecord(*record);
    message.nullTexts = kit::nullTextBits(*record);
    // True only if the applet passed a slot and had set it to null before the call.
    message.freeSlotReady = freeSlot != nullptr && *freeSlot == nullptr;
    // Kept before the responder runs: it may call back into the applet, which sends again.
    sentMessages.push_back(message);
    if (onSend) {
        // Gets the local copy, not the element in sentMessages: a nested send may grow that vector
        // and move its elements.
        onSend(message);
    }
    const Responder *responder = findResponder(message);
    return handOut(responder != nullptr ? (*responder)(message) : std::nullopt, freeSlot);
}

const char16_t *RecordingHost::handOut(const PeerAnswer &reply, FreeStringCallback *freeSlot) {
    // Without a slot the applet could not learn how to free the text, so it gets none. An empty
    // but present reply is still handed out, as a buffer of one terminator.
    if (!reply || freeSlot == nullptr) {
        return nullptr;
    }
    // make_unique zeroes the array, so the extra element is already the terminator.
    auto buffer = std::make_unique<char16_t[]>(reply->size() + 1);
    std::copy(reply->begin(), reply->end(), buffer.get());
    // Taken before the move below; moving the unique_ptr leaves the characters at the same
    // address, which is also the key that release looks up.
    const char16_t *text = buffer.get();
    liveAnswers.emplace(text, std::move(buffer));
    *freeSlot = &RecordingHost::freeAnswerCallback;
    return text;
}

bool RecordingHost::release(const char16_t *text) {
    // Null, a foreign pointer or a text already released has no entry and is counted as unknown,
    // not freed.
    const auto found = liveAnswers.find(text);
    if (found == liveAnswers.end()) {
        ++unknownFreeCount;
        return false;
    }
    // Overwrites the text up to its terminator before erase gives the memory back.
    for (std::size_t at = 0; found->second[at] != u'\0'; ++at) {
        found->second[at] = u'#';
    }
    liveAnswers.erase(found);
    ++freeCallCount;
    return true;
}

// Takes the argument list by pointer, so that the arguments consumed here stay consumed for the
// caller, which may read further ones. Handles %s, %d, %x and %%; for example "%s=%x" with "a" and
// 255 gives "a=ff".
std::u16string RecordingHost::formatText(const char16_t *format, std::va_list *args) {
    std::u16string out;
    if (format == nullptr) {
        return out;
    }
    for (const char16_t *at = format; *at != u'\0'; ++at) {
        if (*at != u'%') {
            out.push_back(*at);
            continue;
        }
        const char16_t conversion = at[1];
        if (conversion == u's') {
            const auto *text = va_arg(*args, const char16_t *);
            out += text == nullptr ? std::u16string(u"(null)") : std::u16string(text);
        } else if (conversion == u'd') {
            appendDecimal(out, va_arg(*args, int));
        } else if (conversion == u'x') {
            appendHex(out, va_arg(*args, unsigned));
        } else if (conversion == u'%') {
            out.push_back(u'%');
        } else {
            // No argument is consumed here. A lone % at the end also lands here, and the loop then
            // stops at the terminator.
            out.push_back(u'%');
            continue;  // copied as written; the next character is taken as plain text
        }
        // Skips the conversion letter; the loop's own step has only the % left to pass.
        ++at;
    }
    return out;
}

void RecordingHost::recordLog(LogLine line, const char16_t *format, std::va_list *args) {
    line.format = kit::copyOf(format);
    line.text = formatText(format, args);
    // This format has no conversions, so formatText has consumed nothing and the next arguments
    // are the trailing texts.
    if (line.format == u"MethodNotFound") {
        for (int i = 0; i < methodNotFoundTrailingTexts; ++i) {
            line.trailingTexts.push_back(kit::copyOf(va_arg(*args, const char16_t *)));
        }
    }
    logLines.push_back(line);
    if (onLog) {
        onLog(line);
    }
}

const char16_t *RecordingHost::sendMessageCallback(MessageRecord *record, FreeStringCallback *freeSlot) {
    return current != nullptr ? current->handle(record, freeSlot) : nullptr;
}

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
    va_start(args, format);
    try {
        current->recordLog(std::move(line), format, &args);
    } catch (...) {
        // Nothing unwinds into the applet: a line this host cannot keep is lost.
    }
    // Reached after a failure in recordLog too, since the catch above lets nothing through.
    va_end(args);
}

bool RecordingHost::freeAnswerCallback(const char16_t *text) { return current != nullptr && current->release(text); }

}  // namespace pellar::reference
