// A host that uses libxml2 itself keeps its own error handlers: the XML layer silences
// the thread's handlers only while it works inside libxml2 and puts back exactly the
// ones it found, before it logs and whatever the work's outcome.

#ifndef _WIN32

#include <libxml/globals.h>
#include <libxml/xmlerror.h>

#include <gtest/gtest.h>

#include "XmlTestSupport.h"

namespace pellar::test {
namespace {

// Kept at file level because libxml2 takes plain function pointers, which cannot capture a
// fixture. The value of hostContext is not used: its address is what marks a handler's context as
// the host's.
int hostGenericCalls = 0;
int hostStructuredCalls = 0;
int hostContext = 0;

// Both handlers just count their calls, so a single message that escapes the layer shows up as a
// count other than 0.
void hostGeneric(void *, const char *, ...) { ++hostGenericCalls; }
void hostStructured(void *, xmlError *) { ++hostStructuredCalls; }

class XmlErrorHandlersTest : public XmlLogTest {
protected:
    // Saves the current handlers before installing its own; in the other order TearDown would put
    // these test handlers back and leave them active for later tests. The counters are reset
    // because they outlive a single test.
    void SetUp() override {
        savedGeneric = xmlGenericError;
        savedGenericContext = xmlGenericErrorContext;
        savedStructured = xmlStructuredError;
        savedStructuredContext = xmlStructuredErrorContext;
        xmlSetGenericErrorFunc(&hostContext, hostGeneric);
        xmlSetStructuredErrorFunc(&hostContext, hostStructured);
        hostGenericCalls = 0;
        hostStructuredCalls = 0;
        // Every line the layer logs is written while the host's handlers are in place.
        host.onLog = [](const LogLine &) { EXPECT_TRUE(hostHandlersInPlace()); };
    }
    // Restores each function together with its context, since a handler called with another's
    // context could misread it.
    void TearDown() override {
        xmlGenericError = savedGeneric;
        xmlGenericErrorContext = savedGenericContext;
        xmlStructuredError = savedStructured;
        xmlStructuredErrorContext = savedStructuredContext;
    }

    // Compares contexts as well as functions: the host's function put back with a different
    // context does not count as restored.
    static bool hostHandlersInPlace() {
        return xmlGenericError == hostGeneric && xmlGenericErrorContext == &hostContext &&
               xmlStructuredError == hostStructured && xmlStructuredErrorContext == &hostContext;
    }

    xmlGenericErrorFunc savedGeneric = nullptr;
    void *savedGenericContext = nullptr;
    xmlStructuredErrorFunc savedStructured = nullptr;
    void *savedStructuredContext = nullptr;
};

TEST_F(XmlErrorHandlersTest, TheHostsHandlersStayItsOwnAndHearNothingFromTheLayer) {
    struct Work {
        const char *what;
        // A plain function pointer is enough because the lambdas below capture nothing; they work
        // on the parser they are given.
        bool (*run)(XMLParser &parser);
    };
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
    // One parser serves all the works in order. The loads that fail keep the document they find,
    // so the later queries and the added element still have a root to work on.
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<r><a x=\"1\">t</a></r>"));
    for (const Work &work : works) {
        SCOPED_TRACE(work.what);
        // The result is ignored because some works succeed and others fail, and the handlers must
        // be back in either case.
        work.run(parser);
        EXPECT_TRUE(hostHandlersInPlace());
    }
    // Checked after all works, so a message from any one of them counts; the handlers being in
    // place afterwards would not reveal a call made in between.
    EXPECT_EQ(hostGenericCalls, 0);
    EXPECT_EQ(hostStructuredCalls, 0);
    EXPECT_FALSE(lines().empty()) << "the rejected query and the missing file are logged";
}

}  // namespace
}  // namespace pellar::test

#endif  // _WIN32
