// The report forms of validate from one report: the text form shows the first few
// failures of a check and says how to see all, JSON Lines and JUnit carry every one
// whole, and the JUnit form conforms to the common JUnit schema kept beside this test.

#include <sstream>

#include <gtest/gtest.h>

#include "JunitSchema.h"
#include "validate/ReportFormats.h"

namespace pellar::validate {
namespace {

Report sample() {
    Report report;
    report.library = "/builds/libPellarAppBL.so";
    report.properties = {{"platform", "Linux"}, {"wine.version", "8.0"}};
    report.timeLimitSeconds = 120;
    CheckResult many = CheckResult::fail("first (and 5 more)");
    for (int i = 1; i <= 6; ++i) {
        many.findings.push_back("difference " + std::to_string(i) + ": " + std::string(300, 'x') + " <&\"\x01>");
    }
    report.rows = {
        {"boundary.exports", "exports three", CheckResult::pass("exactly the three"), "contract"},
        {"exchange.line1.Init", "as the document says", many, "applet"},
        {"boundary.quiet",
         "nothing printed",
         {Verdict::crashed, "the library crashed with signal 11 in processMessage with a null record", {}, {}, 0.5},
         "contract"},
        {"exchange.line9.Init", "Windows only", CheckResult::skip("an exchange of the Windows build"), "applet"},
    };
    return report;
}

std::string written(const char *format) {
    std::ostringstream out;
    ReportFormats::find(format)->write(sample(), out);
    return out.str();
}

TEST(ReportFormatsTest, TextShowsTheFirstFewAndSaysHowToSeeAll) {
    const std::string text = written("text");
    EXPECT_NE(text.find("difference 3: "), std::string::npos);
    EXPECT_EQ(text.find("difference 4: "), std::string::npos);
    EXPECT_EQ(text.find(std::string(300, 'x')), std::string::npos) << "a shown failure is shortened";
    EXPECT_NE(text.find("(6 in all; --format jsonl or --format junit lists every one whole)"), std::string::npos);
    EXPECT_NE(text.find("boundary.quiet       crashed"), std::string::npos) << text;
    EXPECT_NE(text.find("4 checks: 1 passed, 1 failed, 1 crashed, 1 skipped"), std::string::npos) << text;
}

TEST(ReportFormatsTest, JsonLinesAndJunitCarryEveryFailureWhole) {
    const std::string whole = "difference 6: " + std::string(300, 'x');
    const std::string jsonl = written("jsonl");
    EXPECT_NE(jsonl.find(whole + " <&\\\"\\u0001>"), std::string::npos);
    EXPECT_NE(jsonl.find(R"("properties":{"platform":"Linux","wine.version":"8.0"})"), std::string::npos) << jsonl;
    const std::string junit = written("junit");
    EXPECT_NE(junit.find(whole + " &lt;&amp;&quot;\\u0001&gt;"), std::string::npos) << junit;
}

TEST(ReportFormatsTest, JunitConformsWithACrashAsAnErrorAndEveryDetailInSystemOut) {
    const std::string junit = written("junit");
    EXPECT_EQ(junitSchemaProblems(junit), "") << junit;
    EXPECT_NE(junit.find(R"(<error message="the library crashed with signal 11 in processMessage with a null record")"),
              std::string::npos)
        << junit;
    EXPECT_NE(junit.find("<system-out>exactly the three\n</system-out>"), std::string::npos)
        << "a pass with its detail";
    EXPECT_NE(junit.find(R"(<property name="wine.version" value="8.0"/>)"), std::string::npos);
    EXPECT_NE(junit.find(R"(<testsuites name="pellview-host validate" tests="4" failures="1" errors="1" time=)"),
              std::string::npos)
        << junit;
}

// The page groups the checks by profile, then area, the groups with a failure first.
TEST(ReportFormatsTest, HtmlGroupsByProfileAndAreaWithTheFailuresFirst) {
    const std::string html = written("html");
    const std::size_t crashedGroup = html.find("<h2>contract: boundary ");
    const std::size_t failedGroup = html.find("<h2>applet: exchange ");
    ASSERT_NE(crashedGroup, std::string::npos) << html;
    ASSERT_NE(failedGroup, std::string::npos) << html;
    // Both groups hold a failure; within the contract's boundary group the crash comes first.
    EXPECT_LT(crashedGroup, html.find(R"(data-check="boundary.quiet")"));
    EXPECT_LT(html.find(R"(data-check="boundary.quiet")"), html.find(R"(data-check="boundary.exports")"));
    EXPECT_LT(html.find(R"(data-check="exchange.line1.Init")"), html.find(R"(data-check="exchange.line9.Init")"));
    EXPECT_NE(html.find(R"(data-profile="applet")"), std::string::npos);
}

}  // namespace
}  // namespace pellar::validate
