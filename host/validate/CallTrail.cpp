/*
 * Keeps a trail of the calls a check's child makes into the library and reads it back in the
 * parent. The child sends a "call" line before each call and a "back" line after it; whereStopped
 * scans the collected text for the last call and whether it returned. Both sides share the two
 * constants below, so the written and the read form cannot drift apart. describe makes the
 * readable text for a processMessage call and must cope with any null in the record, since checks
 * send such records on purpose.
 */
#include "validate/CallTrail.h"

#include <sstream>
#include <utility>

#include "kit/ChildProcess.h"
#include "kit/Utf.h"

namespace pellar::validate {

namespace {

constexpr const char *callKey = "call ";
constexpr const char *backLine = "back";

// The text must not be null; describe tests for that first. The limit counts UTF-8 bytes, so 60
// bytes stay whole and 61 become 60 and three dots.
std::string shown(const char16_t *text) {
    std::string utf8 = kit::toUtf8(std::u16string(text));
    return utf8.size() > 60 ? utf8.substr(0, 60) + "..." : utf8;
}

// Names the null fields in the order listed, as in "messageName, payload", and gives an empty
// string when there are none.
std::string nullFields(const MessageRecord &record) {
    const std::pair<const char *, const char16_t *> fields[] = {
        {"receiverKind", record.receiverKind},
        {"receiverAppletID", record.receiverAppletID},
        {"receiverAppletVersion", record.receiverAppletVersion},
        {"receiverAppletInstanceID", record.receiverAppletInstanceID},
        {"senderAppletID", record.senderAppletID},
        {"senderAppletVersion", record.senderAppletVersion},
        {"senderAppletInstanceID", record.senderAppletInstanceID},
        {"messageName", record.messageName},
        {"payload", record.payload},
    };
    std::string out;
    for (const auto &[name, text] : fields) {
        if (text == nullptr) {
            out += std::string(out.empty() ? "" : ", ") + name;
        }
    }
    // extensionText is read only from version 2 on.
    if (record.version >= 2 && record.extensionText == nullptr) {
        out += std::string(out.empty() ? "" : ", ") + "extensionText";
    }
    return out;
}

}  // namespace

void CallTrail::entering(const std::string &call) { kit::ChildProcess::tell(callKey + call); }

void CallTrail::left() { kit::ChildProcess::tell(backLine); }

std::string CallTrail::describe(const MessageRecord *record) {
    if (record == nullptr) {
        return "processMessage with a null record";
    }
    std::string text = "processMessage " +
                       (record->messageName == nullptr ? std::string("(null name)") : shown(record->messageName)) +
                       " (record version " + std::to_string(record->version);
    const std::string nulls = nullFields(*record);
    if (!nulls.empty()) {
        text += "; null " + nulls;
    }
    // A null payload is already named among the null fields and cannot be measured. An empty one
    // gives, for example, "processMessage DumpUILogs (record version 3; payload of 0 characters)".
    // The size counts UTF-16 units up to the terminator.
    if (record->payload != nullptr) {
        const std::size_t size = std::u16string(record->payload).size();
        text +=
            "; payload of " + std::to_string(size) + " characters" + (size == 0 ? "" : ": " + shown(record->payload));
    }
    return text + ")";
}

std::string CallTrail::whereStopped(const std::string &childText) {
    std::istringstream lines(childText);
    std::string line;
    std::string last;
    bool back = false;
    while (std::getline(lines, line)) {
        // Each new call clears the flag, so an earlier call's return is not credited to it: "call
        // initialize", "back", "call finalize" ends as " in finalize". Lines of neither kind are
        // passed over.
        if (line.rfind(callKey, 0) == 0) {
            last = line.substr(std::string(callKey).size());
            back = false;
        } else if (line == backLine) {
            back = true;
        }
    }
    if (last.empty()) {
        return " before its first call into the library";
    }
    return back ? " after " + last + " came back" : " in " + last;
}

}  // namespace pellar::validate
