/*
 * Reads the Markdown reference line by line and sorts it into headings and fenced blocks. read
 * tracks whether it is inside a fence: lines inside are collected for readBlock, which passes them
 * to ExchangeParser, and lines outside go to readHeading. Problems of the whole document end up in
 * failure, those of one block in that block's Exchange::error.
 */
#include "kit/document/MessageDocument.h"

#include <fstream>
#include <sstream>

#include "kit/Utf.h"
#include "kit/document/ExchangeParser.h"

namespace pellar::document {

namespace {

bool startsWith(const std::string &text, const std::string &prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

MessageDocument::MessageDocument(const std::string &path) : documentPath(path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        failure = "cannot read " + path;
        return;
    }
    read(file);
}

MessageDocument MessageDocument::fromText(const std::string &text, const std::string &name) {
    MessageDocument document;
    document.documentPath = name;
    std::istringstream lines(text);
    document.read(lines);
    return document;
}

void MessageDocument::read(std::istream &file) {
    std::string line;
    int lineNumber = 0;
    std::string info;  // of the fenced block being read
    int blockStart = 0;
    std::vector<std::string> blockLines;
    bool inBlock = false;
    while (std::getline(file, line)) {
        ++lineNumber;
        // The file is opened in binary mode, so a CR LF ending leaves its CR on the line.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Any line that starts with a fence toggles the state; the info string is taken from the
        // opening one only. A block is handed on at its closing fence, with the 1-based number of
        // its opening line.
        if (startsWith(line, "```")) {
            if (inBlock) {
                readBlock(info, blockLines, blockStart);
                blockLines.clear();
            } else {
                info = line.substr(3);
                blockStart = lineNumber;
            }
            inBlock = !inBlock;
        } else if (inBlock) {
            blockLines.push_back(line);
        } else {
            readHeading(line);
        }
    }
    // Both none and several count as a failure, since every exchange starts from this one block.
    if (setupBlocks != 1) {
        failure = documentPath + " needs exactly one ```setup block, it has " + std::to_string(setupBlocks);
    }
}

// section points into this object and matters only while read runs. Any other "## " heading resets
// it, so "### " headings below that are skipped.
void MessageDocument::readHeading(const std::string &line) {
    if (startsWith(line, "## ")) {
        section = line == "## Inbound messages"    ? &inboundHeadings
                  : line == "## Outbound messages" ? &outboundHeadings
                                                   : nullptr;
        return;
    }
    if (section == nullptr || !startsWith(line, "### ")) {
        return;
    }
    const auto open = line.find('`');
    // A missing first backtick passes on as npos. In "### `Foo` (no caller)" the backticks are at
    // 4 and 8, which gives the name "Foo" with sent false.
    const auto close = open == std::string::npos ? open : line.find('`', open + 1);
    if (close != std::string::npos) {
        section->push_back(
            {kit::toUtf16(line.substr(open + 1, close - open - 1)), line.find("no caller") == std::string::npos});
    }
}

void MessageDocument::readBlock(const std::string &info, const std::vector<std::string> &lines, int line) {
    if (info == "setup") {
        ++setupBlocks;
        setupBlock = ExchangeParser::parse(lines, line);
        return;
    }
    if (!startsWith(info, "exchange")) {
        return;
    }
    Exchange exchange = ExchangeParser::parse(lines, line);
    std::string platform;
    // 8 is the length of "exchange"; the extraction skips blanks and leaves platform empty when
    // nothing follows.
    std::istringstream(info.substr(8)) >> platform;
    if (!platform.empty() && platform != "linux" && platform != "windows") {
        exchange.error = "unknown platform \"" + platform + "\"";
    }
    exchange.platform = platform;
    // An earlier error is kept, as it tells more than the missing line.
    if (exchange.error.empty() && exchange.in.name.empty()) {
        exchange.error = "no \"in\" line";
    }
    // Blocks with an error are kept too, so the caller can report them.
    exchangeBlocks.push_back(exchange);
}

// Names that occur in several headings are merged, and headings marked as never sent are included.
std::set<std::u16string> MessageDocument::namesOf(const std::vector<MessageHeading> &headings) {
    std::set<std::u16string> names;
    for (const MessageHeading &heading : headings) {
        names.insert(heading.name);
    }
    return names;
}

}  // namespace pellar::document
