// The scan of the sources finds a message name in every form in which the library
// registers or sends one, and nothing in comments, declarations or other arguments.

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "SourceNames.h"
#include "kit/TemporaryFolder.h"

namespace pellar::document {
namespace {

using Names = std::set<std::u16string>;

// Each test gets its own temporary folder, so no source file of one test is seen by the scan of
// another.
class SourceNamesTest : public ::testing::Test {
protected:
    // The panel folder must exist before scan writes to it, since an ofstream does not create
    // folders.
    void SetUp() override { std::filesystem::create_directories(folder / "panel"); }

    SourceNames scan(const std::string &code, const std::string &file = "panel/Handlers.cpp") {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the scan opens the file. Writing to the same path replaces the code of the previous
        // call.
        std::ofstream(folder / file, std::ios::binary) << code;
        return scanSources(folder);
    }

    // Must be declared before folder, which is initialized from its path.
    const kit::TemporaryFolder temporary{"source-names"};
    const std::filesystem::path folder = temporary.path();
};

TEST_F(SourceNamesTest, FindsTheNameArgumentOfEveryForm) {
    // Both sets are compared in full, so a case also fails on a name found too much. In the
    // conditional case both branches are expected, because the scan cannot know which one runs.
    // The cases with two empty sets cover comments, a declaration, a comparison and an identifier
    // that is not in the table.
    const struct {
        const char *code;
        Names registered;
        Names sent;
    } cases[] = {
        {"registerPayloadHandler(u\"Ping\", static_cast<PayloadHandler>(&P::Ping));", {u"Ping"}, {}},
        {"registerMessageHandler(\n    u\"Pong\",\n    &P::Pong);", {u"Pong"}, {}},
        {"sendToApplet(u\"HXContainer_BL\", u\"1.0\", u\"getThing\", u\"<a/>\");", {}, {u"getThing"}},
        {"sendToApplet(ui, version, shown ? u\"ShowIt\" : u\"HideIt\", u\"<data/>\");", {}, {u"ShowIt", u"HideIt"}},
        {"sendToAppletAsync(id, v, u\"Later\", f(u\"x\", u\"y\"));", {}, {u"Later"}},
        {"x = sendToCore(u\"AskCore\", u\"\");", {}, {u"AskCore"}},
        {"client->sendToCommandCenter(u\"Subscribe\", payload(), u\"\", u\"\", u\"\");", {}, {u"Subscribe"}},
        {"return sendRequest(u\"ShowIt\", u\"<container/>\", 1, 0) == u\"true\";", {}, {u"ShowIt"}},
        {"request.messageName = u\"BuiltByHand\";", {}, {u"BuiltByHand"}},
        {"// sendToCore(u\"InAComment\", u\"\");\n/* registerPayloadHandler(u\"Hidden\", h); */", {}, {}},
        {"std::u16string sendToApplet(const std::u16string &id, const std::u16string &name);", {}, {}},
        {"if (message.messageName == u\"Compared\") {}", {}, {}},
        {"mySendToCore(u\"NotTheFramework\", u\"\");", {}, {}},
    };
    for (const auto &c : cases) {
        const SourceNames names = scan(c.code);
        EXPECT_EQ(names.registered, c.registered) << c.code;
        EXPECT_EQ(names.sent, c.sent) << c.code;
    }
}

TEST_F(SourceNamesTest, ReadsHeadersAndNestedFolders) {
    std::filesystem::create_directories(folder / "clients" / "deep");
    std::ofstream(folder / "clients" / "deep" / "Client.h", std::ios::binary)
        << "inline void f() { sendToCore(u\"FromAHeader\", u\"\"); }";
    // Contains a valid call, so only the file extension keeps its name out of the result.
    std::ofstream(folder / "notes.txt", std::ios::binary) << "sendToCore(u\"NotSource\", u\"\");";
    const SourceNames names = scan("registerPayloadHandler(u\"Here\", h);");
    EXPECT_EQ(names.sent, (Names{u"FromAHeader"}));
    EXPECT_EQ(names.registered, (Names{u"Here"}));
    // Client.h and the Handlers.cpp written by scan are counted; notes.txt is not.
    EXPECT_EQ(names.files, 2);
}

}  // namespace
}  // namespace pellar::document
