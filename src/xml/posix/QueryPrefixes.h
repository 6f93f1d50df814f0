#pragma once

#include <string_view>

namespace pellar::xmlservice {

// True when every qualified name in the XPath query (outside its string literals) has
// the prefix "xml", the only one bound in the applet's queries. libxml2 reports a
// function or variable name with any other prefix on stderr before it fails the query,
// so such a query is refused before it gets there; it could only fail anyway.
bool usesOnlyBoundPrefixes(std::string_view query);

}  // namespace pellar::xmlservice
