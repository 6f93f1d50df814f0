/*
 * Tests the peer that answers an applet's localization requests from dictionary files. The fixture
 * writes two small dictionaries into a temporary folder, maps the applet's Windows directory onto
 * it and builds the context the peer works with. A test picks a locale in settings, sends a
 * request through ask and usually reads the answer back through texts. Problems show in the trace:
 * warnings are counted by the recording writer, faults and errors by the trace itself. The last
 * test checks the pseudo locale's texts without the fixture.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "RecordingTraceWriter.h"
#include "kit/TemporaryFolder.h"
#include "peers/LocalizationPeer.h"
#include "peers/PseudoLocale.h"
#include "peers/XmlReader.h"

namespace pellar::host {
namespace {

class LocalizationPeerTest : public ::testing::Test {
protected:
    // One folder per test: ctest runs the tests of this fixture in parallel processes.
    const kit::TemporaryFolder temporary{"localization"};
    // Members are initialised in the order they are declared, so temporary has to stand before
    // root, and root before dictionaries and folder.
    std::filesystem::path root = temporary.path();
    std::filesystem::path dictionaries = root / "Pellview" / "resource" / "Dictionary";
    PeerSettings settings;
    AppletFolder folder{u"C:\\Apps\\Pellview", root / "Pellview"};
    Observations observed;
    RecordingTraceWriter writer;
    Trace trace{writer};
    // The context follows later changes to settings: tests set settings.locale after it was built,
    // and the answers change with it.
    PeerContext context{settings, folder, observed, trace};
    LocalizationPeer peer;

    // The directories come first because an ofstream creates a file but not its folder. The German
    // dictionary has no Heading, which the first test relies on.
    void SetUp() override {
        std::filesystem::create_directories(dictionaries);
        write("en_US.dict", "$$$/ZHDC/Pellview/TabName=Pellar\n$$$/ZHDC/Pellview/Heading=Fish & <Chips>\n");
        write("de_DE.dict", "$$$/ZHDC/Pellview/TabName=Pellar DE\n");
    }

    // Opening the stream empties an existing file, so a second write under the same name replaces
    // the dictionary from SetUp. The stream closes at the end of the statement, before the peer
    // reads.
    void write(const char *name, const char *text) { std::ofstream(dictionaries / name, std::ios::binary) << text; }

    // Path and keys are pasted in without escaping, so both have to be valid XML content already;
    // keys is a run of data elements or empty.
    static std::u16string request(const std::u16string &path, const std::u16string &keys) {
        return u"<localize><appletID>Pellview_BL</appletID><appletVersion>1.0</appletVersion><path>" + path +
               u"</path><localizeData>" + keys + u"</localizeData></localize>";
    }

    // Calls within one test go to the same peer object, so what it remembers from one request
    // still holds for the next.
    std::u16string ask(const std::u16string &name, const std::u16string &payload) {
        HostMessage m;
        m.receiverKind = u"Applet";
        m.receiverAppletID = LocalizationPeer::appletID;
        m.senderAppletID = u"Pellview_BL";
        m.messageName = name;
        m.payload = payload;
        return peer.answer(m, context);
    }

    // The texts of an answer, in order, as the applet reads them.
    static std::vector<std::u16string> texts(const std::u16string &answer) {
        std::vector<std::u16string> out;
        auto root = XmlReader::parse(answer);
        // An ASSERT macro cannot be used in a function that returns a value, so the failure is
        // only recorded and the check below keeps a null root from being used.
        EXPECT_TRUE(root) << "not XML";
        if (root) {
            EXPECT_EQ(root->name, u"localizedData");
            for (const XmlElement *d : root->findAll(u"data")) {
                out.push_back(d->text);
            }
        }
        return out;
    }
};

TEST_F(LocalizationPeerTest, AnswersFromTheDictionaryOfTheSessionLocale) {
    auto path = u"C:\\Apps\\Pellview\\resource\\Dictionary";
    // The expected text has a bare & and <, so the peer must escape them in its answer; otherwise
    // texts could not parse it as XML.
    EXPECT_EQ(texts(ask(u"LocalizeData", request(path, u"<data>$$$/ZHDC/Pellview/Heading</data>"))),
              std::vector<std::u16string>{u"Fish & <Chips>"});
    settings.locale = u"de_DE";
    // A key the German dictionary lacks gives an empty text in its place, so answers stay in step
    // with the keys. The English text is not used for a single key, and no warning is given.
    EXPECT_EQ(texts(ask(u"LocalizeData", request(path,
                                                 u"<data>$$$/ZHDC/Pellview/TabName</data>"
                                                 u"<data>$$$/ZHDC/Pellview/Heading</data>"))),
              (std::vector<std::u16string>{u"Pellar DE", u""}));
    EXPECT_EQ(writer.count(TraceEvent::Kind::warning), 0);
}

TEST_F(LocalizationPeerTest, ALocaleWithoutDictionaryFallsBackToEnglishWithOneWarning) {
    settings.locale = u"fr_FR";
    auto path = u"C:/apps/pellview/resource/Dictionary";
    // Both requests are answered in English, but the lack of a French dictionary is reported only
    // the first time.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(texts(ask(u"LocalizeData", request(path, u"<data>$$$/ZHDC/Pellview/TabName</data>"))),
                  std::vector<std::u16string>{u"Pellar"});
    }
    EXPECT_EQ(writer.count(TraceEvent::Kind::warning), 1);
}

TEST_F(LocalizationPeerTest, RefusesAFolderOutsideTheAppletDirectory) {
    // Three steps up from Dictionary is root, beside Pellview, and the path requested below climbs
    // just as far. The file and its key really exist there, so the empty text can only come from
    // the refusal.
    write("../../../secret.dict", "$$$/ZHDC/Pellview/TabName=leaked\n");
    settings.locale = u"secret";
    auto answer = ask(u"LocalizeData", request(u"C:\\Apps\\Pellview\\resource\\Dictionary\\..\\..\\..",
                                               u"<data>$$$/ZHDC/Pellview/TabName</data>"));
    EXPECT_EQ(texts(answer), std::vector<std::u16string>{u""});
    EXPECT_EQ(writer.count(TraceEvent::Kind::warning), 1);
}

TEST_F(LocalizationPeerTest, ABrokenDictionaryIsAnErrorOfTheHostsFiles) {
    // Without a '=' this line is no KEY=TEXT entry. The applet still gets an answer, with an empty
    // text, while the mistake counts as an error and not as a fault of the applet.
    write("en_US.dict", "$$$/ZHDC/Pellview/TabName Pellar\n");
    auto answer = ask(u"LocalizeData",
                      request(u"C:\\Apps\\Pellview\\resource\\Dictionary", u"<data>$$$/ZHDC/Pellview/TabName</data>"));
    EXPECT_EQ(texts(answer), std::vector<std::u16string>{u""});
    EXPECT_EQ(trace.errors(), 1);
}

TEST_F(LocalizationPeerTest, ARequestThatIsNotXmlOrAsksForNothingIsAFault) {
    // The first payload never closes its element; the second is well-formed but has no data
    // element. Each adds one fault.
    ask(u"LocalizeData", u"<localize>");
    ask(u"LocalizeData", request(u"C:\\Apps\\Pellview\\resource\\Dictionary", u""));
    EXPECT_EQ(trace.faults(), 2);
}

TEST_F(LocalizationPeerTest, TellsTheSessionLocale) {
    settings.locale = u"de_DE";
    std::u16string payload =
        u"<localize><appletID>Pellview_BL</appletID><appletVersion>1.0</appletVersion>"
        u"<path>C:\\Apps\\Pellview\\resource\\Dictionary</path></localize>";
    // The locale comes back as bare text, not wrapped in XML, so it is compared directly and not
    // through texts.
    EXPECT_EQ(ask(u"GetLocaleForApplet", payload), u"de_DE");
    EXPECT_EQ(writer.count(TraceEvent::Kind::warning), 0);
    // A message name the peer does not know gets an empty answer and a warning.
    EXPECT_EQ(ask(u"Translate", payload), u"");
    EXPECT_EQ(writer.count(TraceEvent::Kind::warning), 1);
}

TEST_F(LocalizationPeerTest, ThePseudoLocaleServesTheEnglishTextsAccentedBracketedAndLonger) {
    // No dictionary is written for this locale: the texts come from en_US.dict and are changed on
    // the way. Heading has 14 characters, and two fifths of that, 5.6, rounds up to the 6 dots
    // expected below.
    settings.locale = PseudoLocale::name;
    auto path = u"C:\\Apps\\Pellview\\resource\\Dictionary";
    auto served = texts(ask(u"LocalizeData", request(path,
                                                     u"<data>$$$/ZHDC/Pellview/Heading</data>"
                                                     u"<data>$$$/ZHDC/Pellview/Missing</data>")));
    // Markup characters survive the trip; a key English has no text for stays empty, so
    // the applet's own default shows in plain English.
    EXPECT_EQ(served, (std::vector<std::u16string>{u"[Ƒíšĥ & <Çĥíþš> ······]", u""}));
    EXPECT_EQ(writer.count(TraceEvent::Kind::warning), 0);
}

TEST(PseudoLocaleTest, AccentsLettersKeepsTheRestAndAddsTwoFifths) {
    struct Case {
        std::u16string_view english;
        std::u16string_view pseudo;
    };
    // The dots are two fifths of the length, rounded up, and at least one: 6 letters give 3, 10
    // characters give 4, and the empty text still gets 1. Characters without an accented form in
    // the scheme, such as digits, signs and a letter already accented, stay as they are.
    for (const Case &c : std::vector<Case>{
             {u"Search", u"[Šéàŕçĥ ···]"},
             {u"Go", u"[Ĝö ·]"},
             {u"", u"[ ·]"},
             {u"LEARN MORE", u"[ĹÉÀŔÑ ṀÖŔÉ ····]"},
             {u"50% & ü", u"[50% & ü ···]"},
         }) {
        EXPECT_EQ(PseudoLocale::of(c.english), c.pseudo);
        EXPECT_TRUE(PseudoLocale::looksPseudo(PseudoLocale::of(c.english)));
        // About 40% longer: never shorter than 1.4 times the English, brackets aside.
        EXPECT_GE((PseudoLocale::of(c.english).size() - 2) * 5, c.english.size() * 7);
    }
    EXPECT_FALSE(PseudoLocale::looksPseudo(u"Search"));
    // Brackets and dots are not enough: plain letters inside show that the text was not accented.
    // "[ ·]", made from the empty text, has no letters and does pass.
    EXPECT_FALSE(PseudoLocale::looksPseudo(u"[Search ···]"));
}

}  // namespace
}  // namespace pellar::host
