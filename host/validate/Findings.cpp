/*
 * Failures and warnings pile up through fail, warn and take until result turns them into one
 * CheckResult. A failure outranks everything else, and without one the exercised count decides
 * between a pass and a skip.
 */
#include "validate/Findings.h"

#include <algorithm>

#include "validate/AppletUnderTest.h"

namespace pellar::validate {

void Findings::fail(const std::string &what) {
    // The count goes up even when the text is dropped, so found holds the smaller of failures and
    // kept, and is non-empty once anything has failed.
    if (failures++ < kept) {
        found.push_back(what);
    }
}

void Findings::fail(const std::string &where, const std::string &what) {
    // Past the kept ones, failures are counted without building their text.
    if (failures++ < kept) {
        found.push_back(where + ": " + what);
    }
}

void Findings::warn(const std::string &what) {
    // A repeated warning is kept once, and past 20 distinct ones the rest are dropped without
    // being counted.
    if (warnings.size() < 20 && std::find(warnings.begin(), warnings.end(), what) == warnings.end()) {
        warnings.push_back(what);
    }
}

void Findings::take(const AppletUnderTest &applet, unsigned kinds, const std::string &where) {
    const auto each = [&](const std::vector<std::string> &problems) {
        for (const std::string &problem : problems) {
            where.empty() ? fail(problem) : fail(where, problem);
        }
    };
    if ((kinds & answers) != 0) {
        each(applet.problems());
    }
    if ((kinds & peerAnswers) != 0) {
        const std::string peers = applet.peerAnswerProblem();
        if (!peers.empty()) {
            each({peers});
        }
    }
    if ((kinds & image) != 0) {
        each(applet.imageProblems());
    }
    if ((kinds & frees) != 0) {
        each(applet.refusedFrees());
    }
    if ((kinds & threads) != 0) {
        each(applet.threadProblems());
    }
    // Warnings are taken whatever kinds asks for.
    for (const std::string &warning : applet.warnings()) {
        warn(warning);
    }
}

CheckResult Findings::result(const std::string &passDetail) const {
    CheckResult result;
    if (failures != 0) {
        // With 1003 failures the detail ends in "(and 1002 more)", while the findings hold 1000
        // texts and a last line "3 more, not kept".
        result =
            CheckResult::fail(found.front() + (failures > 1 ? " (and " + std::to_string(failures - 1) + " more)" : ""));
        result.findings = found;
        if (failures > kept) {
            result.findings.push_back(std::to_string(failures - kept) + " more, not kept");
        }
    } else if (exercised == 0) {
        result = CheckResult::skip("nothing to try: " + passDetail);
    } else {
        result = CheckResult::pass(passDetail);
    }
    // Set last, because each branch above replaces the whole result.
    result.warnings = warnings;
    return result;
}

}  // namespace pellar::validate
