/*
 * Plays the host's side of the callback table and aborts at the first broken rule. The constructor
 * fills the table with static functions and makes the object current, which is how sendMessage and
 * freeAnswer, having no object of their own, reach its state. For a request, answer checks the
 * record, lets next pick the scripted reply and hands out a fresh copy of its text. A copy with a
 * free function stays in liveAnswers until freeAnswer removes it, so whatever is left there when
 * checkAllFreed runs was never freed.
 */
#include "FuzzHost.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "kit/LogFormat.h"
#include "kit/TextFields.h"
#include "kit/Utf.h"

namespace pellar::fuzz {

FuzzHost *FuzzHost::current = nullptr;

namespace {

// Null does not count as empty, so log refuses a null further text too.
bool isEmpty(const char16_t *text) { return text != nullptr && text[0] == 0; }

// The null test has to come first: building a string_view from a null pointer is undefined.
bool equals(const char16_t *text, std::u16string_view expected) {
    return text != nullptr && std::u16string_view(text) == expected;
}

}  // namespace

void check(bool condition, const char *what, const std::u16string &first, const std::u16string &second) {
    if (condition) {
        return;
    }
    for (const std::u16string *text : {&first, &second}) {
        std::fputs("  text: ", stderr);
        for (const char16_t unit : *text) {
            if (unit >= 0x20 && unit < 0x7F && unit != u'\\') {
                std::fputc(static_cast<char>(unit), stderr);
            } else {
                std::fprintf(stderr, "\\u%04X", static_cast<unsigned>(unit));
            }
        }
        std::fputc('\n', stderr);
    }
    fail(what);
}

void fail(const char *what) {
    std::fprintf(stderr, "pellar fuzz finding: %s\n", what);
    std::abort();
}

FuzzHost::FuzzHost() {
    // The callbacks find their host through current alone, so a second host would take over the
    // calls meant for the first.
    check(current == nullptr, "two fuzz hosts at once");
    table.sendMessage = &FuzzHost::sendMessage;
    table.log = &FuzzHost::log;
    current = this;
}

FuzzHost::~FuzzHost() { current = nullptr; }

void FuzzHost::script(const std::u16string &messageName, ScriptedAnswer answer) {
    answers[messageName].push_back(std::move(answer));
}

void FuzzHost::checkAllFreed() const { check(liveAnswers.empty(), "an answer's free function was never called"); }

// The pointer leads into the name's vector and holds only until script adds to that list; answer
// uses it at once.
const ScriptedAnswer *FuzzHost::next(const std::u16string &messageName) {
    auto found = answers.find(messageName);
    if (found == answers.end()) {
        found = answers.find(u"*");
    }
    // An empty list must not get past here, as the modulo below would divide by zero.
    if (found == answers.end() || found->second.empty()) {
        return nullptr;
    }
    // Counted under the key that was found, so all names that fall back to "*" share one turn.
    // With two answers, turns 0, 1, 2 give the first, the second and the first again.
    std::size_t &turn = turns[found->first];
    const ScriptedAnswer &chosen = found->second[turn % found->second.size()];
    ++turn;
    return &chosen;
}

const char16_t *FuzzHost::answer(const MessageRecord &record, FreeStringCallback *freeSlot) {
    check(record.version == 3, "sendMessage: the record is not version 3");
    for (const kit::TextField &field : kit::textFields) {
        const char16_t *text = record.*field.inRecord;
        check(text != nullptr, "sendMessage: a text of the record is null");
        (void)kit::lengthOf(text);
    }
    check(record.padding0 == 0 && record.padding1 == 0, "sendMessage: padding bytes are not zero");
    check(freeSlot != nullptr && *freeSlot == nullptr, "sendMessage: the free slot is missing or not empty");

    const ScriptedAnswer *scripted = next(record.messageName);
    if (scripted == nullptr || scripted->kind == AnswerKind::null) {
        return nullptr;
    }
    // make_unique zeroes the array, so the extra unit is the terminator: "ab" takes three units.
    auto buffer = std::make_unique<char16_t[]>(scripted->text.size() + 1);
    std::copy(scripted->text.begin(), scripted->text.end(), buffer.get());
    // Moving the unique_ptr below leaves the array where it is, so this address stays good as map
    // key and as result.
    const char16_t *text = buffer.get();
    if (scripted->kind == AnswerKind::freed) {
        liveAnswers.emplace(text, std::move(buffer));
        *freeSlot = &FuzzHost::freeAnswer;
    } else {
        // The free slot stays null, and the buffer lives as long as the host.
        keptAnswers.push_back(std::move(buffer));
    }
    return text;
}

const char16_t *FuzzHost::sendMessage(MessageRecord *record, FreeStringCallback *freeSlot) {
    check(current != nullptr && record != nullptr, "sendMessage: no record");
    return current->answer(*record, freeSlot);
}

bool FuzzHost::freeAnswer(const char16_t *text) {
    check(current != nullptr, "free function called without a host");
    // Looked up by address alone, so an unknown pointer is reported without being read.
    const auto found = current->liveAnswers.find(text);
    check(found != current->liveAnswers.end(),
          "free function called with a pointer that is no live answer (a double or foreign free)");
    // Scribbled over before it goes, so that a read after the free shows.
    std::fill_n(found->second.get(), kit::lengthOf(text), u'\xFFFD');
    // Erasing the entry releases the buffer, and a second free of the same answer then finds no
    // entry.
    current->liveAnswers.erase(found);
    return true;
}

void FuzzHost::log(int level, const char16_t *module, const char16_t *component, const char16_t *text1,
                   const char16_t *text2, const char16_t *format, ...) {
    check(level == 10 || level == 20 || level == 30 || level == 40 || level == 50, "log: unknown level");
    check(equals(module, u"PellarAppBL") || equals(module, u"DADEVezar"), "log: unknown module");
    check(component != nullptr, "log: null component");
    (void)kit::lengthOf(component);
    check(isEmpty(text1) && isEmpty(text2), "log: the two further texts are not empty");
    check(format != nullptr, "log: null format");
    std::va_list args;
    va_start(args, format);
    // Rendered as a host would: every %s argument is read to its end.
    const kit::LogText line = kit::LogFormat::render(format, &args);
    va_end(args);
    // The arguments are evaluated even when the check passes, so front() needs its own guard
    // against an empty list.
    check(line.breaches.empty(),
          "log: the format holds a directive other than %s, %d, %x: outside text became the format", line.text,
          line.breaches.empty() ? std::u16string() : line.breaches.front());
    check(line.nullTexts == 0, "log: a %s argument is null", line.text);
    if (!line.trailingTexts.empty()) {
        // The dispatch warning: the readable format and the message name came behind.
        check(line.trailingTexts.front() == u"WARN: %s message is not defined", "log: unexpected dispatch warning",
              line.trailingTexts.front());
    }
}

}  // namespace pellar::fuzz
