// A host that uses libxml2 itself keeps its own error handlers: the XML layer silences
// the thread's handlers only while it works inside libxml2 and puts back exactly the
// ones it found, before it logs and whatever the work's outcome.

#include <libxml/globals.h>
#include <libxml/xmlerror.h>

#include <gtest/gtest.h>

#include "XmlTestSupport.h"
#include "xml/posix/OutOfMemoryWatch.h"
#include "xml/posix/QuietErrors.h"

namespace pellar::test {
namespace {

// The handlers below are plain functions, so they count into file-level variables, which SetUp
// sets back to zero for each test.
int hostGenericCalls = 0;
int hostStructuredCalls = 0;
// Two contexts, so that a handler put back with the other's context shows.
int hostGenericContext = 0;
int hostStructuredContext = 0;

void hostGeneric(void *, const char *, ...) { ++hostGenericCalls; }
void hostStructured(void *, xmlError *) { ++hostStructuredCalls; }

// Plays a host that has installed its own libxml2 handlers. The base class has routed the log to
// the fake host before SetUp runs, and TearDown puts the handlers back before the base destructor
// clears that route.
class XmlErrorHandlersTest : public XmlLogTest {
protected:
    void SetUp() override {
        // What the thread had is read before the set calls below overwrite it; read afterwards, it
        // would be the test's own handlers that TearDown put back.
        savedGeneric = xmlGenericError;
        savedGenericContext = xmlGenericErrorContext;
        savedStructured = xmlStructuredError;
        savedStructuredContext = xmlStructuredErrorContext;
        xmlSetGenericErrorFunc(&hostGenericContext, hostGeneric);
        xmlSetStructuredErrorFunc(&hostStructuredContext, hostStructured);
        hostGenericCalls = 0;
        hostStructuredCalls = 0;
        // Every line the layer logs is written while the host's handlers are in place.
        host.onLog = [](const LogLine &) { EXPECT_TRUE(hostHandlersInPlace()); };
    }
    void TearDown() override {
        // Each handler goes back together with its context, since a handler called with another's
        // context would misread the pointer.
        xmlGenericError = savedGeneric;
        xmlGenericErrorContext = savedGenericContext;
        xmlStructuredError = savedStructured;
        xmlStructuredErrorContext = savedStructuredContext;
    }

    // Compares the contexts as well as the functions, so a restore that swaps or drops a context
    // fails too.
    static bool hostHandlersInPlace() {
        return xmlGenericError == hostGeneric && xmlGenericErrorContext == &hostGenericContext &&
               xmlStructuredError == hostStructured && xmlStructuredErrorContext == &hostStructuredContext;
    }

    xmlGenericErrorFunc savedGeneric = nullptr;
    void *savedGenericContext = nullptr;
    xmlStructuredErrorFunc savedStructured = nullptr;
    void *savedStructuredContext = nullptr;
};

TEST_F(XmlErrorHandlersTest, TheHostsHandlersStayItsOwnAndHearNothingFromTheLayer) {
    // The lambdas capture nothing, so they convert to plain function pointers; all they work on is
    // the parser passed in.
    struct Work {
        const char *what;
        bool (*run)(XMLParser &parser);
    };
    // The works run in this order on one parser, so each meets the document state the earlier ones
    // left. Together they cover parsing, both kinds of query, building, serialising and files,
    // with outcomes both good and bad.
    const Work works[] = {
        {"a document that parses", [](XMLParser &p) { return p.initWithXMLString(u"<r><a x=\"1\">t</a></r>"); }},
        {"text that is not XML", [](XMLParser &p) { return p.initWithXMLString(u"<r><a></r>"); }},
        {"an undeclared prefix", [](XMLParser &p) { return p.initWithXMLString(u"<p:r/>"); }},
        {"an element path", [](XMLParser &p) { return p.nodeExistsXQuery(u"//a"); }},
        {"an XPath query", [](XMLParser &p) { return p.nodeExistsXQuery(u"//a[@x='1']/text()"); }},
        {"a rejected query", [](XMLParser &p) { return p.nodeExistsXQuery(u"//a[["); }},
        {"an unknown function", [](XMLParser &p) { return p.nodeExistsXQuery(u"nothing()"); }},
        {"a built element",
         [](XMLParser &p) {
             XmlElement root;
             return p.getRootNode(root) && p.addChildToNode(u"b", u"text", root);
         }},
        {"a serialised document",
         [](XMLParser &p) {
             std::u16string markup;
             return p.getXMLString(markup);
         }},
        {"a missing file", [](XMLParser &p) { return p.initWithXMLPath(kit::toUtf16(missingPath())); }},
    };
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<r><a x=\"1\">t</a></r>"));
    for (const Work &work : works) {
        SCOPED_TRACE(work.what);
        // The result is dropped on purpose: several works are meant to fail, and the handlers must
        // be back either way.
        work.run(parser);
        EXPECT_TRUE(hostHandlersInPlace());
    }
    // The check in onLog runs only when a line is logged, so without any line it would have proved
    // nothing.
    EXPECT_EQ(hostGenericCalls, 0);
    EXPECT_EQ(hostStructuredCalls, 0);
    EXPECT_FALSE(lines().empty()) << "the rejected query and the missing file are logged";
}

// What libxml2 does with a report when no parser context takes it: the thread's
// structured handler, with the thread's structured context.
void reportThroughTheThreadsHandler(xmlParserErrors code) {
    // Both reports made through this function have the same domain and level; only the code
    // differs, so it alone can make a watch tell them apart.
    xmlError error{};
    error.domain = XML_FROM_MEMORY;
    error.code = code;
    error.level = XML_ERR_FATAL;
    xmlStructuredError(xmlStructuredErrorContext, &error);
}

TEST_F(XmlErrorHandlersTest, AScopeTellsItsWatchOfRunningOutOfMemoryAndTheHostNothing) {
    using xmlservice::OutOfMemoryWatch;
    using xmlservice::QuietErrors;
    // One watch for the outer scope and one for the inner, so that a report reaching the wrong
    // scope can be seen.
    OutOfMemoryWatch untouched;
    OutOfMemoryWatch watch;
    {
        const QuietErrors outer(untouched);
        {
            const QuietErrors quiet(watch);
            reportThroughTheThreadsHandler(XML_ERR_INTERNAL_ERROR);
            EXPECT_FALSE(watch.ranOut()) << "another error is not running out of memory";
            reportThroughTheThreadsHandler(XML_ERR_NO_MEMORY);
            EXPECT_TRUE(watch.ranOut());
            // The generic handler is called directly too: the scope must have replaced it as well,
            // or the host's count would be 1 at the end.
            xmlGenericError(xmlGenericErrorContext, "dropped %d\n", 1);
        }
        {
            // A scope without a watch drops the report. It must not hand it on to the enclosing
            // scope, whose watch is checked below.
            const QuietErrors withoutWatch;
            reportThroughTheThreadsHandler(XML_ERR_NO_MEMORY);
        }
        EXPECT_FALSE(untouched.ranOut()) << "each scope reports to its own watch alone";
    }
    // The scopes have ended from the inside out, each putting back what it found, so the host's
    // pair must be in place again.
    EXPECT_TRUE(hostHandlersInPlace());
    EXPECT_EQ(hostGenericCalls, 0);
    EXPECT_EQ(hostStructuredCalls, 0);
}

}  // namespace
}  // namespace pellar::test
