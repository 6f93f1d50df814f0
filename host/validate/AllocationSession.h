#pragma once

// The short session over which the out-of-memory check fails the library's
// allocations: initialize with the reference's launch text; every distinct message that
// the reference's exchanges of this platform hand over (their set-up messages first), in
// the document's order, each with the peer answers its exchange shows, so that the
// library goes down the paths the document describes; finalize. The local configuration
// file that exchanges name is written once, to the temporary folder, while the session
// lives.

#include <filesystem>
#include <string>
#include <vector>

#include "kit/document/Exchange.h"
#include "kit/document/MessageDocument.h"

namespace pellar::validate {

struct SessionCall {
    enum class Entry { initialize, processMessage, finalize };
    Entry entry = Entry::processMessage;
    std::u16string name;                         // the message's name
    std::u16string text;                         // its payload, or the text of initialize or finalize
    int line = 0;                                // the exchange it comes from
    std::vector<document::GivenAnswer> answers;  // what the peers answer from this call on

    // "initialize", "processMessage", "finalize": as the out-of-memory line names it.
    std::string entryName() const;
    // "processMessage Init (line 150)", for details.
    std::string label() const;
};

class AllocationSession {
public:
    explicit AllocationSession(const document::MessageDocument &document);
    ~AllocationSession();
    AllocationSession(const AllocationSession &) = delete;
    AllocationSession &operator=(const AllocationSession &) = delete;

    const std::vector<SessionCall> &calls() const { return steps; }

private:
    void addExchange(const document::Exchange &exchange);
    void add(SessionCall call);
    std::u16string expanded(const std::u16string &text);

    const document::Exchange &setup;
    std::vector<SessionCall> steps;
    std::filesystem::path configFile;
    std::u16string finalizeText;
};

}  // namespace pellar::validate
