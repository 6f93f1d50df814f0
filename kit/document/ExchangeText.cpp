/*
 * Turns steps into comparable text and replaces the placeholders in document texts. renderSteps
 * writes one line per log, send, payload, reply and answer, converted to UTF-8. expandText works
 * on a copy, in passes: configuration path, tab markers, then web origin.
 */
#include "kit/document/ExchangeText.h"

#include "kit/Utf.h"

namespace pellar::document {

namespace {

// The web origin that the document's addresses are written with.
constexpr const char16_t *documentWebOrigin = u"https://www.zorvex.example";

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty.
void replaceAll(std::u16string &text, const std::u16string &from, const std::u16string &to) {
    for (auto at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// A marker needs its closing brace and a decimal number or nothing between. For "{tabs:3}" at 4
// the brace is at 11, the digits are the one character at 10, and 8 characters give way to 3 tabs.
void expandTabs(std::u16string &text) {
    const std::u16string marker = u"{tabs:";
    for (auto at = text.find(marker); at != std::u16string::npos; at = text.find(marker, at)) {
        const auto close = text.find(u'}', at);
        const std::string digits = kit::toUtf8(text.substr(at + marker.size(), close - at - marker.size()));
        const std::size_t count = digits.empty() ? 0 : std::stoul(digits);
        text.replace(at, close - at + 1, std::u16string(count, u'\t'));
    }
}

// Empty parts keep their colons, so a missing version shows as "kind:id:".
std::string triple(const std::u16string &a, const std::u16string &b, const std::u16string &c) {
    return kit::toUtf8(a) + ":" + kit::toUtf8(b) + ":" + kit::toUtf8(c);
}

}  // namespace

std::string renderSteps(const std::vector<Step> &steps, const std::u16string &answer) {
    std::string text;
    for (const Step &step : steps) {
        if (const LogStep *log = step.log()) {
            text += "log " + std::to_string(log->level) + " " + kit::toUtf8(log->source) + " " +
                    kit::toUtf8(log->text) + "\n";
            continue;
        }
        const OutboundStep &out = *step.out();
        text += "out " + kit::toUtf8(out.name) + " to " +
                triple(out.receiverKind, out.receiverAppletID, out.receiverAppletVersion) + " from " +
                triple(out.senderAppletID, out.senderAppletVersion, out.senderAppletInstanceID) +
                (out.async ? " async" : "") + "\n";
        if (!out.payload.empty()) {
            text += "    " + kit::toUtf8(out.payload) + "\n";
        }
        // A null reply writes no line, while an empty one writes "<< ", which keeps the two apart
        // in a comparison.
        if (out.reply) {
            text += "<< " + kit::toUtf8(*out.reply) + "\n";
        }
    }
    return text + "answer " + kit::toUtf8(answer) + "\n";
}

std::u16string expandText(const std::u16string &text, const std::u16string &configPath) {
    std::u16string expanded = text;
    replaceAll(expanded, u"{config}", configPath);
    expandTabs(expanded);
    if (std::u16string(PELLAR_WEB_ORIGIN) != documentWebOrigin) {
        replaceAll(expanded, documentWebOrigin, PELLAR_WEB_ORIGIN);
    }
    return expanded;
}

}  // namespace pellar::document
