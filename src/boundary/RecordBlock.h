#pragma once

#include "PellarAppBL/PellarAppBL.h"

namespace pellar {

// The flat record block a message owns and fills whenever it is handed to the host: a
// zero-filled heap block of its own, made by the first get() (a message that is never
// sent needs none) and released with std::free. A copy does not share the other's
// block (the record's pointers would be the other message's strings); a moved-from
// block is empty, and get() allocates a new one should it be used after all.
class RecordBlock {
public:
    RecordBlock();
    RecordBlock(const RecordBlock &other);
    RecordBlock &operator=(const RecordBlock &other);
    RecordBlock(RecordBlock &&other) noexcept;
    RecordBlock &operator=(RecordBlock &&other) noexcept;
    ~RecordBlock();

    MessageRecord *get();

private:
    MessageRecord *record = nullptr;
};

}  // namespace pellar
