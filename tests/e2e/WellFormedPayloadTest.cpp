// Every payload the applet sends is well-formed XML, whatever a peer's plain-text answer
// holds. The container's client ID and the locale are answers taken as they are and go
// into the search address as query values: a character XML cannot carry reaches the
// address as the percent-encoded bytes of its UTF-8 form (U+FFFD for a surrogate out of
// its pair), so the jump request keeps its address on every platform alike.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiActionTestSupport.h"

namespace pellar::test {
namespace {

struct Uncarried {
    const char *name;
    std::u16string character;
    std::u16string encoded;
};

const std::vector<Uncarried> &uncarriedCharacters() {
    static const std::vector<Uncarried> characters{
        {"U+0001", u"\u0001", u"%01"},
        {"backspace", u"\b", u"%08"},
        {"vertical tab", u"\v", u"%0B"},
        {"U+001F", u"\x1f", u"%1F"},
        {"U+FFFE", u"\xfffe", u"%EF%BF%BE"},
        {"U+FFFF", u"\xffff", u"%EF%BF%BF"},
        {"lone high surrogate", std::u16string(1, char16_t(0xD800)), u"%EF%BF%BD"},
        {"lone low surrogate", std::u16string(1, char16_t(0xDFFF)), u"%EF%BF%BD"},
    };
    return characters;
}

// Whether a payload holds only characters that XML can carry: what the jump request
// needed and did not have (its elements are checked one by one below).
bool holdsOnlyXmlCharacters(const std::u16string &payload) {
    for (std::size_t index = 0; index < payload.size(); ++index) {
        const char16_t c = payload[index];
        if (c >= 0xD800 && c <= 0xDBFF && index + 1 < payload.size() && payload[index + 1] >= 0xDC00 &&
            payload[index + 1] <= 0xDFFF) {
            ++index;
            continue;
        }
        const bool carried =
            c == u'\t' || c == u'\n' || c == u'\r' || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c < 0xFFFE);
        if (!carried) {
            return false;
        }
    }
    return true;
}

class WellFormedPayloadTest : public UiActionTest {
protected:
    // The XML layer's fault lines of the run.
    std::vector<LogLine> xmlFaults() const {
        std::vector<LogLine> faults;
        for (const LogLine &line : host.logs()) {
            if (line.module == u"DADEVezar" && line.level == PELLARAPPBL_LOG_FAULT) {
                faults.push_back(line);
            }
        }
        return faults;
    }
};

TEST_F(WellFormedPayloadTest, ACharacterXmlCannotCarryReachesTheSearchAddressEncoded) {
    struct Source {
        const char16_t *peer;
        const char16_t *request;
        const char16_t *usualAnswer;
    };
    const Source sources[] = {{u"HXContainer_BL", u"getIDVClientID", u"X1"},
                              {u"LocManager_CoreExt", u"GetLocaleForApplet", u"en_US"}};
    for (const Source &source : sources) {
        for (const Uncarried &uncarried : uncarriedCharacters()) {
            SCOPED_TRACE(kit::toUtf8(source.request) + " holding " + uncarried.name);
            host.answer(source.peer, source.request, Answer::of(u"a" + uncarried.character + u"b"));
            start();
            EXPECT_EQ(fromUI(search(u"cats")).text, u"Success");
            host.answer(source.peer, source.request, Answer::of(source.usualAnswer));

            for (const SentMessage &message : host.sent()) {
                EXPECT_TRUE(holdsOnlyXmlCharacters(message.payload)) << kit::toUtf8(message.messageName);
            }
            const auto jumps = host.sentNamed(u"OpenIDVJumpURL");
            ASSERT_EQ(jumps.size(), 1u);
            const std::u16string clientID =
                source.usualAnswer == std::u16string(u"X1") ? u"a" + uncarried.encoded + u"b" : u"X1";
            const std::u16string locale =
                source.usualAnswer == std::u16string(u"X1") ? u"en-US" : u"a" + uncarried.encoded + u"b";
            EXPECT_EQ(elementText(jumps[0].payload, u"redirectURI"),
                      defaultSearchUrl + u"?k=cats&sso_inbound=1&locale=" + locale + u"&x-product=" + clientID);
            EXPECT_EQ(elementText(jumps[0].payload, u"clientId"), u"ZorvexPellarClient1");
            EXPECT_EQ(elementText(jumps[0].payload, u"responseType"), u"token");
            EXPECT_EQ(host.sentNamed(u"zhdc.analytics.ets.sendEvent").size(), 1u);
            EXPECT_TRUE(xmlFaults().empty());
        }
    }
}

}  // namespace
}  // namespace pellar::test
