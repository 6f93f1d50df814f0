/*
 * Plays the host's side of the applet's callbacks and keeps a text record of what passes through
 * them. sendMessage logs a message, looks up its answer by name and returns a heap copy along with
 * the function that frees it; logLine renders a log call into the same record. The setters change
 * the answers that vary between runs, and takeTranscript hands over the text gathered so far and
 * starts afresh.
 */
#include "SweepHost.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>

#include "AllocationHooks.h"

namespace pellar::alloc {

namespace {

std::string lines;
std::string configPath;
int jumpCode = 0;
std::u16string clientID = u"X1";

// Widens byte by byte without decoding UTF-8, so it suits ASCII text.
std::u16string widened(const std::string &text) { return {text.begin(), text.end()}; }

// The peers' answers, by message name.
std::u16string answerTo(const std::u16string &name) {
    static const std::map<std::u16string, std::u16string> answers = {
        {u"GetLocaleForApplet", u"en_US"},
        {u"OpenIDVJumpURL", u"0"},
        {u"zhdc.analytics.ets.sendEvent", u"ok"},
        {u"ShowAlert", u"true"},
        {u"ShowProxyDialog", u"true"},
        {u"LocalizeData", u"<localizedData><data>Text</data></localizedData>"},
        {u"GetAppletRelation",
         u"<relation><relative_name>Pellview_UI</relative_name><relative_version>1.0</relative_version></relation>"},
    };
    // These three names are settled before the table lookup because their answers depend on values
    // the setters can change, while the table is built once.
    if (name == u"getIDVClientID") {
        return clientID;
    }
    if (name == u"OpenIDVJumpURL") {
        return widened(std::to_string(jumpCode));
    }
    if (name == u"GetLocalConfigXmlPath") {
        return u"<prefs><output>" + widened(configPath) + u"</output></prefs>";
    }
    // An unlisted name gives an empty text, which sendMessage turns into a null answer.
    const auto found = answers.find(name);
    return found != answers.end() ? found->second : std::u16string();
}

// Counterpart of the new[] in sendMessage, so the two must change together.
bool PELLARAPPBL_CALL freeAnswer(const char16_t *text) {
    const HostScope host;
    delete[] text;
    return true;
}

const char16_t *PELLARAPPBL_CALL sendMessage(MessageRecord *record, FreeStringCallback *freeSlot) {
    const HostScope host;
    lines += "sent " + shown(record->receiverKind) + " " + shown(record->receiverAppletID) + " " +
             shown(record->receiverAppletVersion) + " " + shown(record->receiverAppletInstanceID) + " " +
             shown(record->senderAppletID) + " " + shown(record->senderAppletVersion) + " " +
             shown(record->senderAppletInstanceID) + " " + shown(record->messageName) + " [" + shown(record->payload) +
             "] " + std::to_string(record->async) + "\n";
    const std::u16string answer = answerTo(record->messageName);
    // Nothing is allocated here, so the free slot is cleared too. An empty client ID also ends up
    // here.
    if (answer.empty()) {
        *freeSlot = nullptr;
        return nullptr;
    }
    // One unit more for the terminator: "ok" takes three units, six bytes.
    auto *copy = new char16_t[answer.size() + 1];
    std::memcpy(copy, answer.c_str(), (answer.size() + 1) * sizeof(char16_t));
    *freeSlot = freeAnswer;
    return copy;
}

// The log callback's format rendered: %s a UTF-16 text, %d an int, %x an unsigned.
std::string rendered(const char16_t *format, std::va_list *args) {
    std::string text;
    for (const char16_t *at = format; *at != 0; ++at) {
        // A percent sign that ends the format is copied as text, so the step below never passes
        // the terminator.
        if (*at != u'%' || at[1] == 0) {
            text += shown(std::u16string(1, *at).c_str());
            continue;
        }
        ++at;
        if (*at == u's') {
            text += shown(va_arg(*args, const char16_t *));
        } else if (*at == u'd') {
            text += std::to_string(va_arg(*args, int));
        } else if (*at == u'x') {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%x", va_arg(*args, unsigned));
            text += hex;
        } else {
            // An unknown conversion is kept as written and consumes no argument.
            text += '%';
            text += static_cast<char>(*at);
        }
    }
    return text;
}

void PELLARAPPBL_CALL logLine(int level, const char16_t *module, const char16_t *component, const char16_t *,
                              const char16_t *, const char16_t *format, ...) {
    const HostScope host;
    std::va_list args;
    va_start(args, format);
    lines += "log " + std::to_string(level) + " " + shown(module) + " " + shown(component) + " " +
             rendered(format, &args) + "\n";
    va_end(args);
}

}  // namespace

std::string shown(const char16_t *text) {
    if (text == nullptr) {
        return "(null)";
    }
    std::string out;
    for (; *text != 0; ++text) {
        if (*text >= 0x20 && *text < 0x7F) {
            out += static_cast<char>(*text);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(*text));
            out += escaped;
        }
    }
    return out;
}

const HostCallbacks &sweepCallbacks() {
    static const HostCallbacks callbacks{nullptr, sendMessage, logLine, nullptr, nullptr};
    return callbacks;
}

void setConfigPath(const std::string &path) { configPath = path; }

void setJumpCode(int code) { jumpCode = code; }

void setClientID(const std::u16string &id) { clientID = id; }

std::string takeTranscript() {
    std::string taken;
    // The swap with an empty string leaves the transcript empty for the next call.
    taken.swap(lines);
    return taken;
}

void record(const std::string &line) { lines += line + "\n"; }

// The reference follows later additions, and takeTranscript empties what it refers to.
const std::string &transcript() { return lines; }

}  // namespace pellar::alloc
