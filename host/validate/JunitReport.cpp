/*
 * Maps the report onto nested XML elements through one XmlWriter: totals first, as attributes of
 * the two outer elements, then the properties, then a testcase for each row. The totals are taken
 * from the report's counts and not from the elements written, so the grouping of verdicts in write
 * and in testcase has to stay the same.
 */
#include "validate/JunitReport.h"

#include <array>
#include <cstdio>

#include "validate/XmlWriter.h"

namespace pellar::validate {

namespace {

// Three decimals, used for single checks and for the total, so 1.23456 is written as 1.235.
std::string seconds(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.3f", value);
    return text.data();
}

// What a reader of the case wants beside its verdict: the detail, every failure whole,
// the warnings.
std::string output(const CheckResult &result) {
    std::string text = result.detail + "\n";
    for (const std::string &finding : result.findings) {
        text += "- " + finding + "\n";
    }
    for (const std::string &warning : result.warnings) {
        text += "warning: " + warning + "\n";
    }
    return text;
}

// Calls on the writer nest: end closes the element opened last. Attributes are set straight after
// start, before any text or child.
void testcase(const ReportRow &row, XmlWriter &xml) {
    xml.start("testcase").attribute("name", row.name).attribute("classname", "validate");
    xml.attribute("time", seconds(row.result.seconds));
    switch (row.result.verdict) {
        case Verdict::failed:
            xml.start("failure").attribute("message", row.result.detail).attribute("type", "failed");
            // The message says what went wrong in this run, and the body says what the check is
            // there to prove.
            xml.text(row.proves).end();
            break;
        case Verdict::crashed:
        // A crash and a hang share the error element and are told apart by its type attribute.
        case Verdict::hung:
            xml.start("error").attribute("message", row.result.detail);
            xml.attribute("type", verdictName(row.result.verdict)).text(row.proves).end();
            break;
        case Verdict::skipped:
            xml.start("skipped").attribute("message", row.result.detail).end();
            break;
        case Verdict::passed:
            // A pass needs no element of its own; the testcase without one of the others says it.
            break;
    }
    // Written for each verdict, so the warnings of a passed check are not lost.
    xml.start("system-out").text(output(row.result)).end();
    xml.end();
}

}  // namespace

void JunitReport::write(const Report &report, std::ostream &out) {
    XmlWriter xml(out);
    const std::string tests = std::to_string(report.rows.size());
    const std::string failures = std::to_string(report.count(Verdict::failed));
    // Two crashes and one hang give 3 errors; they are left out of failures, as testcase writes
    // them as errors too. The tests total counts each row, skipped ones included.
    const std::string errors = std::to_string(report.count(Verdict::crashed) + report.count(Verdict::hung));
    const std::string time = seconds(report.seconds());
    // The suites element counts no skipped checks: the common schema gives it no such
    // attribute; the suite does.
    xml.start("testsuites").attribute("name", "pellview-host validate").attribute("tests", tests);
    xml.attribute("failures", failures).attribute("errors", errors).attribute("time", time);
    xml.start("testsuite").attribute("name", "validate").attribute("tests", tests).attribute("failures", failures);
    xml.attribute("errors", errors).attribute("skipped", std::to_string(report.count(Verdict::skipped)));
    xml.attribute("time", time);
    xml.start("properties");
    xml.start("property").attribute("name", "library").attribute("value", report.library).end();
    for (const auto &[name, value] : report.properties) {
        xml.start("property").attribute("name", name).attribute("value", value).end();
    }
    xml.start("property").attribute("name", "summary").attribute("value", report.summary()).end();
    // Closes the properties element, so that the testcases become children of the suite.
    xml.end();
    for (const ReportRow &row : report.rows) {
        testcase(row, xml);
    }
}

}  // namespace pellar::validate
