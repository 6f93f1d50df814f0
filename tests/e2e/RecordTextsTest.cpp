// The comparison the end-to-end tests make of the records the applet sends
// (tests/support/RecordTexts.h): a check that passed whatever it was given would make
// every one of them pass.

#include <string>

#include <gtest/gtest.h>

#include "RecordTexts.h"
#include "kit/OwnedRecord.h"
#include "kit/TextFields.h"

namespace pellar::test {
namespace {

// Each round sets one field of a fresh record, so a name tied to the wrong member would read an
// empty text and fail the first check.
TEST(RecordTextsTest, ReadsEachFieldWhereTheRecordHoldsIt) {
    for (const kit::TextField &field : kit::textFields) {
        SCOPED_TRACE(std::string(field.name));
        kit::OwnedRecord record;
        record.*field.inOwned = u"set";
        EXPECT_TRUE(hasTexts(record, {{field.name, u"set"}}));
        // The same record must also fail against a wrong text, and the message must give the
        // field's name, the text found and the text expected.
        const ::testing::AssertionResult differs = hasTexts(record, {{field.name, u""}});
        EXPECT_FALSE(differs);
        EXPECT_NE(std::string(differs.message()).find(std::string(field.name) + " is \"set\", expected \"\""),
                  std::string::npos)
            << differs.message();
    }
}

TEST(RecordTextsTest, NamesEveryDifferenceAndEveryNameThatIsNoField) {
    kit::OwnedRecord record;
    record.messageName = u"Ping";
    record.receiverKind = u"Applet";
    // The second receiverKind matches the record and is still reported, because a repeated name is
    // an error in itself. All four complaints must stand in one message, so the comparison may not
    // stop at the first.
    const ::testing::AssertionResult result = hasTexts(
        record,
        {{"receiverKind", u"Core"}, {"payload", u"<p/>"}, {"receiver", u"Applet"}, {"receiverKind", u"Applet"}});
    EXPECT_FALSE(result);
    const std::string message = result.message();
    for (const char *part :
         {"record of \"Ping\"", "receiverKind is \"Applet\", expected \"Core\"", "payload is \"\", expected \"<p/>\"",
          "receiver: no such text", "receiverKind: named twice"}) {
        EXPECT_NE(message.find(part), std::string::npos) << part << " in: " << message;
    }
    // An empty list asks for nothing and passes, whatever the record holds.
    EXPECT_TRUE(hasTexts(record, {}));
}

}  // namespace
}  // namespace pellar::test
