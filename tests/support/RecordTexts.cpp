/*
 * Looks up each expected name in the kit's field table and gathers every difference in one stream,
 * so a single failure shows them all and an empty stream means success.
 */
#include "RecordTexts.h"

#include <cstddef>
#include <sstream>

#include "kit/TextFields.h"
#include "kit/Utf.h"

namespace pellar::test {

::testing::AssertionResult hasTexts(const kit::OwnedRecord &record, const ExpectedTexts &expected) {
    std::ostringstream differences;
    // One flag per table field, set when the field is first named; a second entry for it counts as
    // a difference even if both texts agree.
    std::vector<bool> named(kit::textFields.size(), false);
    for (const auto &[name, text] : expected) {
        const auto index = kit::textFieldIndex(name);
        if (!index) {
            differences << "\n  " << name << ": no such text in a record";
            continue;
        }
        if (named[*index]) {
            differences << "\n  " << name << ": named twice";
            continue;
        }
        named[*index] = true;
        // The table holds a pointer to member, which picks the named string out of this record.
        const std::u16string &actual = record.*kit::textFields[*index].inOwned;
        if (actual != text) {
            differences << "\n  " << name << " is \"" << kit::toUtf8(actual) << "\", expected \"" << kit::toUtf8(text)
                        << "\"";
        }
    }
    const std::string found = differences.str();
    if (found.empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the record of \"" << kit::toUtf8(record.messageName) << "\":" << found;
}

}  // namespace pellar::test
