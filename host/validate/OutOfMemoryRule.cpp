/*
 * Compares what a call did while one allocation failed with a clean run of it, working on
 * transcripts as plain text lines. The answerLine functions word a call's answer, and
 * endsOutOfMemory builds the expected fallback line with them too, so a change of wording there
 * reaches both sides of the comparison. OutOfMemoryRule::broken applies the tests in turn and
 * returns the first one that fails, so later tests may count on the earlier ones having held.
 * Nothing is kept between calls.
 */
#include "validate/OutOfMemoryRule.h"

#include <algorithm>
#include <vector>

#include "kit/Utf.h"

namespace pellar::validate {

namespace {

// A closing newline adds no empty line, while an empty line in the middle is kept: "a\n\nb\n"
// gives "a", "" and "b".
std::vector<std::string> linesOf(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// Keeps a finding readable on one line: 120 bytes stay whole, 121 become the first 120 and three
// dots.
std::string clipped(const std::string &line) { return line.size() > 120 ? line.substr(0, 120) + "..." : line; }

// The size is tested first because the subtraction is unsigned and would wrap for a text shorter
// than the ending.
bool endsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Where a transcript parts from the clean one, in words.
std::string whereItParts(const std::string &got, const std::string &clean) {
    const auto lines = linesOf(got);
    const auto cleanLines = linesOf(clean);
    std::size_t at = 0;
    while (at < lines.size() && at < cleanLines.size() && lines[at] == cleanLines[at]) {
        ++at;
    }
    return "at line " + std::to_string(at + 1) + " it gave \"" +
           (at < lines.size() ? clipped(lines[at]) : std::string("(nothing)")) + "\", a clean run \"" +
           (at < cleanLines.size() ? clipped(cleanLines[at]) : std::string("(nothing)")) + "\"";
}

// The failed call's ending: what the clean run did up to some point, the line, the
// fallback answer.
bool endsOutOfMemory(const std::string &entryPoint, const std::string &failing, const std::string &clean) {
    const auto lines = linesOf(failing);
    const auto cleanLines = linesOf(clean);
    // The last two lines must be the log line and the answer; the rest must be a beginning of the
    // clean transcript. Five lines thus need at least three clean ones. Without this bound the
    // std::equal below would read past the end of cleanLines, and with fewer than two lines the
    // subtraction would wrap.
    if (lines.size() < 2 || lines.size() - 2 > cleanLines.size()) {
        return false;
    }
    kit::CheckedAnswer empty;
    // The pointer must not be null, or answerLine would give "answer (null)" instead of the empty
    // text.
    empty.pointer = u"";
    const std::string fallback =
        entryPoint == "processMessage" ? OutOfMemoryRule::answerLine(empty) : OutOfMemoryRule::answerLine(0);
    const std::string &line = lines[lines.size() - 2];
    // Only the start and the end of the log line are compared, so what stands between the level
    // and the entry point's name may vary.
    return lines.back() == fallback && line.rfind("log 40 ", 0) == 0 &&
           endsWith(line, ": " + entryPoint + " failed: out of memory") &&
           std::equal(lines.begin(), lines.end() - 2, cleanLines.begin());
}

// A line the point printed that the clean run did not.
std::string printedOfItsOwn(const std::string &printed, const std::string &clean) {
    // Looks lines up by content alone: their order and how often they repeat do not count.
    const auto cleanLines = linesOf(clean);
    for (const std::string &line : linesOf(printed)) {
        if (std::find(cleanLines.begin(), cleanLines.end(), line) == cleanLines.end()) {
            return line;
        }
    }
    return {};
}

}  // namespace

std::string OutOfMemoryRule::answerLine(const kit::CheckedAnswer &answer) {
    if (answer.pointer == nullptr) {
        return "answer (null)";
    }
    // An unwritten slot is reported ahead of the free function, so freeFunction is consulted only
    // once the slot is known to be written.
    const char *slot = answer.slotUnwritten             ? "with its free slot unwritten"
                       : answer.freeFunction != nullptr ? "with its free function"
                                                        : "static";
    return "answer \"" + kit::toUtf8(answer.text) + "\" " + slot;
}

std::string OutOfMemoryRule::answerLine(int result) { return "answer " + std::to_string(result); }

std::string OutOfMemoryRule::broken(const std::string &entryPoint, const CallRun &point, const CallRun &clean,
                                    bool &absorbed) {
    // Set before any return, so the caller gets a definite value even when a later test fails.
    absorbed = point.failing == clean.failing;
    if (!absorbed && !endsOutOfMemory(entryPoint, point.failing, clean.failing)) {
        return "the call ended neither as in a clean run nor with \"" + entryPoint +
               " failed: out of memory\" and the fallback answer: " + whereItParts(point.failing, clean.failing);
    }
    // Either clean transcript will do: the failed call may have left the state untouched, so the
    // repeat looks like a first call, or have changed it fully, so it looks like a second. The
    // message shows the difference from the first only.
    if (point.next != clean.failing && point.next != clean.next) {
        return "the next call was not answered as in a clean run: " + whereItParts(point.next, clean.failing);
    }
    const std::string printed = printedOfItsOwn(point.printed, clean.printed);
    if (!printed.empty()) {
        return "written to standard output or error: \"" + clipped(printed) + "\"";
    }
    // A count of -1 on either side means not known, and the test is passed over. With 7 blocks
    // against 5 in the clean run, the finding names 2.
    if (point.liveBlocks >= 0 && clean.liveBlocks >= 0 && point.liveBlocks > clean.liveBlocks) {
        return std::to_string(point.liveBlocks - clean.liveBlocks) +
               " block(s) allocated in the library's calls still allocated after its unload, more than a clean run "
               "leaves";
    }
    // Judged where the clean run frees every answer: how many a call gets depends on
    // the state it starts from, and freeing them is another check's matter.
    if (clean.unfreedAnswers == 0 && point.unfreedAnswers != 0) {
        return std::to_string(point.unfreedAnswers) + " answer(s) of the host never freed";
    }
    return {};
}

}  // namespace pellar::validate
