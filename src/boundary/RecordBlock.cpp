#include "boundary/RecordBlock.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace pellar {

namespace {

MessageRecord *allocateRecord() {
    void *block = std::calloc(1, sizeof(MessageRecord));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return static_cast<MessageRecord *>(block);
}

}  // namespace

RecordBlock::RecordBlock() = default;

RecordBlock::RecordBlock(const RecordBlock & /*other*/) {}

RecordBlock &RecordBlock::operator=(const RecordBlock &other) {
    if (this != &other) {
        RecordBlock empty;
        std::swap(record, empty.record);
    }
    return *this;
}

RecordBlock::RecordBlock(RecordBlock &&other) noexcept : record(std::exchange(other.record, nullptr)) {}

RecordBlock &RecordBlock::operator=(RecordBlock &&other) noexcept {
    std::swap(record, other.record);
    return *this;
}

RecordBlock::~RecordBlock() { std::free(record); }

MessageRecord *RecordBlock::get() {
    if (record == nullptr) {
        record = allocateRecord();
    }
    return record;
}

}  // namespace pellar
