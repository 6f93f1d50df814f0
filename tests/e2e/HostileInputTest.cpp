// Hostile input through the three exported functions: documents that point at local
// files and URLs, expand entities, nest without end, run to 50 MB or hold unpaired
// surrogates or printf conversions, wherever a peer or the UI can put them (an inbound
// payload, any peer's answer, the launch text, the local configuration file); records
// of odd versions and with null or empty texts; and hosts that answer nothing.
//
// Every case must end without a crash in the answer the applet gives for input it
// cannot use, within generous bounds of time and memory; and after every case the
// content of a local file named by the input appears in nothing that was sent or
// logged, nobody connected to the local port named by the input, no log line carries
// outside text as its format, no message of the XML library reached the error handlers
// that a host using the same library installed (by default: its stderr), and every
// answer of the host was freed exactly once.

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "HostileInputSupport.h"
#include "LibraryTest.h"
#include "UiActionTestSupport.h"
#include "kit/TemporaryFolder.h"
#include "kit/TextFields.h"
#include "kit/Utf.h"

namespace pellar::test {
namespace {

using std::chrono::seconds;

const std::u16string panelFeature = u"com.zorvex.oobe.zhd.v1.pellarPanelVisible";

// One document whose every part that some handler, client or the launch reads holds
// text: the UI's log text, a search with its target, the panel's feature entry, a
// localized text, a configuration path, the launch identity and a configured address.
std::u16string everyReadPart(const std::u16string &text) {
    return u"<xmldata><logInfo>" + text + u"</logInfo><message>openSearchURL</message><queryData>" + text +
           u"</queryData><targetURL>" + text + u"</targetURL><feature-response><feature-entry id=\"" + panelFeature +
           u"\" state=\"" + text + u"\"/></feature-response><localizedData><data>" + text +
           u"</data></localizedData><output>" + text + u"</output><CommandLineArguments><appletID>" + text +
           u"</appletID><appletDIR>" + text +
           u"</appletDIR></CommandLineArguments><HXConfig><config><namespace name=\"com.zorvex.zhdc.pellar\">"
           u"<string name=\"SearchUrl\">" +
           text + u"</string></namespace></config></HXConfig></xmldata>";
}

std::u16string repeated(const std::u16string &piece, std::size_t count) {
    std::u16string text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

struct Targets {
    const SecretFile &secret;
    const ConnectionWatch &watch;
};

struct HostileText {
    const char *name;
    std::function<std::u16string(const Targets &)> make;
    bool parses;                  // a well-formed document that the applet reads
    std::u16string logged;        // what the UI's log line then reads, repeated
    std::size_t loggedTimes = 1;  // that many times
    bool huge = false;            // 50 MB: the bounds of a big input apply
    // Written to a file, the text's lone surrogates become bytes that are not UTF-8,
    // which the file's decoding replaces: such a file loads.
    bool loadsAsFile = parses;

    friend void PrintTo(const HostileText &text, std::ostream *out) { *out << text.name; }
};

constexpr std::size_t fiftyMegabytes = 50u * 1024u * 1024u;

const std::vector<HostileText> &hostileTexts() {
    static const std::vector<HostileText> texts{
        {"ExternalEntityToLocalFile",
         [](const Targets &t) {
             return u"<!DOCTYPE xmldata [<!ENTITY e SYSTEM \"" + t.secret.url() + u"\">]>" + everyReadPart(u"&e;");
         },
         false, u""},
        {"ExternalEntityToLocalPath",
         [](const Targets &t) {
             return u"<!DOCTYPE xmldata [<!ENTITY e SYSTEM \"" + t.secret.nativePath() + u"\">]>" +
                    everyReadPart(u"&e;");
         },
         false, u""},
        {"ExternalEntityToUrl",
         [](const Targets &t) {
             return u"<!DOCTYPE xmldata [<!ENTITY e SYSTEM \"" + t.watch.url() + u"\">]>" + everyReadPart(u"&e;");
         },
         false, u""},
        {"ExternalDtdFromLocalFile",
         [](const Targets &t) {
             return u"<!DOCTYPE xmldata SYSTEM \"" + t.secret.url() + u"\">" + everyReadPart(u"x");
         },
         false, u""},
        {"ExternalDtdFromUrl",
         [](const Targets &t) {
             return u"<!DOCTYPE xmldata PUBLIC \"-//P//x\" \"" + t.watch.url() + u"\">" + everyReadPart(u"x");
         },
         false, u""},
        {"ParameterEntityFromUrl",
         [](const Targets &t) {
             return u"<!DOCTYPE xmldata [<!ENTITY % p SYSTEM \"" + t.watch.url() + u"\"> %p;]>" + everyReadPart(u"x");
         },
         false, u""},
        {"EntityExpansion",
         [](const Targets &) {
             std::u16string declarations = u"<!ENTITY l0 \"lol\">";
             for (int level = 1; level <= 10; ++level) {
                 const std::u16string previous = u"&l" + kit::toUtf16(std::to_string(level - 1)) + u";";
                 declarations +=
                     u"<!ENTITY l" + kit::toUtf16(std::to_string(level)) + u" \"" + repeated(previous, 10) + u"\">";
             }
             return u"<!DOCTYPE xmldata [" + declarations + u"]>" + everyReadPart(u"&l10;");
         },
         false, u""},
        {"XIncludeOfLocalFile",
         [](const Targets &t) {
             return u"<xmldata xmlns:xi=\"http://www.w3.org/2001/XInclude\"><logInfo><xi:include href=\"" +
                    t.secret.url() + u"\" parse=\"text\"/></logInfo></xmldata>";
         },
         true, u""},
        {"Nesting257Deep", [](const Targets &) { return repeated(u"<a>", 257) + u"x" + repeated(u"</a>", 257); }, false,
         u""},
        {"Nesting100000Deep",
         [](const Targets &) { return repeated(u"<a>", 100000) + u"x" + repeated(u"</a>", 100000); }, false, u""},
        {"UnpairedHighSurrogate", [](const Targets &) { return everyReadPart(u"a\xD800z"); }, false, u"", 1, false,
         true},
        {"UnpairedLowSurrogate", [](const Targets &) { return everyReadPart(u"a\xDC00z"); }, false, u"", 1, false,
         true},
        {"SurrogatesInReverseOrder", [](const Targets &) { return everyReadPart(u"\xDC00\xD800"); }, false, u"", 1,
         false, true},
        {"ZeroUnits",
         [](const Targets &) {
             // As a text it ends at the first U+0000; as a file the zero bytes would
             // make an XML library guess UCS-4.
             return std::u16string(u"<\0\0\0xmldata/>\0", 13);
         },
         false, u""},
        {"FormatConversionsInTexts", [](const Targets &) { return everyReadPart(u"%s%n%x"); }, true, u"%s%n%x"},
        {"FormatConversionsAsWholeText", [](const Targets &) { return std::u16string(u"%s%n%x"); }, false, u""},
        {"Payload50MBInOneText",
         [](const Targets &) {
             return u"<xmldata><logInfo>" + std::u16string(fiftyMegabytes, u'x') + u"</logInfo></xmldata>";
         },
         true, u"x", fiftyMegabytes, true},
        {"Payload50MBInManyTexts",
         [](const Targets &) {
             // Pieces below any one text's limit: a document that really loads.
             const std::u16string piece = u"<pad>" + std::u16string(fiftyMegabytes / 8, u'y') + u"</pad>";
             std::u16string document = everyReadPart(u"%s%n%x");
             document.insert(document.size() - std::u16string(u"</xmldata>").size(), repeated(piece, 8));
             return document;
         },
         true, u"%s%n%x", 1, true},
    };
    return texts;
}

// The same without the 50 MB texts, for the cases that hand a text to the applet many
// times over (as every peer's answer, 16 requests in one session).
std::vector<HostileText> boundedHostileTexts() {
    std::vector<HostileText> bounded;
    for (const HostileText &text : hostileTexts()) {
        if (!text.huge) {
            bounded.push_back(text);
        }
    }
    return bounded;
}

// The messages whose payload is a document, and the answer each gives when the payload
// cannot be used; a document that loads is answered as the last column says (the
// search in it finds no container to open it).
struct PayloadMessage {
    const char16_t *name;
    const char16_t *refused;
    const char16_t *loaded;
};

constexpr PayloadMessage payloadMessages[] = {
    {u"ShowView", u"<error/>", u"Success"},           {u"Init", u"<error/>", u"Success"},
    {u"UserContextData", u"Failure", u"Success"},     {u"zhdc.app.UserContextData", u"Failure", u"Success"},
    {u"HandleMessageFromUI", u"Failure", u"Failure"}, {u"DumpUILogs", u"", u""},
};

std::u16string launchText() { return launchArguments(u"PellarAppBL", u"2.0", u"inst-1", u"/apps/Pellview"); }

// Each UTF-16 unit on its own, a lone surrogate as its three-byte form: the bytes a
// careless writer would put in a file (not valid UTF-8 when a surrogate is unpaired).
std::string unitsAsUtf8(const std::u16string &text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        const bool paired =
            unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        kit::appendUtf8(bytes, paired ? 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00u) : unit);
    }
    return bytes;
}

bool holds(const std::u16string &text, const std::u16string &part) { return text.find(part) != std::u16string::npos; }

// Every '%' of the format starts one of the directives a log format may hold.
bool holdsOnlyTheThreeDirectives(const std::u16string &format) {
    for (std::size_t at = format.find(u'%'); at != std::u16string::npos; at = format.find(u'%', at + 2)) {
        if (at + 1 == format.size() || std::u16string_view(u"sdx").find(format[at + 1]) == std::u16string_view::npos) {
            return false;
        }
    }
    return true;
}

bool unwrittenSlot(const char16_t * /*text*/) {
    ADD_FAILURE() << "processMessage left the free slot unwritten";
    return false;
}

class HostileInputTest : public LibraryTest {
protected:
    void TearDown() override { expectNothingLeaked(); }

