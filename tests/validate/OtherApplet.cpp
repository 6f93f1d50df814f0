// A plug-in of the same container contract that is not this applet: written from the
// public header alone, it greets its host at initialize, answers every message with
// "Done" (allocated; "Empty", static, when it has no payload) after sending an echo of it, and logs what it does. It
// keeps every promise of the contract, so `pellview-host validate --profile contract` passes it; the applet's own
// checks (its exchanges, its schemas) fail it, as they should.

#include <cstdlib>
#include <new>
#include <string>

#include "PellarAppBL/PellarAppBL.h"

namespace {

HostCallbacks host{};
bool started = false;
std::u16string lastAnswer;  // the text of the host's last answer, echoed in the next send
std::u16string keptAnswer;  // the answer of a call with a null free slot

bool PELLARAPPBL_CALL freeAnswer(const char16_t *text) {
    std::free(const_cast<char16_t *>(text));
    return true;
}

// The text as XML can carry it: markup escaped, characters XML 1.0 cannot hold left out.
std::u16string escaped(const std::u16string &text) {
    std::u16string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t c = text[at];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF) {
            out += c;
            out += text[++at];
        } else if (high || low || c == 0xFFFE || c == 0xFFFF || (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')) {
            continue;
        } else if (c == u'&') {
            out += u"&amp;";
        } else if (c == u'<') {
            out += u"&lt;";
        } else if (c == u'>') {
            out += u"&gt;";
        } else {
            out += c;
        }
    }
    return out;
}

void send(const char16_t *name, const std::u16string &payload) {
    if (host.sendMessage == nullptr) {
        return;
    }
    MessageRecord record{};
    record.version = PELLARAPPBL_RECORD_VERSION;
    record.receiverKind = u"Container";
    record.receiverAppletID = u"OtherContainer";
    record.receiverAppletVersion = u"1.0";
    record.receiverAppletInstanceID = u"";
    record.senderAppletID = u"OtherApplet";
    record.senderAppletVersion = u"1.0";
    record.senderAppletInstanceID = u"OtherApplet-1";
    record.messageName = name;
    record.payload = payload.c_str();
    record.hostFlag1 = 1;
    record.extensionText = u"";
    FreeStringCallback freeSlot = nullptr;
    const char16_t *answer = host.sendMessage(&record, &freeSlot);
    lastAnswer = answer != nullptr ? answer : u"";
    if (answer != nullptr && freeSlot != nullptr) {
        freeSlot(answer);
    }
}

void log(int level, const char16_t *format, const char16_t *text) {
    if (host.log != nullptr) {
        host.log(level, u"OtherApplet", u"Messages", u"", u"", format, text);
    }
}

bool valid(const MessageRecord *record) {
    return record != nullptr && record->receiverKind != nullptr && record->receiverAppletID != nullptr &&
           record->receiverAppletVersion != nullptr && record->receiverAppletInstanceID != nullptr &&
           record->senderAppletID != nullptr && record->senderAppletVersion != nullptr &&
           record->senderAppletInstanceID != nullptr && record->messageName != nullptr && record->payload != nullptr;
}

const char16_t *answered(const std::u16string &text, FreeStringCallback *freeSlot) {
    if (freeSlot == nullptr) {
        keptAnswer = text;
        return keptAnswer.c_str();
    }
    auto *copy = static_cast<char16_t *>(std::malloc((text.size() + 1) * sizeof(char16_t)));
    if (copy == nullptr) {
        throw std::bad_alloc();
    }
    text.copy(copy, text.size());
    copy[text.size()] = u'\0';
    *freeSlot = &freeAnswer;
    return copy;
}

const char16_t *handle(const MessageRecord *record, FreeStringCallback *freeSlot) {
    const std::u16string name = record->messageName;
    send(u"Echo", u"<echo><name>" + escaped(name) + u"</name><last>" + escaped(lastAnswer) + u"</last></echo>");
    log(PELLARAPPBL_LOG_DETAILS, u"handled %s", name.c_str());
    if (*record->payload == u'\0') {
        if (freeSlot != nullptr) {
            *freeSlot = nullptr;
        }
        return u"Empty";  // static: a message without payload gets the same answer every time
    }
    return answered(u"Done", freeSlot);
}

}  // namespace

extern "C" {

PELLARAPPBL_API int PELLARAPPBL_CALL initialize(const char16_t *launchText, const HostCallbacks *callbacks) {
    if (launchText == nullptr || callbacks == nullptr) {
        return 0;
    }
    host = *callbacks;
    started = true;
    try {
        log(PELLARAPPBL_LOG_PROGRESS, u"started: %s", launchText);
        send(u"Hello", u"<hello/>");
    } catch (const std::bad_alloc &) {
        log(PELLARAPPBL_LOG_FAULT, u"initialize failed: out of memory", nullptr);
    }
    return 0;
}

PELLARAPPBL_API const char16_t *PELLARAPPBL_CALL processMessage(const MessageRecord *record,
                                                                FreeStringCallback *freeSlot) {
    if (freeSlot != nullptr) {
        *freeSlot = nullptr;
    }
    if (!valid(record)) {
        return u"InvalidArguments";
    }
    if (!started) {
        return u"";
    }
    try {
        return handle(record, freeSlot);
    } catch (const std::bad_alloc &) {
        if (freeSlot != nullptr) {
            *freeSlot = nullptr;
        }
        log(PELLARAPPBL_LOG_FAULT, u"processMessage failed: out of memory", nullptr);
        return u"";
    }
}

PELLARAPPBL_API int PELLARAPPBL_CALL finalize(const char16_t *text) { return text != nullptr ? 1 : 0; }
}
