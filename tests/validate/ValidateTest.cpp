// pellview-host validate run as a user runs it, on the built library and on a wrapper of
// it with one planted fault: each fault must fail exactly the checks that cover it, name
// them in the report, and leave every other check passing.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <libxml/parser.h>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "kit/TemporaryFolder.h"
#include "kit/Utf.h"
#include "kit/document/MessageDocument.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PELLAR_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define PELLAR_SANITIZER_HEAP 1
#endif
#endif

namespace {

using Names = std::set<std::string>;

// Under a sanitizer the validator's out-of-memory check stands down (the sanitizer's
// allocator serves the process) and is skipped.
#ifdef PELLAR_SANITIZER_HEAP
constexpr bool allocationsCanFail = false;
#else
constexpr bool allocationsCanFail = true;
#endif
const std::string outOfMemoryCheck = "contract.out-of-memory";

// The document the validator has compiled in, as the source tree holds it.
const pellar::document::MessageDocument &messageDocument() {
    static const pellar::document::MessageDocument document(PELLAR_SOURCE_DIR "/docs/messages.md");
    return document;
}

std::string checkOf(const pellar::document::Exchange &exchange) {
    return "exchange.line" + std::to_string(exchange.line) + "." + pellar::kit::toUtf8(exchange.in.name);
}

// The exchange checks of the exchanges that send a message of that name.
Names exchangesSending(const std::u16string &name) {
    Names names;
    for (const auto &exchange : messageDocument().exchanges()) {
        for (const auto &step : exchange.steps) {
            if (step.out() && step.out()->name == name && exchange.platform != "windows") {
                names.insert(checkOf(exchange));
            }
        }
    }
    return names;
}

// The exchange checks of the exchanges that hand over a message of that name, in their
// set-up or as the message itself.
Names exchangesHandingOver(const std::u16string &name) {
    Names names;
    for (const auto &exchange : messageDocument().exchanges()) {
        bool hands = exchange.in.name == name;
        for (const auto &first : exchange.first) {
            hands = hands || first.name == name;
        }
        if (hands) {
            names.insert(checkOf(exchange));
        }
    }
    return names;
}

struct ValidateRun {
    int status = -1;
    std::string report;
};

std::string readFile(const std::filesystem::path &file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// pellview-host validate ARGUMENTS, its report written to a file of its own.
ValidateRun validate(const std::string &arguments, const std::string &fault = "") {
    const pellar::kit::TemporaryFolder temporary("validate-test");
    const auto report = temporary.file("report.out");
    const std::string command = (fault.empty() ? "" : "PELLAR_PLANTED_FAULT=" + fault + " ") +
                                "'" PELLVIEW_HOST "' validate " + arguments + " -o '" + report.string() +
                                "' > /dev/null";
    const int status = std::system(command.c_str());
    ValidateRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.report = readFile(report);
    return run;
}

// The JSON Lines report's check names with their results ("passed", "failed", "skipped").
std::map<std::string, std::string> resultsOf(const std::string &jsonl) {
    std::map<std::string, std::string> results;
    std::istringstream lines(jsonl);
    std::string line;
    const std::string checkKey = "{\"check\":\"";
    const std::string resultKey = "\"result\":\"";
    while (std::getline(lines, line)) {
        if (line.rfind(checkKey, 0) != 0) {
            continue;
        }
        const auto nameEnd = line.find('"', checkKey.size());
        const auto result = line.find(resultKey) + resultKey.size();
        results[line.substr(checkKey.size(), nameEnd - checkKey.size())] =
            line.substr(result, line.find('"', result) - result);
    }
    return results;
}

Names withResult(const std::map<std::string, std::string> &results, const std::string &wanted) {
    Names names;
    for (const auto &[name, result] : results) {
        if (result == wanted) {
            names.insert(name);
        }
    }
    return names;
}

Names united(Names names, const Names &more) {
    names.insert(more.begin(), more.end());
    return names;
}

TEST(Validate, TheBuiltLibraryPassesEveryCheck) {
    const ValidateRun run = validate("--format jsonl '" PELLAR_LIBRARY_PATH "'");
    EXPECT_EQ(run.status, 0) << run.report;
    const auto results = resultsOf(run.report);
    EXPECT_EQ(withResult(results, "failed"), Names{});
    // Of the exchanges, only the other platform's are skipped (and where allocations
    // cannot be failed, the out-of-memory check).
    for (const std::string &name : withResult(results, "skipped")) {
        EXPECT_TRUE(name.rfind("exchange.", 0) == 0 || (!allocationsCanFail && name == outOfMemoryCheck)) << name;
    }
    EXPECT_GT(withResult(results, "passed").size(), messageDocument().exchanges().size());
}

struct PlantedFault {
    const char *fault;
    std::function<Names()> failing;  // the checks that cover it
};

const PlantedFault plantedFaults[] = {
    // What the applet sends is compared byte for byte with the document wherever an
    // exchange is played and compared.
    {"payload-byte", [] { return united(exchangesSending(u"OpenIDVJumpURL"), {"boundary.record-versions"}); }},
    // The same, and the payload's schema.
    {"payload-element",
     [] {
         return united(exchangesSending(u"OpenIDVJumpURL"), {"boundary.record-versions", "schemas.payloads"});
     }},
    // A display text that skipped localization: the exchanges that show the INIT payload,
    // and the localization check.
    {"own-text",
     [] {
         return united(exchangesSending(u"INIT"), {"boundary.record-versions", "localization.display-texts"});
     }},
    // Whoever checks the host's answers for their one free.
    {"missed-free",
     [] {
         return Names{"boundary.answer-memory", "hostile.peer-answers", "nested.messages"};
     }},
    {"stderr-write", [] { return Names{"boundary.quiet"}; }},
    // The exchanges that hand it over, and every check that plays every exchange in one
    // process, the out-of-memory check's session included.
    {"crash",
     [] {
         return united(
             exchangesHandingOver(u"SigningOut"),
             {"boundary.record-versions", "boundary.answer-memory", "boundary.static-answers", "boundary.quiet",
              "schemas.payloads", "nested.messages", "hostile.xml-characters", outOfMemoryCheck});
     }},
    // Only a failing allocation shows each of these: an abort, a leaked block, a line on
    // standard error.
    {"oom-abort", [] { return Names{outOfMemoryCheck}; }},
    {"oom-leak", [] { return Names{outOfMemoryCheck}; }},
    {"oom-stderr", [] { return Names{outOfMemoryCheck}; }},
};

void PrintTo(const PlantedFault &planted, std::ostream *out) { *out << planted.fault; }

class PlantedFaultTest : public ::testing::TestWithParam<PlantedFault> {};

TEST_P(PlantedFaultTest, FailsExactlyTheChecksThatCoverIt) {
    const PlantedFault &planted = GetParam();
    Names failing = planted.failing();
    if (!allocationsCanFail) {
        failing.erase(outOfMemoryCheck);
    }
    if (failing.empty()) {
        GTEST_SKIP() << "only " << outOfMemoryCheck << " finds it, which this build cannot run (sanitizer)";
    }
    const ValidateRun run = validate("--format jsonl '" PELLAR_PLANTED_FAULT_LIBRARY "'", planted.fault);
    EXPECT_EQ(run.status, 1);
    const auto results = resultsOf(run.report);
    ASSERT_FALSE(results.empty()) << run.report;
    EXPECT_EQ(withResult(results, "failed"), failing) << run.report;
}

// The out-of-memory check says what it tried: how many points, and that it sampled the
// allocations past the first ones of a call; where it cannot run, why.
TEST(Validate, OutOfMemoryCheckSaysWhatItTriedOrWhyNot) {
    const ValidateRun run = validate("--only " + outOfMemoryCheck + " --format jsonl '" PELLAR_LIBRARY_PATH "'");
    EXPECT_EQ(run.status, 0) << run.report;
    const auto results = resultsOf(run.report);
    ASSERT_EQ(results.count(outOfMemoryCheck), 1u) << run.report;
    if (!allocationsCanFail) {
        EXPECT_EQ(results.at(outOfMemoryCheck), "skipped");
        EXPECT_NE(run.report.find("sanitizer"), std::string::npos) << run.report;
        return;
    }
    EXPECT_EQ(results.at(outOfMemoryCheck), "passed");
    for (const char *said : {" points over ", "failed in turn, then one in ", " ended with the out-of-memory line"}) {
        EXPECT_NE(run.report.find(said), std::string::npos) << said << "\n" << run.report;
    }
}

INSTANTIATE_TEST_SUITE_P(Validate, PlantedFaultTest, ::testing::ValuesIn(plantedFaults),
                         [](const ::testing::TestParamInfo<PlantedFault> &param) {
                             std::string name = param.param.fault;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

// A crash and a hang are the failures of the checks they happen in, named as such, and
// the crashed or ended child leaves none of its files (the private copies) behind.
TEST(Validate, ACrashOrAHangFailsItsCheckAndLeavesNothingBehind) {
    // The exchanges are named by their place in the document: take the names from it.
    const Names signingOut = exchangesHandingOver(u"SigningOut");
    const Names showView = exchangesHandingOver(u"ShowView");
    ASSERT_FALSE(signingOut.empty());
    ASSERT_FALSE(showView.empty());
    const std::string crashed = *signingOut.begin();
    const std::string hung = *showView.begin();
    const struct {
        const char *fault;
        std::string arguments;
        std::string failure;
    } cases[] = {
        {"crash", "--only " + crashed, crashed + "  failed"},
        {"crash", "--only " + crashed, "the library crashed: signal 11"},
        {"hang", "--time-limit 2 --only " + hung, "no result within the time limit of 2 s"},
    };
    for (const auto &planted : cases) {
        const pellar::kit::TemporaryFolder temporary("validate-temp");
        const ValidateRun run =
            validate(planted.arguments + " '" PELLAR_PLANTED_FAULT_LIBRARY "'",
                     "TMPDIR='" + temporary.path().string() + "' PELLAR_PLANTED_FAULT=" + planted.fault);
        EXPECT_EQ(run.status, 1) << planted.fault;
        EXPECT_NE(run.report.find(planted.failure), std::string::npos) << run.report;
        EXPECT_TRUE(std::filesystem::is_empty(temporary.path()))
            << planted.fault << " left files in " << temporary.path();
    }
}

// The JUnit report is well-formed XML and holds one test case per check, by name.
TEST(Validate, JunitReportIsWellFormedAndNamesEveryCheck) {
    const ValidateRun run =
        validate("--only boundary --format junit '" PELLAR_PLANTED_FAULT_LIBRARY "'", "stderr-write");
    EXPECT_EQ(run.status, 1);
    xmlDocPtr document = xmlReadMemory(run.report.data(), static_cast<int>(run.report.size()), "junit.xml", nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ASSERT_NE(document, nullptr) << run.report;
    Names cases;
    Names failures;
    const auto walk = [&](xmlNodePtr node, const auto &self) -> void {
        for (; node != nullptr; node = node->next) {
            if (node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST "testcase")) {
                xmlChar *name = xmlGetProp(node, BAD_CAST "name");
                cases.insert(reinterpret_cast<const char *>(name));
                for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
                    if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, BAD_CAST "failure")) {
                        failures.insert(reinterpret_cast<const char *>(name));
                    }
                }
                xmlFree(name);
            }
            self(node->children, self);
        }
    };
    walk(xmlDocGetRootElement(document), walk);
    xmlFreeDoc(document);
    EXPECT_EQ(cases, (Names{"boundary.exports", "boundary.lifecycle", "boundary.null-input", "boundary.record-versions",
                            "boundary.answer-memory", "boundary.static-answers", "boundary.quiet"}));
    EXPECT_EQ(failures, Names{"boundary.quiet"});
}

// A strict session of pellview-host checks every payload the applet sends against its
// schema: the default session's searches send OpenIDVJumpURL.
TEST(StrictSession, APayloadOutsideItsSchemaFailsTheSession) {
    const pellar::kit::TemporaryFolder temporary("strict-session");
    const auto output = temporary.file("session.out");
    const auto session = [&](const std::string &fault) {
        const std::string command = "PELLAR_PLANTED_FAULT=" + fault +
                                    " '" PELLVIEW_HOST "' --strict --quiet --library '" PELLAR_PLANTED_FAULT_LIBRARY
                                    "' > '" +
                                    output.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(session("none"), 0) << readFile(output);
    EXPECT_EQ(session("payload-element"), 1);
    EXPECT_NE(readFile(output).find("does not conform to its schema: sent/OpenIDVJumpURL.xsd"), std::string::npos)
        << readFile(output);
}

TEST(Validate, ExitStatusTellsWhatWentWrong) {
    const pellar::kit::TemporaryFolder temporary("validate-test");
    const auto missing = temporary.file("no-such-library.so");
    EXPECT_EQ(validate("'" + missing.string() + "'").status, 3);
    EXPECT_EQ(validate("'" PELLAR_SOURCE_DIR "/README.md'").status, 3);  // not a library
    EXPECT_EQ(validate("--format yaml").status, 2);
    EXPECT_EQ(validate("--only no-such-check '" PELLAR_LIBRARY_PATH "'").status, 2);
}

}  // namespace
