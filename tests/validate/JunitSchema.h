// A JUnit report checked against the common JUnit schema kept beside the validator's
// tests (tests/validate/junit.xsd), as CI servers read it.
#pragma once

#include <string>

namespace pellar::validate {

// What libxml2 says of the report against the schema; empty when it conforms.
std::string junitSchemaProblems(const std::string &report);

}  // namespace pellar::validate
