/*
 * Pins down the JSON Lines form of a trace. The first test checks the escaping of single texts;
 * the second sends events through Trace into a JsonTraceWriter on a string stream and compares the
 * whole output at the end. Each Trace call there gives one line. As the comparison is by text, the
 * order of the fields counts as well as their values.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "trace/Trace.h"
#include "trace/TraceText.h"
#include "trace/formats/JsonTraceWriter.h"

namespace pellar::host {
namespace {

TEST(JsonTraceWriter, WritesTextsAsJsonStringsWithoutLoss) {
    // The text with a nul is built with its length, 7, because a constructor that takes only the
    // pointer would stop at the nul. In the last row the first \xDBFF has no partner and is
    // escaped, while the second pairs with \xDC00 to U+10FC00 and is written as the four bytes F4
    // 8F B0 80.
    struct Case {
        std::u16string text;
        const char *json;
    } cases[] = {
        {u"plain", "\"plain\""},
        {u"a\"b\\c/d", "\"a\\\"b\\\\c/d\""},
        {u"\t\n\r\x01\x1f\x7f", "\"\\t\\n\\r\\u0001\\u001f\\u007f\""},
        {std::u16string(u"nul\0end", 7), "\"nul\\u0000end\""},
        {u"f\u00fcr \u20ac \U0001F600", "\"f\xC3\xBCr \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        // Lone surrogates of the applet's UTF-16 keep their number.
        {u"x\xD800y", "\"x\\ud800y\""},
        {u"\xDFFF", "\"\\udfff\""},
        {u"\xDBFF\xDBFF\xDC00", "\"\\udbff\xF4\x8F\xB0\x80\""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(JsonTraceWriter::string(TraceText::from(c.text)), c.json) << c.json;
    }
    // A byte that starts no UTF-8 sequence (a session file that is no UTF-8) still
    // gives valid JSON.
    EXPECT_EQ(JsonTraceWriter::string("a\xFF"
                                      "b\xC3"),
              "\"a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\"");
}

TEST(JsonTraceWriter, OneObjectALineWithTheFieldsOfItsEvent) {
    std::ostringstream out;
    JsonTraceWriter writer(out);
    Trace trace(writer);
    trace.stepStart(2, "search \"a b\"", "s.session:4");
    HostMessage m;
    // The kind does not show in the expected lines; the receiver is named there by its applet ID.
    m.receiverKind = u"Applet";
    m.receiverAppletID = u"HXContainer_BL";
    m.senderAppletID = u"Pellview_BL";
    m.messageName = u"OpenIDVJumpURL";
    m.payload = u"<x a=\"1\"/>";
    trace.outbound(m, u"Pellview_BL");
    AnswerRule rule;
    // The rule's kind appears as "memory":"null" in the scripted line, and the "0" passed to
    // scripted appears beside it as "instead".
    rule.kind = AnswerRule::Kind::null;
    rule.location = "s.session:3";
    trace.scripted(m, rule, u"0");
    // A null pointer is written as the JSON value null without quotes, so it cannot be confused
    // with an answer whose text is "null". The last argument becomes "scripted".
    trace.outboundAnswer(m, u"Pellview_BL", nullptr, true);
    trace.log(30, u"PellarAppBL", u"PELLAR_PANEL", u"openIDVJumpUrl got no answer");
    trace.expectation(false, "expect answer Success", "answer \"Failure\"", "s.session:5");
    // The pairs are added to the outcome line in the order given, behind its fixed fields, and
    // only the totals passed here appear.
    trace.sessionEnd(false, "s: FAILED", {{"steps", 1}, {"failed", 1}});
    EXPECT_EQ(out.str(),
              "{\"event\":\"step\",\"number\":2,\"step\":\"search \\\"a b\\\"\",\"location\":\"s.session:4\"}\n"
              "{\"event\":\"out\",\"from\":\"Pellview_BL\",\"to\":\"HXContainer_BL\",\"message\":\"OpenIDVJumpURL\","
              "\"payload\":\"<x a=\\\"1\\\"/>\",\"senderNamed\":true}\n"
              "{\"event\":\"scripted\",\"peer\":\"HXContainer_BL\",\"message\":\"OpenIDVJumpURL\",\"memory\":\"null\","
              "\"instead\":\"0\",\"location\":\"s.session:3\"}\n"
              "{\"event\":\"peer-answer\",\"from\":\"HXContainer_BL\",\"to\":\"Pellview_BL\",\"answer\":null,"
              "\"scripted\":true}\n"
              "{\"event\":\"log\",\"level\":30,\"module\":\"PellarAppBL\",\"component\":\"PELLAR_PANEL\","
              "\"text\":\"openIDVJumpUrl got no answer\"}\n"
              "{\"event\":\"expectation\",\"expectation\":\"expect answer Success\",\"met\":false,"
              "\"location\":\"s.session:5\",\"seen\":\"answer \\\"Failure\\\"\"}\n"
              "{\"event\":\"outcome\",\"passed\":false,\"outcome\":\"s: FAILED\",\"steps\":1,\"failed\":1}\n");
}

}  // namespace
}  // namespace pellar::host
