#pragma once

#include <string>
#include <string_view>

#include "xml/ParserPayloadWriter.h"
#include "xml/PayloadWriter.h"

namespace pellar {

// A payload's shape: the calls that describe it to a writer. It may stop early and
// answer false, when what it asked for so far decides that the payload is not to go
// out; true otherwise. It is run once, or twice when the first writer gives up.
//
// Held by reference, for the one call it is given to (a builder passes a lambda): the
// shape is no object to keep, and a copy would cost an allocation for every payload.
class PayloadShape {
public:
    template <typename Describe>
    // Not explicit: a builder hands its lambda over as it is.
    PayloadShape(const Describe &shape)
        : describe(&shape),
          run([](const void *held, PayloadWriter &writer) { return (*static_cast<const Describe *>(held))(writer); }) {}

    bool operator()(PayloadWriter &writer) const { return run(describe, writer); }

private:
    const void *describe;
    bool (*run)(const void *, PayloadWriter &);
};

// How far writing a payload came.
enum class PayloadOutcome {
    written,        // output holds the payload
    noDocument,     // the skeleton did not parse and the rule said to give up
    incomplete,     // the shape answered false: nothing was serialised
    notSerialised,  // the document did not serialise
};

// Writes the payload of the root element rootName as shape describes it: straight as
// text by DirectMarkup where it can, else (and on every platform whose service writes
// otherwise) through the XML layer by ParserPayloadWriter, which handles a failing
// skeleton as rule says. Output is untouched unless the outcome is written.
PayloadOutcome writePayload(std::u16string_view rootName, WithoutDocument rule, const PayloadShape &shape,
                            std::u16string &output);

// The payload as writePayload writes it, giving up without a document; empty when it
// cannot be written (the outcome is not written).
std::u16string writePayloadText(std::u16string_view rootName, const PayloadShape &shape);

}  // namespace pellar