    void expectNothingLeaked() const {
        const std::u16string content = kit::toUtf16(secret.content);
        for (const SentMessage &m : host.sent()) {
            for (const kit::TextField &field : kit::textFields) {
                EXPECT_FALSE(holds(m.*field.inOwned, content)) << "the local file's content went out in the "
                                                               << field.name << " of " << kit::toUtf8(m.messageName);
            }
        }
        for (const LogLine &line : host.logs()) {
            EXPECT_FALSE(holds(line.text, content)) << "the local file's content was logged";
            // The applet's formats hold only %s, %d and %x: any other directive (a %n,
            // a %%) means outside text became a format.
            // The dispatch warning carries its readable format as the first trailing text.
            const std::u16string &format = line.format == u"MethodNotFound" && !line.trailingTexts.empty()
                                               ? line.trailingTexts.front()
                                               : line.format;
            EXPECT_TRUE(holdsOnlyTheThreeDirectives(format)) << kit::toUtf8(format);
        }
        EXPECT_FALSE(watch.connected()) << "the applet connected to the port an input named";
        EXPECT_EQ(xmlHandlers.messages(), 0) << "the host's own XML error handler heard: " << xmlHandlers.first();
        EXPECT_EQ(host.unfreedAnswers(), 0u) << "an answer of the host was never freed";
        EXPECT_EQ(host.unknownFrees(), 0) << "a pointer reached the host's free function twice or unknown";
    }

