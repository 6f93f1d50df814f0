#include <gtest/gtest.h>

#include "page/HtmlText.h"

namespace pellar::host {
namespace {

TEST(HtmlTextTest, EscapesEveryCharacterMarkupGivesAMeaning) {
    EXPECT_EQ(HtmlText::escape("a<b>&\"c'd"), "a&lt;b&gt;&amp;&quot;c&#39;d");
    EXPECT_EQ(HtmlText::escape("Schnee & Berge ü"), "Schnee &amp; Berge ü");
}

TEST(HtmlTextTest, LaysOutAPayloadOneElementALine) {
    struct Case {
        const char *payload;
        const char *laidOut;
    };
    for (const Case &c : {
             Case{"<data><message>openSearchURL</message><queryData>a b</queryData></data>",
                  "<data>\n  <message>openSearchURL</message>\n  <queryData>a b</queryData>\n</data>"},
             // Blank text between elements goes; an empty element and a declaration stand alone.
             Case{"<?xml version=\"1.0\"?>\n<a>\t<b/> <c x=\"1\"></c></a>",
                  "<?xml version=\"1.0\"?>\n<a>\n  <b/>\n  <c x=\"1\">\n  </c>\n</a>"},
             // What is no markup, or markup cut short, comes back as it was.
             Case{"not xml at all", "not xml at all"},
             Case{"<data><unclosed", "<data><unclosed"},
             Case{"", ""},
         }) {
        EXPECT_EQ(HtmlText::prettyXml(c.payload), c.laidOut) << c.payload;
    }
}

}  // namespace
}  // namespace pellar::host
