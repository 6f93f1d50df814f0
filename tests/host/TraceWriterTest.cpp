/*
 * Feeds events to a trace and checks what the text, diagram and quiet writers put into a string
 * stream. A shared exchange, with messages both ways, a log line, and a met and a failed
 * expectation, lets the writers be compared on the same input. Each test builds the stream first,
 * then the writer on it, then the trace on the writer, and reads the stream once the events are
 * told. Smaller tests cover escaping, cutting and odd messages on their own.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "trace/Trace.h"
#include "trace/TraceText.h"
#include "trace/formats/MermaidTraceWriter.h"
#include "trace/formats/QuietTraceWriter.h"
#include "trace/formats/TextTraceWriter.h"

namespace pellar::host {
namespace {

// One small exchange, told to a trace.
void tell(Trace &trace) {
    // The order is that of a real exchange: the applet's outbound message and its answer fall
    // between the inbound message and the answer to it. The tab in the outbound payload and its ;
    // # < > characters are there to exercise the escaping of the writers.
    trace.sessionStart("s.session", "/lib/libPellarAppBL.so", "/examples/Pellview");
    trace.stepStart(1, "message Init <data/>", "s.session:3");
    HostMessage in;
    in.senderAppletID = u"Host";
    in.receiverAppletID = u"Pellview_BL";
    in.messageName = u"Init";
    in.payload = u"<data/>";
    trace.inbound(in);
    HostMessage out;
    out.receiverKind = u"CmdCtr";
    out.senderAppletID = u"Pellview_BL";
    out.messageName = u"ZHDC.CmdCntr.registerMsg";
    out.payload = u"<msgTypes>\t <a;b#c></msgTypes>";
    trace.outbound(out, u"Pellview_BL");
    trace.note(u"CmdCtr", u"Pellview_BL registered for zhdc.app.UserContextData");
    const std::u16string answer = u"true";
    trace.outboundAnswer(out, u"Pellview_BL", &answer);
    trace.log(30, u"PellarAppBL", u"PELLAR_PANEL", u"Init message received for Panel");
    trace.inboundAnswer(u"Success");
    trace.expectation(true, "expect answer Success", "", "s.session:4");
    trace.expectation(false, "expect panel visible", "panel hidden", "s.session:5");
    trace.sessionEnd(false, "s.session: FAILED");
}

TEST(TextTraceWriter, ShowsDirectionPartiesNamePayloadAnswerAndLevels) {
    std::ostringstream out;
    TextTraceWriter writer(out);
    Trace trace(writer);
    tell(trace);
    const std::string text = out.str();
    // Each line is searched for by itself, so this list checks the wording and indentation of the
    // lines but not their order.
    for (const char *line : {
             "== 1. message Init <data/>    [s.session:3]\n",
             "IN     Host -> Pellview_BL : Init\n",
             "       payload: <data/>\n",
             "  OUT    Pellview_BL -> CmdCtr : ZHDC.CmdCntr.registerMsg\n",
             "         payload: <msgTypes>\\t <a;b#c></msgTypes>\n",
             "  PEER   CmdCtr: Pellview_BL registered for zhdc.app.UserContextData\n",
             "         answer:  true\n",
             "  LOG 30 PellarAppBL/PELLAR_PANEL: Init message received for Panel\n",
             "ANSWER Success\n",
             "ok     expect answer Success\n",
             "FAILED expect panel visible    [s.session:5]\n",
             "       seen: panel hidden\n",
             "s.session: FAILED\n",
         }) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
    }
}

TEST(TextTraceWriter, MakesControlCharactersVisible) {
    // The literal is split before the "e" because a hex escape takes every hex digit that follows:
    // \x01e would be one character.
    EXPECT_EQ(TextTraceWriter::visible("a\tb\nc\rd\x01"
                                       "e"),
              "a\\tb\\nc\\rd\\x01e");
    // Bytes above 0x7F that form valid UTF-8 are passed through, not shown as escapes.
    EXPECT_EQ(TextTraceWriter::visible("f\xC3\xBCr"), "f\xC3\xBCr");
    EXPECT_EQ(TextTraceWriter::visible(TraceText::from(u"a\xD800"
                                                       "b\xDC01")),
              "a\\uD800b\\uDC01");
}

TEST(TextTraceWriter, ShowsScriptedAnswersAndShortensHugeOnes) {
    std::ostringstream out;
    // A limit of 16 keeps 16 of the 100 nines and then states the full size, so a reader can tell
    // that the text was cut.
    TextTraceWriter writer(out, 16);
    Trace trace(writer);
    HostMessage m;
    m.receiverAppletID = u"HXContainer_BL";
    m.senderAppletID = u"Pellview_BL";
    m.messageName = u"OpenIDVJumpURL";
    AnswerRule rule;
    rule.memory = AnswerRule::Memory::staticText;
    rule.location = "s.session:3";
    trace.scripted(m, rule, u"0");
    const std::u16string huge(100, u'9');
    trace.outboundAnswer(m, u"Pellview_BL", &huge, true);
    // The answer is passed by pointer so that a null answer can be told from an empty one; it is
    // shown as (null).
    trace.outboundAnswer(m, u"Pellview_BL", nullptr, true);
    EXPECT_EQ(out.str(),
              "SCRIPT HXContainer_BL: answers OpenIDVJumpURL as the session says (static, s.session:3)\n"
              "       instead of: 0\n"
              "       answer:  9999999999999999... (100 bytes in all)\n"
              "       answer:  (null)\n");
}

TEST(TraceText, ACutNeverSplitsACharacter) {
    const std::string text = "ab\xC3\xBC\xF0\x9F\x98\x80";  // a, b, two bytes, four bytes
    // Each row is a limit and the cut expected for it. The characters start at bytes 0, 1, 2 and
    // 4, and the text ends at 8. Limit 3 falls inside the two-byte character and moves back to 2;
    // limits 5 and 7 fall inside the four-byte one and move back to 4; 100 is held to the length,
    // 8.
    const std::size_t cuts[][2] = {{0, 0}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {7, 4}, {8, 8}, {100, 8}};
    for (const auto &[limit, cut] : cuts) {
        EXPECT_EQ(TraceText::cutPoint(text, limit), cut) << limit;
    }
}

TEST(MermaidTraceWriter, WritesASequenceDiagramWithEscapedTexts) {
    std::ostringstream out;
    MermaidTraceWriter writer(out);
    Trace trace(writer);
    tell(trace);
    const std::string text = out.str();
    // A reverse search limited to position 0 can match only at the very start, so this tests that
    // the header comes first.
    EXPECT_EQ(text.rfind("sequenceDiagram\n", 0), 0u);
    for (const char *line : {
             "    participant BL as Pellview_BL\n",
             "    Note over Host,BL: 1. message Init #lt;data/#gt;\n",
             "    Host->>BL: Init\n",
             "    BL->>CmdCtr: ZHDC.CmdCntr.registerMsg\n",
             "    Note over CmdCtr: Pellview_BL registered for zhdc.app.UserContextData\n",
             "    CmdCtr-->>BL: true\n",
             "    Note right of BL: log 30 Init message received for Panel\n",
             "    BL-->>Host: Success\n",
             "    Note over Host: FAILED expect panel visible\n",
         }) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
    }
    // Expectations that were met are left out of the diagram; the failed one is in the list above.
    EXPECT_EQ(text.find("expect answer Success"), std::string::npos);
}

TEST(MermaidTraceWriter, EscapesSyntaxAndShortensLongTexts) {
    // The # and ; that an escape brings in must not be escaped again: ";" becomes "#59;" and stays
    // so. Replacing one kind of character after another over the whole text could break that. The
    // line break becomes a space, which keeps the text on one line.
    EXPECT_EQ(MermaidTraceWriter::escaped("a;b#c<d>&e%f\"\ng"), "a#59;b#35;c#lt;d#gt;#amp;e#37;f#quot; g");
    EXPECT_EQ(MermaidTraceWriter::escaped(""), "(empty)");
    EXPECT_EQ(MermaidTraceWriter::escaped(std::string(10, 'x'), 4), "xxxx...");
    // A cut never splits a UTF-8 sequence.
    EXPECT_EQ(MermaidTraceWriter::escaped("ab\xC3\xBC", 3), "ab...");
}

TEST(MermaidTraceWriter, GivesAnUnknownReceiverAParticipantOfItsOwn) {
    std::ostringstream out;
    MermaidTraceWriter writer(out);
    Trace trace(writer);
    trace.sessionStart("s", "l", "f");
    HostMessage m;
    m.receiverKind = u"Applet";
    m.receiverAppletID = u"Some.Applet";
    m.senderAppletID = u"Pellview_BL";
    m.messageName = u"Hello";
    trace.outbound(m, u"Pellview_BL");
    // The participant is declared directly before its first arrow. Its identifier has an
    // underscore for the dot, while the label keeps the name as it was sent.
    EXPECT_NE(out.str().find("    participant P_Some_Applet as Some.Applet\n    BL->>P_Some_Applet: Hello\n"),
              std::string::npos)
        << out.str();
}

// The message leaves senderAppletID unset, so the writers have to use the applet name passed along
// with each call. The text trace also says that the record names no sender.
TEST(TraceWriters, AMessageWithoutSenderIsDrawnFromTheLoadedApplet) {
    HostMessage m;
    m.receiverKind = u"Applet";
    m.receiverAppletID = u"LocManager_CoreExt";
    m.messageName = u"GetLocaleForApplet";
    std::ostringstream text;
    std::ostringstream diagram;
    TextTraceWriter textWriter(text);
    MermaidTraceWriter diagramWriter(diagram);
    Trace textTrace(textWriter);
    Trace diagramTrace(diagramWriter);
    diagramTrace.sessionStart("s", "l", "f");
    const std::u16string answer = u"en_US";
    for (Trace *trace : {&textTrace, &diagramTrace}) {
        trace->outbound(m, u"Pellview_BL");
        trace->outboundAnswer(m, u"Pellview_BL", &answer);
    }
    EXPECT_NE(text.str().find(
                  "OUT    Pellview_BL -> LocManager_CoreExt : GetLocaleForApplet    (the record names no sender)"),
              std::string::npos)
        << text.str();
    // The answer arrow runs the other way between the same two participants, so the fallback has
    // to serve both calls.
    EXPECT_NE(diagram.str().find("    BL->>Loc: GetLocaleForApplet\n    Loc-->>BL: en_US\n"), std::string::npos)
        << diagram.str();
}

TEST(QuietTraceWriter, PrintsOnlyWarningsFailuresAndTheOutcome) {
    std::ostringstream out;
    QuietTraceWriter writer(out);
    Trace trace(writer);
    tell(trace);
    trace.fault("the applet freed an answer twice");
    trace.warning("set applet-id has no effect");
    // An expectation with no "seen" text still gets a "seen:" line, with a fixed phrase in it.
    trace.expectation(false, "expect proxy-dialog", "", "s.session:9");
    // Comparing the whole output proves that the messages, the log line and the met expectation
    // print nothing. Events told after the session's end still appear, in the order they were
    // told.
    EXPECT_EQ(out.str(),
              "s.session:5: expectation not met: expect panel visible\n    seen: panel hidden\n"
              "s.session: FAILED\n"
              "fault: the applet freed an answer twice\n"
              "warning: set applet-id has no effect\n"
              "s.session:9: expectation not met: expect proxy-dialog\n    seen: (nothing to tell)\n");
    // Failed expectations and the warning do not add to the fault count.
    EXPECT_EQ(trace.faults(), 1);
}

}  // namespace
}  // namespace pellar::host