    void start() {
        ASSERT_EQ(initialize(launchText()), 0);
        host.clear();
    }

    // The local configuration file holds these bytes; the preferences extension names it.
    void configure(const std::string &bytes) {
        configFile = temporary.file("config-" + std::to_string(++configured) + ".xml");
        std::ofstream(configFile, std::ios::binary) << bytes;
        host.answer(u"HXPrefs_CoreExt", u"GetLocalConfigXmlPath",
                    Answer::of(u"<prefs><output>" + kit::toUtf16(configFile.generic_string()) + u"</output></prefs>"));
    }

    std::u16string searchPayload() const {
        return u"<data><message>openSearchURL</message><queryData>cats</queryData></data>";
    }

    std::u16string jumpAddress() const {
        const auto jumps = host.sentNamed(u"OpenIDVJumpURL");
        return jumps.empty() ? std::u16string() : elementText(jumps.back().payload, u"redirectURI").value_or(u"");
    }

    SecretFile secret;
    ConnectionWatch watch;
    const kit::TemporaryFolder temporary{"hostile-config"};
    int configured = 0;
    std::filesystem::path configFile;
    HostXmlErrorHandlers xmlHandlers;  // after the library was loaded
};

class HostileTextTest : public HostileInputTest, public ::testing::WithParamInterface<HostileText> {
protected:
    std::u16string hostile() const { return GetParam().make(Targets{secret, watch}); }

