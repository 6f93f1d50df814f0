#pragma once

// The known ways in which wine's XML document service differs from the platform's own.
//
// Every test of the Windows build runs under wine, whose service reimplements the
// platform's. A test expects what the platform's service does; where wine's differs in
// one of the ways listed here, the test accepts wine's behaviour under that name, and
// only when it runs under wine (recognised at run time). So the same test binary holds
// on a real Windows machine and under wine, and says which one it ran on (the test
// program prints it, and every test that accepts a deviation prints its name).
//
// This list is the one place that names them; docs/messages.md describes each for peers.

#include <string>

namespace pellar::test {

enum class KnownDeviation {
    // The document properties MaxElementDepth and MaxXMLSize are refused (E_FAIL); the
    // platform's service takes them. The library then applies both limits itself.
    limitPropertiesRefused,
    // ProhibitDTD is accepted and ignored: a document type declaration is parsed. The
    // library finds the declaration itself before handing a text over.
    documentTypeProhibitionIgnored,
    // A prefix that no namespace declaration binds parses; the platform's service
    // refuses the text ("Reference to undeclared namespace prefix"), as Linux does.
    unboundPrefixParses,
    // The item of a default namespace declaration in an attribute map fails with
    // E_OUTOFMEMORY; the platform lists it as an attribute. The library reads its value
    // by name then, so the map is the same.
    defaultNamespaceItemFails,
    // Built payloads are serialised indented, with CR LF and tabs between elements; the
    // platform's service writes them on one line, with CR LF after the root only.
    serialisationIndented,
};

// The deviation's name, as the tests print it.
const char *nameOf(KnownDeviation deviation);

// True when the tests run under wine: its ntdll exports wine_get_version. False on a
// real Windows machine and on Linux.
bool runsUnderWine();

// Where the tests run, for their output: "wine <version>", "Windows" or "Linux".
std::string testPlatform();

// Whether the behaviour of this deviation is accepted here: true only under wine. Each
// call that answers true notes the deviation on the running test (its output and its
// XML report), so that a run lists every deviation it accepted by name.
bool accepts(KnownDeviation deviation);

}  // namespace pellar::test
