/*
 * Each table row pairs a parse function, which fills a Step while the session text is read, with a
 * captureless lambda, which later plays that Step on a StepDriver. The Step is all that passes
 * between the two, so whatever playing needs must be stored in it during parsing. Bad input is
 * refused with Mistake at parse time, before the step can be played. Commands that imitate the
 * panel go through fromUi, which sends them as inbound messages of the UI applet.
 */
#include "session/CommandTable.h"

#include <map>
#include <stdexcept>

#include "kit/Utf.h"
#include "peers/UiAppletPeer.h"
#include "session/SessionArguments.h"
#include "session/SettingTable.h"

namespace pellar::host {
namespace {

using Mistake = SessionArguments::Mistake;
using Kind = Step::Kind;

// Both bounds are inclusive. Callers index args straight after this call, so the count has to be
// checked first.
void requireCount(const std::vector<std::string> &args, std::size_t min, std::size_t max, const char *usage) {
    if (args.size() < min || args.size() > max) {
        throw Mistake(std::string("usage: ") + usage);
    }
}

// Even a single blank left in rest counts as an argument.
void noArguments(const char *word, std::string_view rest) {
    if (!rest.empty()) {
        throw Mistake(std::string(word) + " takes no arguments");
    }
}

// ---- reading ----

void setting(CommandLine &, Step &step, std::string_view rest) {
    auto args = SessionArguments::split(rest);
    requireCount(args, 2, 2, "set NAME VALUE");
    const SettingRow *row = SettingTable::find(std::string_view(args[0]));
    if (row == nullptr) {
        throw Mistake("unknown setting '" + args[0] + "' (known: " + SettingTable::names() + ")");
    }
    // Nothing from this call is kept: the step carries the value as text. A row without a parse
    // function takes any value here.
    if (row->parse != nullptr) {
        row->parse(args[0], args[1]);
    }
    step.name = kit::toUtf16(args[0]);
    step.argument = kit::toUtf16(args[1]);
}

// A scripted answer stays below this size, so that a typing mistake in --repeat cannot
// exhaust the machine.
constexpr std::size_t largestAnswer = std::size_t{64} << 20;

constexpr const char *answerUsage =
    "usage: answer[-once] PEER MESSAGE [--static] [--repeat N] TEXT...|<<END|null|empty|default";

// Reads the flags at the start of rest; leaves rest after them.
void answerFlags(AnswerRule &rule, std::size_t &repeat, std::string_view &rest) {
    // The loop stops at the first word that does not begin with two dashes. An answer text that
    // begins with them is therefore read as a flag and refused unless it is a known one; a heredoc
    // avoids this.
    while (rest.substr(0, 2) == "--") {
        auto [flag, after] = SessionArguments::first(rest);
        if (flag == "--static") {
            rule.memory = AnswerRule::Memory::staticText;
        } else if (flag == "--repeat") {
            // The flag's value is the next word, so the remainder has to move past both words
            // before the loop goes on.
            auto [n, next] = SessionArguments::first(after);
            repeat = static_cast<std::size_t>(SessionArguments::count(n, 1));
            after = next;
        } else {
            throw Mistake("unknown flag '" + flag + "' (known: --static, --repeat N)");
        }
        rest = after;
    }
}

// Needs the flags to be read already, because it judges repeat and rule.memory. The keywords are
// compared before textOrHeredoc is asked, so a bare null, default or empty is never taken as
// literal text.
void answerText(CommandLine &line, AnswerRule &rule, std::size_t repeat, std::string_view text) {
    if (text == "null" || text == "default") {
        rule.kind = text == "null" ? AnswerRule::Kind::null : AnswerRule::Kind::peerDefault;
        if (repeat != 1 || rule.memory == AnswerRule::Memory::staticText) {
            throw Mistake("a " + std::string(text) + " answer takes neither --repeat nor --static");
        }
        return;
    }
    std::string once = text == "empty" ? std::string() : line.textOrHeredoc(text);
    // Dividing instead of multiplying keeps the check itself from overflowing, and the test for an
    // empty text prevents a division by zero. With 1024 bytes the quotient is 65536, so --repeat
    // 65536 passes and 65537 is refused. The size is counted before the conversion to UTF-16.
    if (!once.empty() && repeat > largestAnswer / once.size()) {
        throw Mistake("the answer would be larger than 64 MiB");
    }
    std::u16string unit = kit::toUtf16(once);
    for (std::size_t i = 0; i < repeat; ++i) {
        rule.text += unit;
    }
}

// The flag is a template parameter because a row holds a plain function pointer with a fixed
// signature; each instantiation is a function of its own that fits it.
template <bool once>
void answer(CommandLine &line, Step &step, std::string_view rest) {
    AnswerRule &rule = step.answer;
    rule.once = once;
    std::size_t repeat = 1;
    // The flags go before PEER or right before the text.
    answerFlags(rule, repeat, rest);
    auto [peer, afterPeer] = SessionArguments::first(rest);
    auto [message, text] = SessionArguments::first(afterPeer);
    answerFlags(rule, repeat, text);
    // Tested after both flag passes, since flags can use up the line: "answer Core LoadApplet
    // --static" leaves no text and is refused. An empty answer has to be spelled with the word
    // empty.
    if (peer.empty() || message.empty() || text.empty()) {
        throw Mistake(answerUsage);
    }
    rule.peer = kit::toUtf16(peer);
    rule.message = kit::toUtf16(message);
    answerText(line, rule, repeat, text);
    rule.location = line.location();
}

void initialize(CommandLine &, Step &, std::string_view rest) { noArguments("initialize", rest); }

void learnMore(CommandLine &, Step &, std::string_view rest) { noArguments("learn-more", rest); }

void message(CommandLine &line, Step &step, std::string_view rest) {
    auto [name, payload] = SessionArguments::first(rest);
    if (name.empty()) {
        throw Mistake("usage: message NAME PAYLOAD... or message NAME <<END");
    }
    // Only the name is required; a missing payload reaches textOrHeredoc as an empty rest.
    step.name = kit::toUtf16(name);
    step.payload = kit::toUtf16(line.textOrHeredoc(payload));
}

void context(CommandLine &, Step &step, std::string_view rest) {
    auto args = SessionArguments::split(rest);
    requireCount(args, 1, 2, "context enabled|disabled|absent [direct]");
    static const std::map<std::string, Step::Context, std::less<>> states = {
        {"enabled", Step::Context::enabled}, {"disabled", Step::Context::disabled}, {"absent", Step::Context::absent}};
    auto state = states.find(args[0]);
    if (state == states.end()) {
        throw Mistake("context is enabled, disabled or absent, not '" + args[0] + "'");
    }
    if (args.size() == 2 && args[1] != "direct") {
        throw Mistake("'" + args[1] + "' after the context: only 'direct' may follow");
    }
    step.context = state->second;
    // The count alone decides, because a second word other than "direct" has been refused above.
    step.direct = args.size() == 2;
}

// Keeps the rest of the line as one argument, so a search for several words needs no splitting.
void restAsArgument(CommandLine &, Step &step, std::string_view rest) {
    step.argument = kit::toUtf16(SessionArguments::text(rest));
}

void uiAction(CommandLine &, Step &step, std::string_view rest) {
    auto args = SessionArguments::split(rest);
    requireCount(args, 1, 1, "ui ACTION");
    // Any single word is accepted as the action. "ui openLearnMoreURL" delivers the same message
    // as learn-more.
    step.name = kit::toUtf16(args[0]);
}

void finalize(CommandLine &, Step &step, std::string_view rest) {
    // A bare finalize gets a fixed reason, stored now so that playing needs no special case.
    step.argument =
        rest.empty() ? u"pellview-host is unloading the applet" : kit::toUtf16(SessionArguments::text(rest));
}

// ---- playing ----

void fromUi(StepDriver &driver, const std::u16string &name, const std::u16string &payload) {
    driver.deliver(UiAppletPeer::appletID, name, payload);
}

}  // namespace

// The table is built on first use and never changes, so the pointers and references that find and
// of return stay valid. Row order matters: names lists the words in it, and of returns the first
// row of a kind. A null run marks a row that is not played through the driver.
const std::vector<CommandRow> &CommandTable::rows() {
    static const std::vector<CommandRow> table = {
        {"set", Kind::set, &setting, nullptr},
        {"answer", Kind::answer, &answer<false>, nullptr},
        {"answer-once", Kind::answer, &answer<true>, nullptr},
        {"initialize", Kind::initialize, &initialize, [](StepDriver &d, const Step &) { d.initialize(); }},
        {"message", Kind::message, &message,
         [](StepDriver &d, const Step &s) { d.deliver(StepDriver::hostSender, s.name, s.payload); }},
        {"context", Kind::context, &context, [](StepDriver &d, const Step &s) { d.context(s); }},
        {"search", Kind::search, &restAsArgument,
         [](StepDriver &d, const Step &s) {
             // The payload is built when the step is played, so it reflects the settings in force
             // then, including those changed by earlier set lines.
             fromUi(d, u"HandleMessageFromUI", UiAppletPeer::searchPayload(s.argument, d.settings()));
         }},
        {"learn-more", Kind::learnMore, &learnMore,
         [](StepDriver &d, const Step &) {
             fromUi(d, u"HandleMessageFromUI", UiAppletPeer::actionPayload(u"openLearnMoreURL"));
         }},
        {"ui", Kind::uiAction, &uiAction,
         [](StepDriver &d, const Step &s) { fromUi(d, u"HandleMessageFromUI", UiAppletPeer::actionPayload(s.name)); }},
        {"ui-log", Kind::uiLog, &restAsArgument,
         [](StepDriver &d, const Step &s) { fromUi(d, u"DumpUILogs", UiAppletPeer::logPayload(s.argument)); }},
        {"finalize", Kind::finalize, &finalize, [](StepDriver &d, const Step &s) { d.finalize(s.argument); }},
    };
    return table;
}

// Compares whole words, case included. "expect" has no row and yields null, so a caller must
// handle that word itself.
const CommandRow *CommandTable::find(std::string_view word) {
    for (const CommandRow &row : rows()) {
        if (word == row.word) {
            return &row;
        }
    }
    return nullptr;
}

const CommandRow &CommandTable::of(Step::Kind kind) {
    for (const CommandRow &row : rows()) {
        if (row.kind == kind) {
            return row;
        }
    }
    // A kind without a row is a mistake in the program, not in a session, hence logic_error
    // instead of Mistake. A new Step::Kind needs a row before it is looked up here.
    throw std::logic_error("a step kind without a command");
}

std::string CommandTable::names() {
    std::string out;
    for (const CommandRow &row : rows()) {
        out += std::string(row.word) + ", ";
    }
    return out + "expect";
}

}  // namespace pellar::host
