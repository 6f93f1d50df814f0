/*
 * Tests the reader of KEY=TEXT dictionaries, both from text in memory and from a file. Either way
 * a failure gives an empty result and leaves its reason in the caller's error string, and the
 * tests check that wording too.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "kit/TemporaryFolder.h"
#include "peers/Dictionary.h"

namespace pellar::host {
namespace {

TEST(Dictionary, ReadsEntriesCommentsBomAndCrLf) {
    std::string error;
    // Only the first '=' separates key and text, and blanks around both are dropped: "Heading =
    // Meet = Pellar " gives the text "Meet = Pellar". The last line ends without a newline and
    // still counts, which makes four entries.
    auto d = Dictionary::parse(
        "\xEF\xBB\xBF# comment\r\n\r\n$$$/ZHDC/Pellview/TabName=Pellar\r\n"
        "  $$$/ZHDC/Pellview/Heading =  Meet = Pellar \n"
        "$$$/ZHDC/Pellview/Empty=\n"
        "$$$/ZHDC/Pellview/Umlaut=f\xC3\xBCr",
        "de.dict", error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->size(), 4u);
    EXPECT_EQ(*d->lookup(u"$$$/ZHDC/Pellview/TabName"), u"Pellar");
    EXPECT_EQ(*d->lookup(u"$$$/ZHDC/Pellview/Heading"), u"Meet = Pellar");
    EXPECT_EQ(*d->lookup(u"$$$/ZHDC/Pellview/Empty"), u"");
    EXPECT_EQ(*d->lookup(u"$$$/ZHDC/Pellview/Umlaut"), u"f\u00FCr");
    // Keys are case-sensitive. An unknown key gives null, which keeps it apart from a key whose
    // text is empty.
    EXPECT_EQ(d->lookup(u"$$$/ZHDC/Pellview/tabname"), nullptr);
}

TEST(Dictionary, ReportsMistakesWithTheirLine) {
    struct Case {
        const char *text;
        const char *error;
    } cases[] = {
        {"a=1\nno separator\n", "x.dict:2: expected KEY=TEXT"},
        {"# c\n=text\n", "x.dict:2: empty key"},
        {"a=1\r\nb=2\r\na=3\r\n", "x.dict:3: key 'a' given twice"},
    };
    for (const auto &c : cases) {
        std::string error;
        EXPECT_FALSE(Dictionary::parse(c.text, "x.dict", error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(Dictionary, LoadsAFileAndNamesAMissingOne) {
    const kit::TemporaryFolder temporary("dictionary-test");
    const auto file = temporary.file("test.dict");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load reads it.
    std::ofstream(file, std::ios::binary) << "k=v\n";
    std::string error;
    auto d = Dictionary::load(file, error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(*d->lookup(u"k"), u"v");
    std::filesystem::remove(file);
    EXPECT_FALSE(Dictionary::load(file, error));
    EXPECT_NE(error.find("cannot be read: no such file"), std::string::npos) << error;
}

}  // namespace
}  // namespace pellar::host
