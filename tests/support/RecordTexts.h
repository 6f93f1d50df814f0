#pragma once

// The texts of a record compared with what a test expects, field by field of the host
// kit's table (kit/TextFields.h), each field named as the table names it:
//
//   EXPECT_TRUE(test::hasTexts(sent, {{"receiverKind", u"Applet"},
//                                     {"receiverAppletID", u"HXContainer_BL"},
//                                     {"senderAppletInstanceID", u""}}));
//
// Fields the test does not name are not compared; the flags are the test's own checks.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kit/OwnedRecord.h"

namespace pellar::test {

using ExpectedTexts = std::vector<std::pair<std::string_view, std::u16string>>;

// Success when each named field of the record holds its expected text. A failure names
// every field that differs with both texts, and every name that is no field of the
// table or is named twice.
::testing::AssertionResult hasTexts(const kit::OwnedRecord &record, const ExpectedTexts &expected);

}  // namespace pellar::test