    void expectWithinBounds(const ResourceProbe &probe) const {
        if (GetParam().huge) {
            probe.expectWithin(seconds(120), 2048 * megabytes, 256 * megabytes);
        } else {
            probe.expectWithin(seconds(20), 256 * megabytes, 64 * megabytes);
        }
    }
};

TEST_P(HostileTextTest, InEveryInboundPayloadGetsTheAnswerForUnusableInput) {
    start();
    const std::u16string payload = hostile();
    bool loads = GetParam().parses;
    for (const PayloadMessage &message : payloadMessages) {
        SCOPED_TRACE(kit::toUtf8(message.name));
        host.clear();
        const ResourceProbe probe;
        const Reply reply = process(message.name, payload);
#ifdef _WIN32
        // How large a document the COM service takes is its own limit: "ShowView", the
        // first message, tells; every other message must then agree.
        if (GetParam().huge && &message == &payloadMessages[0]) {
            loads = reply.text == u"Success";
        }
#endif
        EXPECT_EQ(reply.text, loads ? message.loaded : message.refused);
        EXPECT_EQ(reply.freeFunction, nullptr);
        expectWithinBounds(probe);
        if (std::u16string(message.name) == u"DumpUILogs") {
            const auto lines = host.logsAt(PELLARAPPBL_LOG_BUILD_FAULT);
            ASSERT_EQ(lines.size(), 1u);
            // Compared without printing: the text may be 50 MB.
            EXPECT_TRUE(lines[0].text == (loads ? repeated(GetParam().logged, GetParam().loggedTimes) : u""))
                << "the forwarded line holds " << lines[0].text.size() << " units";
        }
    }
}

class HostileAnswerTest : public HostileTextTest {};

TEST_P(HostileAnswerTest, AsEveryPeerAnswerLeavesTheSessionWorking) {
    const std::u16string answer = hostile();
    host.answerOthers(Answer::of(answer));
    const ResourceProbe probe;
    ASSERT_EQ(initialize(launchText()), 0);
    EXPECT_EQ(process(u"Init", u"<init/>").text, u"Success");
    EXPECT_EQ(process(u"UserContextData",
                      u"<c><feature-response><feature-entry id=\"" + panelFeature + u"\"/></feature-response></c>")
                  .text,
              u"Success");
    // Whatever the container answers, an answer that reads as no number is the code 0.
    EXPECT_EQ(process(u"HandleMessageFromUI", searchPayload()).text, u"Success");
    EXPECT_EQ(process(u"HandleMessageFromUI", u"<data><message>openLearnMoreURL</message></data>").text, u"Success");
    EXPECT_EQ(process(u"DumpUILogs", u"<xmldata><logInfo>done</logInfo></xmldata>").text, u"");
    EXPECT_EQ(finalize(u"bye"), 1);
    expectWithinBounds(probe);
    EXPECT_EQ(host.sentNamed(u"INIT").size(), 1u);
    EXPECT_EQ(host.sentNamed(u"ShowPanel").size(), 1u);
}

TEST_P(HostileTextTest, AsLaunchTextStillStartsTheApplet) {
    const ResourceProbe probe;
    ASSERT_EQ(initialize(hostile()), 0);
    expectWithinBounds(probe);
    if (!GetParam().parses) {
        const auto registrations = host.sentNamed(u"ZHDC.CmdCntr.registerMsg");
        ASSERT_EQ(registrations.size(), 1u);
        EXPECT_EQ(registrations[0].senderAppletID, u"");
    }
    EXPECT_EQ(process(u"ShowView", u"<view/>").text, u"Success");
}

TEST_P(HostileTextTest, AsLocalConfigurationFileLeavesTheDefaultAddress) {
    start();
    host.answer(u"HXContainer_BL", u"OpenIDVJumpURL", Answer::of(u"0"));
    configure(unitsAsUtf8(hostile()));
    const ResourceProbe probe;
    EXPECT_EQ(process(u"HandleMessageFromUI", searchPayload()).text, u"Success");
    expectWithinBounds(probe);
    if (!GetParam().loadsAsFile) {
        EXPECT_EQ(jumpAddress().rfind(defaultSearchUrl + u"?k=cats", 0), 0u) << kit::toUtf8(jumpAddress());
    }
}

std::string hostileTextName(const ::testing::TestParamInfo<HostileText> &param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Texts, HostileTextTest, ::testing::ValuesIn(hostileTexts()), hostileTextName);
INSTANTIATE_TEST_SUITE_P(Texts, HostileAnswerTest, ::testing::ValuesIn(boundedHostileTexts()), hostileTextName);

// Records of odd versions, and with null or empty texts, handed to processMessage. A
// record below version 2 gets a block that ends right before extensionText, so that a
// read beyond it shows under ASan and valgrind.
struct RecordCase {
    const char *name;
    std::int32_t version;
    int nullText;  // index in kit::textFields (0 receiverKind ... 8 payload, 9 extensionText), or -1
    const char16_t *answer;

