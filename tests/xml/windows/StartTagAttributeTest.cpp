// An attribute read from serialised markup, for the one declaration the Windows service
// may not give out as a node: found in the start tag alone, its references decoded.

#include <string>

#include <gtest/gtest.h>

#include "kit/Utf.h"
#include "xml/windows/StartTagAttribute.h"

namespace pellar::xmlservice {
namespace {

TEST(StartTagAttributeTest, ReadsTheNamedAttributeWithItsReferencesDecoded) {
    const struct {
        std::u16string markup;
        bool found;
        std::u16string value;
    } cases[] = {
        {u"<r xmlns=\"urn:d\"/>", true, u"urn:d"},
        {u"<p:r a='1' xmlns:x=\"urn:x\" xmlns = 'urn:d' b=\"2\"><c/></p:r>", true, u"urn:d"},
        {u"<r xmlns=\"a&amp;b&lt;&gt;&quot;&apos;&#38;&#x41;&#x1F600;\">", true, u"a&b<>\"'&A\U0001F600"},
        {u"<r xmlns=\"\"/>", true, u""},
        {u"<r xmlns:p=\"urn:p\" a='xmlns=\"no\"'/>", false, u""},
        {u"<r>xmlns=\"text\"</r>", false, u""},
        {u"<r xmlns=\"&unknown;\"/>", false, u""},
        {u"<r xmlns=\"cut", false, u""},
        {u"not markup", false, u""},
    };
    for (const auto &c : cases) {
        std::u16string value = u"untouched";
        EXPECT_EQ(startTagAttribute(c.markup, u"xmlns", value), c.found) << kit::toUtf8(c.markup);
        EXPECT_EQ(value, c.found ? c.value : u"untouched") << kit::toUtf8(c.markup);
    }
}

}  // namespace
}  // namespace pellar::xmlservice
