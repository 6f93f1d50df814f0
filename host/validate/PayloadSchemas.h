#pragma once

// The payload schemas of docs/schemas, compiled into the program: one XML Schema for
// each payload the applet sends ("sent/NAME.xsd", what it promises) and for each it
// reads ("read/NAME.xsd" for an inbound message, "answers/NAME.xsd" for a peer's
// answer to NAME, what it accepts). Checked with libxml2's schema validator where the
// build has libxml2 (Linux); elsewhere available() is false and every check passes.

#include <memory>
#include <string>

namespace pellar::validate {

class PayloadSchemas {
public:
    enum class Kind { sent, read, answer };

    PayloadSchemas();
    ~PayloadSchemas();
    PayloadSchemas(const PayloadSchemas &) = delete;
    PayloadSchemas &operator=(const PayloadSchemas &) = delete;

    // Whether this build has a schema validator at all.
    static bool available();
    // Why a schema of the set does not compile; empty when all do.
    const std::string &error() const;

    // What is wrong with one payload: empty when it conforms to its schema, or when it is
    // empty (a message without payload). A non-empty payload without a schema is wrong,
    // but for a peer's answer, which is plain text unless a schema says otherwise.
    std::string check(Kind kind, const std::u16string &messageName, const std::u16string &payload) const;
    // Empty when the text is a well-formed XML document, else why not. Without libxml2 only
    // its characters are looked at.
    static std::string wellFormed(const std::u16string &payload);

    static const char *folderOf(Kind kind);

private:
    struct Compiled;
    std::unique_ptr<Compiled> compiled;
};

}  // namespace pellar::validate
