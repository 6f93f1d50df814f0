#pragma once

// What the exit status of a program of the kit means: pellview-host's in every mode (a
// session, --compare, validate).

namespace pellar::kit {

enum ExitStatus : int {
    passed = 0,        // the session, the comparison or every check passed
    failed = 1,        // an expectation or a check failed, a check crashed or hung, the traces differ
    usageError = 2,    // a mistake in the command line or the session file
    libraryError = 3,  // a library cannot be loaded or lacks an export
};

}  // namespace pellar::kit