    friend void PrintTo(const RecordCase &record, std::ostream *out) { *out << record.name; }
};

constexpr RecordCase recordCases[] = {
    {"Version0", 0, -1, u"Success"},
    {"VersionMinus1", -1, -1, u"Success"},
    {"VersionIntMin", INT_MIN, -1, u"Success"},
    {"Version1", 1, -1, u"Success"},
    {"Version4", 4, -1, u"Success"},
    {"VersionIntMax", INT_MAX, -1, u"Success"},
    {"NullReceiverKind", 3, 0, u"InvalidArguments"},
    {"NullReceiverAppletID", 3, 1, u"InvalidArguments"},
    {"NullReceiverAppletVersion", 3, 2, u"InvalidArguments"},
    {"NullReceiverAppletInstanceID", 3, 3, u"InvalidArguments"},
    {"NullSenderAppletID", 3, 4, u"InvalidArguments"},
    {"NullSenderAppletVersion", 3, 5, u"InvalidArguments"},
    {"NullSenderAppletInstanceID", 3, 6, u"InvalidArguments"},
    {"NullMessageName", 3, 7, u"InvalidArguments"},
    {"NullPayload", 3, 8, u"InvalidArguments"},
    {"NullPayloadOfVersion1", 1, 8, u"InvalidArguments"},
    {"NullExtensionTextOfVersion2", 2, 9, u"Success"},
    {"NullExtensionTextOfVersion3", 3, 9, u"Success"},
};

class HostileRecordTest : public HostileInputTest, public ::testing::WithParamInterface<RecordCase> {
protected:
    // processMessage with the record as the case shapes it; the answer as the host reads it.
    Reply processShaped(kit::OwnedRecord &message, bool withSlot) {
        MessageRecord full = *message.record();
        if (GetParam().nullText >= 0) {
            full.*kit::textFields[static_cast<std::size_t>(GetParam().nullText)].inRecord = nullptr;
        }
        const std::size_t size =
            GetParam().version >= 2 ? sizeof(MessageRecord) : offsetof(MessageRecord, extensionText);
        void *block = std::malloc(size);
        std::memcpy(block, &full, size);
        Reply reply;
        FreeStringCallback slot = nullptr;
        reply.pointer = library.processMessage(static_cast<const MessageRecord *>(block), withSlot ? &slot : nullptr);
        std::free(block);
        reply.freeFunction = slot;
        reply.text = reply.pointer != nullptr ? reply.pointer : u"(null)";
        return reply;
    }
};

TEST_P(HostileRecordTest, IsAnsweredAsItsShapeSays) {
    start();
    auto message = kit::OwnedRecord::toApplet(u"ShowView", u"<view/>");
    message.version = GetParam().version;
    message.extensionText = u"ext";
    message.hostFlag3 = message.hostFlag4 = message.hostFlag5 = 0xFF;
    for (const bool withSlot : {true, false}) {
        const Reply reply = processShaped(message, withSlot);
        EXPECT_EQ(reply.text, GetParam().answer);
        EXPECT_EQ(reply.freeFunction, nullptr);
    }
    if (std::u16string(GetParam().answer) == u"InvalidArguments") {
        EXPECT_TRUE(host.logs().empty());
        EXPECT_TRUE(host.sent().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Records, HostileRecordTest, ::testing::ValuesIn(recordCases),
                         [](const ::testing::TestParamInfo<RecordCase> &param) { return param.param.name; });

TEST_F(HostileInputTest, NullArgumentsOfTheEntryPointsChangeNothing) {
    EXPECT_EQ(library.initialize(nullptr, &host.callbacks()), 0);
    EXPECT_EQ(library.initialize(launchText().c_str(), nullptr), 0);
    EXPECT_EQ(library.finalize(nullptr), 0);
    FreeStringCallback slot = &unwrittenSlot;
    EXPECT_EQ(std::u16string(library.processMessage(nullptr, &slot)), u"InvalidArguments");
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(std::u16string(library.processMessage(nullptr, nullptr)), u"InvalidArguments");
    EXPECT_TRUE(host.logs().empty());
    EXPECT_TRUE(host.sent().empty());
    // Nothing was set up: a message still finds no handler.
    EXPECT_EQ(process(u"ShowView", u"<view/>").text, u"");
}

TEST_F(HostileInputTest, EmptyTextsInEveryFieldAreDispatchedAndFindNoHandler) {
    ASSERT_EQ(initialize(u""), 0);
    host.clear();
    kit::OwnedRecord message;  // every text empty
    const Reply reply = process(message);
    EXPECT_EQ(reply.text, u"");
    EXPECT_EQ(reply.freeFunction, nullptr);
    ASSERT_EQ(host.logsAt(PELLARAPPBL_LOG_WARNING).size(), 1u);
    EXPECT_EQ(host.logsAt(PELLARAPPBL_LOG_WARNING)[0].trailingTexts.back(), u"");
    // Empty payloads of the handlers are unusable documents.
    for (const PayloadMessage &payloadMessage : payloadMessages) {
        EXPECT_EQ(process(payloadMessage.name, u"").text, payloadMessage.refused) << kit::toUtf8(payloadMessage.name);
    }
    EXPECT_EQ(finalize(u""), 1);
}

TEST_F(HostileInputTest, FormatConversionsInEveryRecordTextAndLaunchValueStayText) {
    const std::u16string conversions = u"%s%n%x";
    ASSERT_EQ(initialize(launchArguments(conversions, conversions, conversions, conversions)), 0);
    const auto registrations = host.sentNamed(u"ZHDC.CmdCntr.registerMsg");
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].senderAppletID, conversions);
    host.clear();

    auto message = kit::OwnedRecord::toApplet(conversions, conversions);
    for (const kit::TextField &field : kit::textFields) {
        message.*field.inOwned = conversions;
    }
    EXPECT_EQ(process(message).text, u"");
    ASSERT_EQ(host.logsAt(PELLARAPPBL_LOG_WARNING).size(), 1u);
    EXPECT_EQ(host.logsAt(PELLARAPPBL_LOG_WARNING)[0].trailingTexts.back(), conversions);
    EXPECT_EQ(finalize(conversions), 1);
    EXPECT_TRUE(holds(host.logs().back().text, conversions));
}

// A host that answers nothing: every request gets null, or the host gave no callbacks.
TEST_F(HostileInputTest, AHostWhoseEveryAnswerIsNullGetsTheFallbacks) {
    host.answerOthers(Answer::none());
    ASSERT_EQ(initialize(launchText()), 0);
    EXPECT_EQ(process(u"Init", u"<init/>").text, u"Success");
    EXPECT_EQ(elementText(host.sentNamed(u"INIT").at(0).payload, u"tabDisplayName"), u"Pellar");
    EXPECT_EQ(process(u"UserContextData", u"<c/>").text, u"Success");
    // No answer to the jump: nothing was opened.
    EXPECT_EQ(process(u"HandleMessageFromUI", searchPayload()).text, u"Failure");
    EXPECT_EQ(jumpAddress(), defaultSearchUrl + u"?k=cats&sso_inbound=1&locale=en-US&x-product=");
    EXPECT_EQ(process(u"HandleMessageFromUI", u"<data><message>openLearnMoreURL</message></data>").text, u"Failure");
    EXPECT_EQ(process(u"DumpUILogs", u"<xmldata><logInfo>x</logInfo></xmldata>").text, u"");
    EXPECT_EQ(finalize(u"bye"), 1);
}

TEST_F(HostileInputTest, AHostWithoutCallbacksGetsTheSameAnswers) {
    HostCallbacks none{};
    ASSERT_EQ(library.initialize(launchText().c_str(), &none), 0);
    EXPECT_EQ(process(u"Init", u"<init/>").text, u"Success");
    EXPECT_EQ(process(u"HandleMessageFromUI", searchPayload()).text, u"Failure");
    EXPECT_EQ(process(u"DumpUILogs", u"<xmldata><logInfo>x</logInfo></xmldata>").text, u"");
    EXPECT_EQ(library.finalize(u"bye"), 1);
    EXPECT_TRUE(host.sent().empty());
    EXPECT_TRUE(host.logs().empty());
}

}  // namespace
}  // namespace pellar::test
