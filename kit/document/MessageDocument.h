#pragma once

// The message reference, docs/messages.md, as its tests and the validator read it: the example exchanges
// (fenced blocks with the info string "exchange", optionally followed by "linux" or
// "windows"), the one "setup" block that every exchange starts from, and the message
// names of its two reference sections (the first `name` of each "### " heading under
// "## Inbound messages" and under "## Outbound messages").

#include <istream>
#include <set>
#include <string>
#include <vector>

#include "kit/document/Exchange.h"

namespace pellar::document {

struct MessageHeading {
    std::u16string name;
    bool sent = true;  // false for a heading that says "no caller": the build never sends it
};

class MessageDocument {
public:
    // Reads the document; error() is non-empty when it could not be read.
    explicit MessageDocument(const std::string &path);
    // Reads the document from its text (one compiled into a program); name stands for
    // its path in messages.
    static MessageDocument fromText(const std::string &text, const std::string &name);

    const std::string &error() const { return failure; }
    const std::string &path() const { return documentPath; }
    const Exchange &setup() const { return setupBlock; }
    const std::vector<Exchange> &exchanges() const { return exchangeBlocks; }
    const std::vector<MessageHeading> &inbound() const { return inboundHeadings; }
    const std::vector<MessageHeading> &outbound() const { return outboundHeadings; }

    static std::set<std::u16string> namesOf(const std::vector<MessageHeading> &headings);

private:
    MessageDocument() = default;
    void read(std::istream &file);
    void readHeading(const std::string &line);
    void readBlock(const std::string &info, const std::vector<std::string> &lines, int line);

    std::string documentPath;
    std::string failure;
    Exchange setupBlock;
    int setupBlocks = 0;
    std::vector<Exchange> exchangeBlocks;
    std::vector<MessageHeading> inboundHeadings;
    std::vector<MessageHeading> outboundHeadings;
    std::vector<MessageHeading> *section = nullptr;
};

}  // namespace pellar::document
