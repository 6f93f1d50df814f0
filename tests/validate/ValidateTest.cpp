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

#include "JunitSchema.h"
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

using pellar::validate::junitSchemaProblems;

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
            if (step.out() != nullptr && step.out()->name == name && exchange.platform != "windows") {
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

// The checks a report counts as failing: failed, crashed or hung.
Names failing(const std::map<std::string, std::string> &results) {
    Names names;
    for (const char *verdict : {"failed", "crashed", "hung"}) {
        const Names some = withResult(results, verdict);
        names.insert(some.begin(), some.end());
    }
    return names;
}

Names united(Names names, const Names &more) {
    names.insert(more.begin(), more.end());
    return names;
}

TEST(Validate, TheBuiltLibraryPassesEveryCheck) {
    // An option's value after "=", as the host's own command line takes it.
    const ValidateRun run = validate("--format=jsonl '" PELLAR_LIBRARY_PATH "'");
    EXPECT_EQ(run.status, 0) << run.report;
    const auto results = resultsOf(run.report);
    EXPECT_EQ(failing(results), Names{});
    // Of the exchanges, only the other platform's are skipped (and where allocations
    // cannot be failed, the out-of-memory check).
    for (const std::string &name : withResult(results, "skipped")) {
        EXPECT_TRUE(name.rfind("exchange.", 0) == 0 || (!allocationsCanFail && name == outOfMemoryCheck)) << name;
    }
    EXPECT_GT(withResult(results, "passed").size(), messageDocument().exchanges().size());
}

struct PlantedFault {
    const char *fault;
    const char *profile;             // the profile validate runs: contract for the contract's promises
    std::function<Names()> failing;  // the checks that cover it
};

Names only(const char *check) { return Names{check}; }

// One fault per promise of the table "What a host can rely on" (the out-of-memory
// promise has faults of its own, in the allocation sweep's tests). A contract promise
// is broken under --profile contract, where no check compares with this applet's
// exchanges, so that just its check fails; an applet promise under the whole profile.
const PlantedFault plantedFaults[] = {
    {"initialize-nonzero", "contract", [] { return only("boundary.lifecycle"); }},
    {"abort-before-initialize", "contract", [] { return only("contract.before-initialize"); }},
    {"null-payload-accepted", "contract", [] { return only("boundary.null-input"); }},
    {"reads-past-version", "contract", [] { return only("contract.record-fields"); }},
    {"version-zero-refused", "applet", [] { return only("boundary.record-versions"); }},
    // Every answer handed over allocated: the out-of-memory fallback, which must be
    // static, too.
    {"refused-free", "contract",
     [] {
         return Names{"boundary.answer-memory", outOfMemoryCheck};
     }},
    // Whoever checks the host's answers for their one free.
    {"missed-free", "contract",
     [] {
         return Names{"boundary.answer-memory", "hostile.peer-answers"};
     }},
    {"static-outside-image", "contract", [] { return only("boundary.static-answers"); }},
    {"null-slot-write", "contract", [] { return only("contract.null-free-slot"); }},
    {"stderr-write", "contract", [] { return only("boundary.quiet"); }},
    {"log-directive", "contract", [] { return only("contract.log-formats"); }},
    {"log-texts", "contract", [] { return only("contract.log-formats"); }},
    {"record-version", "contract", [] { return only("contract.outbound-records"); }},
    {"null-text", "contract", [] { return only("contract.outbound-records"); }},
    {"flag-byte", "contract", [] { return only("contract.outbound-records"); }},
    {"kept-callbacks", "contract", [] { return only("contract.callback-lifetime"); }},
    {"thread", "contract", [] { return only("contract.threads"); }},
    {"null-not-empty", "contract", [] { return only("hostile.peer-answers"); }},
    {"raw-characters", "contract", [] { return only("hostile.xml-characters"); }},
    {"empty-on-odd-characters", "contract", [] { return only("hostile.xml-characters"); }},
    {"refuses-256-deep", "applet", [] { return only("limits.documents"); }},
    {"attributes-through", "applet", [] { return only("limits.documents"); }},
    {"nested-refused", "applet", [] { return only("nested.messages"); }},
    {"leak-per-load", "contract", [] { return only("repeat.load-cycles"); }},
    // What the applet sends is compared byte for byte with the document wherever an
    // exchange is played and compared.
    {"payload-byte", "applet",
     [] { return united(exchangesSending(u"OpenIDVJumpURL"), {"boundary.record-versions"}); }},
    // The same, and the payload's schema.
    {"payload-element", "applet",
     [] {
         return united(exchangesSending(u"OpenIDVJumpURL"), {"boundary.record-versions", "schemas.payloads"});
     }},
    // A display text that skipped localization: the exchanges that show the INIT payload,
    // and the localization check.
    {"own-text", "applet",
     [] {
         return united(exchangesSending(u"INIT"), {"boundary.record-versions", "localization.display-texts"});
     }},
    // The exchanges that hand it over, and every check that plays every exchange in one
    // process, the out-of-memory check's session included.
    {"crash", "applet",
     [] {
         return united(
             exchangesHandingOver(u"SigningOut"),
             {"boundary.record-versions", "boundary.answer-memory", "boundary.static-answers", "boundary.quiet",
              "contract.record-fields", "contract.log-formats", "contract.outbound-records", "contract.null-free-slot",
              "contract.before-initialize", "contract.callback-lifetime", "contract.threads", "schemas.payloads",
              "hostile.peer-answers", "nested.messages", "hostile.xml-characters", outOfMemoryCheck});
     }},
    // Only a failing allocation shows each of these: an abort, a leaked block, a line on
    // standard error.
    {"oom-abort", "contract", [] { return Names{outOfMemoryCheck}; }},
    {"oom-leak", "contract", [] { return Names{outOfMemoryCheck}; }},
    {"oom-stderr", "contract", [] { return Names{outOfMemoryCheck}; }},
};

void PrintTo(const PlantedFault &planted, std::ostream *out) { *out << planted.fault; }

class PlantedFaultTest : public ::testing::TestWithParam<PlantedFault> {};

TEST_P(PlantedFaultTest, FailsExactlyTheChecksThatCoverIt) {
    const PlantedFault &planted = GetParam();
    Names covering = planted.failing();
    if (!allocationsCanFail) {
        covering.erase(outOfMemoryCheck);
    }
    if (covering.empty()) {
        GTEST_SKIP() << "only " << outOfMemoryCheck << " finds it, which this build cannot run (sanitizer)";
    }
    const ValidateRun run =
        validate(std::string("--profile ") + planted.profile + " --format jsonl '" PELLAR_PLANTED_FAULT_LIBRARY "'",
                 planted.fault);
    EXPECT_EQ(run.status, 1);
    const auto results = resultsOf(run.report);
    ASSERT_FALSE(results.empty()) << run.report;
    EXPECT_EQ(failing(results), covering) << run.report;
    // A crash is told apart from a check that ran to its end and failed.
    if (std::string(planted.fault) == "crash") {
        EXPECT_EQ(withResult(results, "crashed"), covering) << run.report;
    }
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

// A fourth export fails the export check and nothing else.
TEST(Validate, AnExtraExportFailsTheExportCheck) {
    const ValidateRun run = validate("--profile contract --format jsonl '" PELLAR_PLANTED_EXPORT_LIBRARY "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(withResult(resultsOf(run.report), "failed"), Names{"boundary.exports"}) << run.report;
}

// A correct plug-in of the container contract that is not this applet passes the
// contract's checks, each having tried something, and fails the applet's own.
TEST(Validate, AnotherPlugInOfTheContractPassesTheContractProfile) {
    const ValidateRun contract = validate("--profile contract --format jsonl '" PELLAR_OTHER_APPLET_LIBRARY "'");
    EXPECT_EQ(contract.status, 0) << contract.report;
    const auto results = resultsOf(contract.report);
    EXPECT_EQ(failing(results), Names{}) << contract.report;
    EXPECT_EQ(withResult(results, "skipped"), allocationsCanFail ? Names{} : Names{outOfMemoryCheck})
        << contract.report;
    EXPECT_GT(results.size(), 10u);
    const ValidateRun applet = validate("--format jsonl '" PELLAR_OTHER_APPLET_LIBRARY "'");
    EXPECT_EQ(applet.status, 1);
    for (const std::string &name : failing(resultsOf(applet.report))) {
        EXPECT_EQ(results.count(name), 0u) << name << " is a contract check and failed the applet profile";
    }
}

// The host answers every send, also one the document does not show, so that a plug-in
// whose sends are its own still has host answers to free, and a check that had nothing
// to try says so instead of passing.
TEST(Validate, AnswerOwnershipIsTriedOnSendsTheDocumentDoesNotShow) {
    const ValidateRun run = validate("--only boundary.answer-memory --format jsonl '" PELLAR_OTHER_APPLET_LIBRARY "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.report.find("host answers handed over"), std::string::npos) << run.report;
    EXPECT_EQ(run.report.find(" 0 host answers handed over"), std::string::npos) << run.report;
}

// The promise table and the check table agree: every promise of the table names a
// check, and every check is named by a promise (as validate --list prints them).
TEST(Validate, EveryPromiseHasACheckAndEveryCheckAPromise) {
    const pellar::kit::TemporaryFolder temporary("validate-list");
    const auto listing = temporary.file("list.out");
    const std::string command = "'" PELLVIEW_HOST "' validate --list > '" + listing.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::istringstream lines(readFile(listing));
    Names checks;
    Names unpromised;
    Names unchecked;
    std::string line;
    std::string current;
    bool promised = true;
    int promises = 0;
    const std::string uncheckedMark = "promise without a check in this build: ";
    while (std::getline(lines, line)) {
        if (line.rfind("    promise: ", 0) == 0) {
            promised = true;
        } else if (line.rfind(uncheckedMark, 0) == 0) {
            const auto names = line.rfind("(names ");
            unchecked.insert(line.substr(names + 7, line.size() - names - 8));
        } else if (!line.empty() && line[0] != ' ' && line.find(" promises, ") != std::string::npos) {
            promises = std::stoi(line);
        } else if (!line.empty() && line[0] != ' ') {
            if (!promised) {
                unpromised.insert(current);
            }
            current = line.substr(0, line.find(' '));
            checks.insert(current);
            promised = false;
        }
    }
    if (!promised) {
        unpromised.insert(current);
    }
    EXPECT_GT(promises, 20);
    EXPECT_GT(checks.size(), 20u);
    EXPECT_EQ(unpromised, Names{});
    EXPECT_EQ(unchecked, Names{});
}

// A crash and a hang are verdicts of their own that name the call they stopped in, with
// its input (a null payload told from a null record), and the crashed or ended child
// leaves none of its files (the private copies) behind.
TEST(Validate, ACrashOrAHangNamesWhereAndLeavesNothingBehind) {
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
        std::vector<std::string> told;
    } cases[] = {
        {"crash",
         "--only " + crashed,
         {crashed + "  crashed", "the library crashed with signal 11",
          "in processMessage SigningOut (record version 3"}},
        {"hang",
         "--time-limit 2 --only " + hung,
         {hung + "  hung", "no result within the time limit of 2 s", "in processMessage ShowView"}},
        {"null-payload",
         "--only boundary.null-input",
         {"boundary.null-input", "crashed", "(record version 3; null payload)"}},
    };
    for (const auto &planted : cases) {
        const pellar::kit::TemporaryFolder temporary("validate-temp");
        const ValidateRun run =
            validate(planted.arguments + " '" PELLAR_PLANTED_FAULT_LIBRARY "'",
                     "TMPDIR='" + temporary.path().string() + "' PELLAR_PLANTED_FAULT=" + planted.fault);
        EXPECT_EQ(run.status, 1) << planted.fault;
        for (const std::string &told : planted.told) {
            EXPECT_NE(run.report.find(told), std::string::npos) << told << " not in:\n" << run.report;
        }
        EXPECT_TRUE(std::filesystem::is_empty(temporary.path()))
            << planted.fault << " left files in " << temporary.path();
    }
}

// Each test case of a JUnit report with the element its verdict became (failure,
// error, skipped; "" for a pass) and its system-out.
std::map<std::string, std::pair<std::string, std::string>> junitCases(const std::string &report) {
    std::map<std::string, std::pair<std::string, std::string>> cases;
    xmlDocPtr document = xmlReadMemory(report.data(), static_cast<int>(report.size()), "junit.xml", nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const auto text = [](xmlNodePtr node) {
        xmlChar *content = xmlNodeGetContent(node);
        std::string out = reinterpret_cast<const char *>(content);
        xmlFree(content);
        return out;
    };
    const auto walk = [&](xmlNodePtr node, const auto &self) -> void {
        for (; node != nullptr; node = node->next) {
            if (node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST "testcase")) {
                xmlChar *name = xmlGetProp(node, BAD_CAST "name");
                auto &entry = cases[reinterpret_cast<const char *>(name)];
                xmlFree(name);
                for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
                    if (child->type != XML_ELEMENT_NODE) {
                        continue;
                    }
                    const std::string element = reinterpret_cast<const char *>(child->name);
                    (element == "system-out" ? entry.second : entry.first) =
                        element == "system-out" ? text(child) : element;
                }
            }
            self(node->children, self);
        }
    };
    if (document != nullptr) {
        walk(xmlDocGetRootElement(document), walk);
        xmlFreeDoc(document);
    }
    return cases;
}

// The JUnit report conforms to the common JUnit schema, whatever its checks came to: a
// failed check is a <failure>, a crash an <error>, a check of the other platform
// <skipped>, and every case, passed ones included, carries its detail in system-out.
TEST(Validate, JunitReportConformsToTheJunitSchema) {
    const struct {
        const char *fault;
        const char *arguments;
        const char *check;
        const char *element;
    } cases[] = {
        {"stderr-write", "--only boundary --only exchange", "boundary.quiet", "failure"},
        {"crash", "--only boundary --only exchange", "boundary.quiet", "error"},
    };
    for (const auto &planted : cases) {
        const ValidateRun run = validate(
            std::string(planted.arguments) + " --format=junit '" PELLAR_PLANTED_FAULT_LIBRARY "'", planted.fault);
        EXPECT_EQ(run.status, 1) << planted.fault;
        EXPECT_EQ(junitSchemaProblems(run.report), "") << run.report;
        const auto junit = junitCases(run.report);
        ASSERT_TRUE(junit.count(planted.check)) << run.report;
        EXPECT_EQ(junit.at(planted.check).first, planted.element) << planted.fault;
        EXPECT_EQ(junit.at("boundary.exports").first, "");
        EXPECT_NE(junit.at("boundary.exports").second, "") << "a passed check without its detail";
        const bool skips =
            std::any_of(junit.begin(), junit.end(), [](const auto &entry) { return entry.second.first == "skipped"; });
        EXPECT_TRUE(skips) << "the other platform's exchanges are skipped";
    }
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
    EXPECT_EQ(validate("--profile everything").status, 2);
    EXPECT_EQ(validate("--only no-such-check '" PELLAR_LIBRARY_PATH "'").status, 2);
}

// The report names the library by its plain path, however it was given.
TEST(Validate, TheReportNamesTheLibraryByItsPlainPath) {
    const std::filesystem::path library = PELLAR_LIBRARY_PATH;
    const std::string given = (library.parent_path() / "." / "." / library.filename()).string();
    const ValidateRun run = validate("--format jsonl --only boundary.exports '" + given + "'");
    EXPECT_EQ(run.status, 0) << run.report;
    EXPECT_NE(run.report.find("\"library\":\"" + library.string() + "\""), std::string::npos) << run.report;
}

// A report that cannot be written is refused before any check runs, with the system's reason.
TEST(Validate, AReportThatCannotBeWrittenSaysWhy) {
    const pellar::kit::TemporaryFolder temporary("validate-said");
    const auto said = temporary.file("said.txt");
    const std::string command =
        "'" PELLVIEW_HOST "' validate -o /nonexistent/dir/r.xml '" PELLAR_LIBRARY_PATH "' 2> '" + said.string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
    EXPECT_EQ(readFile(said), "pellview-host: cannot write /nonexistent/dir/r.xml: its folder does not exist\n");
}

}  // namespace
