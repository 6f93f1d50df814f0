// The block format of the reference: what a well-formed block becomes, and that a line
// the format does not know is reported instead of being skipped (a typo would otherwise
// drop an expectation without anyone noticing).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PellarAppBL/PellarAppBL.h"
#include "kit/document/ExchangeParser.h"

namespace pellar::document {
namespace {

TEST(ExchangeParserTest, ReadsEveryKindOfLine) {
    const Exchange exchange = ExchangeParser::parse(
        {
            "# a comment",
            "launch <CommandLineArguments>",
            "    <appletID>A</appletID></CommandLineArguments>",
            "given HXContainer_BL getIDVClientID << X1",
            "given LocManager_CoreExt GetLocaleForApplet",
            "config <HXConfig/>",
            "first Init <data/>",
            "in HandleMessageFromUI <data>",
            "    <message>openSearchURL</message></data>",
            "log 30 PellarAppBL/PELLAR_PANEL Inside HandleMessagesFromUI",
            "out ZHDC.CmdCntr.registerMsg to CmdCtr:: from A:1.0:i async",
            "    <a>",
            "\t</a>",
            "<<",
            "out GetLocaleForApplet to Applet:LocManager_CoreExt:1.0 from ::",
            "",
            "answer",
        },
        10);
    ASSERT_EQ(exchange.error, "");
    EXPECT_EQ(exchange.line, 10);
    EXPECT_EQ(exchange.launch, u"<CommandLineArguments><appletID>A</appletID></CommandLineArguments>");
    ASSERT_EQ(exchange.given.size(), 2u);
    EXPECT_EQ(exchange.given[0].receiver, u"HXContainer_BL");
    EXPECT_EQ(exchange.given[0].text, u"X1");
    EXPECT_FALSE(exchange.given[1].text.has_value());
    EXPECT_EQ(exchange.config, u"<HXConfig/>");
    ASSERT_EQ(exchange.first.size(), 1u);
    EXPECT_EQ(exchange.first[0].name, u"Init");
    EXPECT_EQ(exchange.in.name, u"HandleMessageFromUI");
    EXPECT_EQ(exchange.in.payload, u"<data><message>openSearchURL</message></data>");
    ASSERT_EQ(exchange.steps.size(), 3u);
    const LogStep *log = exchange.steps[0].log();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(exchange.steps[0].out(), nullptr) << "a step is one thing";
    EXPECT_EQ(log->level, PELLARAPPBL_LOG_PROGRESS);
    EXPECT_EQ(log->source, u"PellarAppBL/PELLAR_PANEL");
    EXPECT_EQ(log->text, u"Inside HandleMessagesFromUI");
    ASSERT_NE(exchange.steps[1].out(), nullptr);
    ASSERT_NE(exchange.steps[2].out(), nullptr);
    const OutboundStep &registration = *exchange.steps[1].out();
    EXPECT_EQ(registration.receiverKind, u"CmdCtr");
    EXPECT_EQ(registration.receiverAppletID, u"");
    EXPECT_EQ(registration.senderAppletInstanceID, u"i");
    EXPECT_TRUE(registration.async);
    EXPECT_EQ(registration.payload, u"<a></a>");
    EXPECT_EQ(registration.reply, u"");  // "<<" alone: an empty answer
    const OutboundStep &locale = *exchange.steps[2].out();
    EXPECT_EQ(locale.senderAppletID, u"");
    EXPECT_FALSE(locale.async);
    EXPECT_FALSE(locale.reply.has_value());  // no "<<": no answer at all
    EXPECT_EQ(exchange.answer, u"");
}

TEST(ExchangeParserTest, ReportsLinesOutsideTheFormat) {
    const std::vector<std::vector<std::string>> broken = {
        {"in Init <data/>", "ot INIT to Applet:Pellview_UI:1.0 from A:1.0:i"},
        {"in Init <data/>", "out INIT to Applet:Pellview_UI from A:1.0:i"},
        {"in Init <data/>", "out INIT to Applet:Pellview_UI:1.0 A:1.0:i"},
        {"in Init <data/>", "out INIT to Applet:Pellview_UI:1.0 from A:1.0:i sync"},
        {"in Init <data/>", "<< Success"},
        {"in Init <data/>", "log PellarAppBL text"},
        {"given HXContainer_BL getIDVClientID X1"},
        {"    <data/>"},
    };
    for (const auto &lines : broken) {
        EXPECT_NE(ExchangeParser::parse(lines, 1).error, "") << lines.back();
    }
}

}  // namespace
}  // namespace pellar::document
