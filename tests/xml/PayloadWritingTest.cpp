// writePayload and the XML layer's payload writer: a builder's one description of its
// payload, written directly where it can be and through the XML layer where it cannot,
// with that layer's refusals deciding what is left out.

#include <string>

#include <gtest/gtest.h>

#include "XmlTestSupport.h"
#include "xml/DirectMarkup.h"
#include "xml/ParserPayloadWriter.h"
#include "xml/PayloadWriting.h"

namespace pellar::test {
namespace {

const std::u16string loneSurrogate(1, char16_t(0xD800));

class PayloadWritingTest : public XmlLogTest {
protected:
    ~PayloadWritingTest() override { DirectMarkup::setEnabled(true); }

    // The same document; on a platform whose service writes as the direct writer does,
    // the same bytes.
    static void expectMarkup(const std::u16string &markup, const std::u16string &expected) {
        EXPECT_EQ(structureOf(markup), structureOf(expected));
        if (xmlservice::serialisesAsDirectMarkup()) {
            EXPECT_EQ(markup, expected);
        }
    }
};

// What the layer refuses is left out with its line, and the build goes on: an element
// whose text is refused takes no attribute, and what goes into a refused element is
// refused with it.
TEST_F(PayloadWritingTest, TheXmlLayerLeavesOutWhatItRefusesAndGoesOn) {
    ParserPayloadWriter writer(u"root", WithoutDocument::giveUp);
    ASSERT_TRUE(writer.usable());
    EXPECT_TRUE(writer.addElement(u"kept", u"1"));
    EXPECT_FALSE(writer.addElement(u"text", loneSurrogate));
    EXPECT_FALSE(writer.addElement(u"withAttribute", loneSurrogate, u"id", u"x"));
    EXPECT_FALSE(writer.addElement(u"attribute", u"2", u"id", loneSurrogate));
    EXPECT_FALSE(writer.openElement(u"bad name"));
    EXPECT_FALSE(writer.addElement(u"inside", u"3"));
    writer.closeElement();
    EXPECT_TRUE(writer.openElement(u"list"));
    EXPECT_TRUE(writer.addElement(u"item", u"4", u"id", u"y"));
    writer.closeElement();
    EXPECT_TRUE(writer.addElement(u"last", u""));
    std::u16string markup;
    ASSERT_TRUE(writer.serialise(markup));
    expectMarkup(markup,
                 u"<root><kept>1</kept><attribute>2</attribute><list><item id=\"y\">4</item></list><last/></root>");

    ASSERT_EQ(lines().size(), 5u) << linesForHumans();
    const int levels[] = {40, 40, 50, 40, 20};
    for (std::size_t index = 0; index < lines().size(); ++index) {
        EXPECT_EQ(lines()[index].level, levels[index]) << index;
    }
    EXPECT_EQ(lines()[4].text, u"addChildToNode ... node is null!");
}

TEST_F(PayloadWritingTest, BothWritersRunTheOneDescription) {
    int runs = 0;
    const auto shape = [&](PayloadWriter &writer) {
        ++runs;
        writer.addElement(u"a", u"x & y");
        writer.openElement(u"b");
        writer.addElement(u"c", u"", u"id", u"\"q\"");
        writer.closeElement();
        return true;
    };
    const std::u16string expected = u"<r><a>x &amp; y</a><b><c id=\"&quot;q&quot;\"/></b></r>";
    for (const bool direct : {true, false}) {
        DirectMarkup::setEnabled(direct);
        runs = 0;
        std::u16string output;
        EXPECT_EQ(writePayload(u"r", WithoutDocument::giveUp, shape, output), PayloadOutcome::written);
        expectMarkup(output, expected);
        EXPECT_EQ(runs, 1) << direct;
    }
    expectNoLines();
}

// A text the direct writer cannot take sends the whole payload through the XML layer,
// the description run a second time there.
TEST_F(PayloadWritingTest, WhatTheDirectWriterCannotTakeGoesThroughTheXmlLayer) {
    int runs = 0;
    const auto shape = [&](PayloadWriter &writer) {
        ++runs;
        writer.addElement(u"refused", loneSurrogate);
        writer.addElement(u"kept", u"k");
        return true;
    };
    std::u16string output;
    EXPECT_EQ(writePayload(u"r", WithoutDocument::giveUp, shape, output), PayloadOutcome::written);
    expectMarkup(output, u"<r><kept>k</kept></r>");
    EXPECT_EQ(runs, DirectMarkup::enabled() ? 2 : 1);
    ASSERT_EQ(lines().size(), 1u) << linesForHumans();
    EXPECT_EQ(lines()[0].level, 40);
}

// A description that answers false stops the payload: nothing is serialised and the
// output stays as it was, on either writer.
TEST_F(PayloadWritingTest, ADescriptionThatAnswersFalseLeavesTheOutputAlone) {
    for (const bool direct : {true, false}) {
        DirectMarkup::setEnabled(direct);
        std::u16string output = u"untouched";
        const auto shape = [](PayloadWriter &writer) {
            writer.addElement(u"a", u"1");
            return false;
        };
        EXPECT_EQ(writePayload(u"r", WithoutDocument::giveUp, shape, output), PayloadOutcome::incomplete);
        EXPECT_EQ(output, u"untouched");
    }
    expectNoLines();
}

}  // namespace
}  // namespace pellar::test
