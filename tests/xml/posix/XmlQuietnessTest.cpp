// The promise that the XML layer prints nothing and depends on no process-wide setting
// of libxml2, the document service of POSIX builds; the hostile inputs themselves are
// in XMLParserHardeningTest.

#include <cstdio>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "XmlTestSupport.h"

namespace pellar::test {
namespace {

std::u16string repeat(const std::u16string &piece, std::size_t times) {
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// The depth counts elements: nested(2) is "<e><e>x</e></e>".
std::u16string nested(std::size_t depth) { return repeat(u"<e>", depth) + u"x" + repeat(u"</e>", depth); }

// Captures what the process writes to file descriptor 2 while it lives.
class StandardErrorCapture {
public:
    // Works on the descriptor and not on the stream, so output that bypasses stderr's buffer is
    // caught as well. Flushing first keeps text buffered earlier out of the capture.
    StandardErrorCapture() {
        std::fflush(stderr);
        saved = ::dup(2);
        std::FILE *file = std::tmpfile();
        // The duplicate keeps the temporary file open after fclose closes the stream's own
        // descriptor; the file vanishes once the last descriptor to it is closed.
        captureFd = ::dup(::fileno(file));
        std::fclose(file);
        ::dup2(captureFd, 2);
    }
    // Puts the real descriptor 2 back if the capture ends without finish(); after finish() it does
    // nothing more.
    ~StandardErrorCapture() { restore(); }
    // Ends the capture and returns its text; it closes the file, so it can be called only once.
    // The descriptors share one file offset, which stands after the last write, hence the seek to
    // the start before reading.
    std::string finish() {
        restore();
        std::string text;
        ::lseek(captureFd, 0, SEEK_SET);
        char buffer[4096];
        for (ssize_t n; (n = ::read(captureFd, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(captureFd);
        captureFd = -1;
        return text;
    }

private:
    void restore() {
        if (saved >= 0) {
            // Text still in the stream's buffer belongs to the capture, so it is flushed while
            // descriptor 2 still points to the file.
            std::fflush(stderr);
            ::dup2(saved, 2);
            ::close(saved);
            // Marks the restore as done, so that the destructor's call after finish() does not
            // touch the closed descriptor.
            saved = -1;
        }
    }
    int saved = -1;
    int captureFd = -1;
};

// Settings a host may have changed for its own use of libxml2, restored afterwards.
class HostChangedDefaults {
public:
    HostChangedDefaults()
        : keepBlanks(xmlKeepBlanksDefaultValue),
          substitute(xmlSubstituteEntitiesDefaultValue),
          loadDtd(xmlLoadExtDtdDefaultValue),
          validate(xmlDoValidityCheckingDefaultValue),
          pedantic(xmlPedanticParserDefaultValue),
          warnings(xmlGetWarningsDefaultValue),
          noEmptyTags(xmlSaveNoEmptyTags),
          indent(xmlIndentTreeOutput),
          maxDepth(xmlParserMaxDepth) {
        // The old values are already saved by the initialiser list. The new ones are picked to
        // show in the answers if the layer relied on them: completed attributes would let "//@d"
        // find the DTD's default, and the no-empty-tags setting would write "<e></e>" for "<e/>".
        xmlKeepBlanksDefaultValue = 0;
        xmlSubstituteEntitiesDefaultValue = 1;
        xmlLoadExtDtdDefaultValue = XML_DETECT_IDS | XML_COMPLETE_ATTRS;
        xmlDoValidityCheckingDefaultValue = 1;
        xmlPedanticParserDefaultValue = 1;
        xmlGetWarningsDefaultValue = 1;
        xmlSaveNoEmptyTags = 1;
        xmlIndentTreeOutput = 1;
        // Under a limit this high, nested(300) would pass any depth check that rested on the
        // global.
        xmlParserMaxDepth = 100000000;
    }
    ~HostChangedDefaults() {
        xmlKeepBlanksDefaultValue = keepBlanks;
        xmlSubstituteEntitiesDefaultValue = substitute;
        xmlLoadExtDtdDefaultValue = loadDtd;
        xmlDoValidityCheckingDefaultValue = validate;
        xmlPedanticParserDefaultValue = pedantic;
        xmlGetWarningsDefaultValue = warnings;
        xmlSaveNoEmptyTags = noEmptyTags;
        xmlIndentTreeOutput = indent;
        xmlParserMaxDepth = maxDepth;
    }
    HostChangedDefaults(const HostChangedDefaults &) = delete;
    HostChangedDefaults &operator=(const HostChangedDefaults &) = delete;

private:
    int keepBlanks, substitute, loadDtd, validate, pedantic, warnings, noEmptyTags, indent;
    unsigned int maxDepth;
};

// Everything the layer answers for a set of good and bad inputs, in one text.
std::string answersForHostileInputs() {
    // 0xC3 opens a two-byte sequence, and 0x28 is not a continuation byte.
    TempFile badFile("<a>\xC3\x28</a>");  // invalid UTF-8
    TempFile latin1File("<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>");
    const std::u16string inputs[] = {
        u"<a>\n  <b> </b>\n  <c>x<d/></c>\n  <e></e>\n</a>",
        u"<?xml version='1.0' encoding='UTF-16'?><a>\u00E9</a>",
        u"<?xml version='1.0' encoding='x-no-such-encoding'?><a/>",
        u"<a>\uFFFE</a>",
        std::u16string(u"<a>") + char16_t(0xDBFF) + u"</a>",
        u"<a><b></a>",
        u"<a>&nbsp;</a>",
        u"<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>",
        u"<!DOCTYPE a SYSTEM 'http://127.0.0.1:9/x.dtd'><a/>",
        u"<!DOCTYPE a [<!ELEMENT a (b)>]><a><c/></a>",  // invalid, but well-formed
        u"<!DOCTYPE a [<!ATTLIST a d CDATA 'default'>]><a/>",
        u"<p:a/>",
        u"<a xmlns:p='urn:p' p:x='1' p:x='2'/>",
        nested(300),
        u"<a></a>",
    };
    std::string answers;
    for (const std::u16string &input : inputs) {
        XMLParser parser;
        answers += parser.initWithXMLString(input) ? "parsed " : "refused ";
        std::u16string markup;
        // Asked even after a refusal, so that what a failed parse leaves behind is part of the
        // answer.
        if (parser.getXMLString(markup)) {
            answers += kit::toUtf8(markup);
        }
        std::u16string value;
        for (const std::u16string query : {u"//b", u"//d", u"//[", u"$p:v", u"p:f()", u"nosuch()", u"//@d",
                                           u"//namespace::*", u"count(/*)", u"/a/text()"}) {
            // One sign for each query, so a single changed result changes the text that is
            // compared.
            answers += parser.nodeExistsXQuery(query) ? "+" : "-";
        }
        answers += "\n";
    }
    for (const TempFile *file : {&badFile, &latin1File}) {
        XMLParser parser;
        answers += parser.initWithXMLPath(file->widePath()) ? "loaded " : "not loaded ";
        std::u16string value;
        parser.stringValueForXQuery(u"/a", value);
        answers += kit::toUtf8(value) + "\n";
    }
    XMLParser builder;
    builder.initWithXMLString(u"<r/>");
    XmlElement root;
    builder.getRootNode(root);
    // The results of these calls are not looked at; what each did or refused to do shows in the
    // markup at the end. "bad name" holds a space, which no XML name may.
    builder.addChildToNode(u"empty", u"", root);
    builder.addChildToNode(u"bad name", u"", root);
    builder.addAttributeToNode(root, u"a", u"&e;");
    std::u16string markup;
    builder.getXMLString(markup);
    answers += kit::toUtf8(markup);
    return answers;
}

TEST(XmlQuietnessTest, NothingIsPrintedAndNoHostDefaultChangesAResult) {
    xmlLogFunction = nullptr;
    // The first run, under the settings as found, is the reference for the second. The two
    // searches below make sure it holds real results, since two runs that refused everything would
    // be equal as well.
    const std::string expected = answersForHostileInputs();
    EXPECT_NE(expected.find("parsed <a><b/><c>x<d/></c><e/></a>"), std::string::npos) << expected;
    // The file's single byte E9 is é in ISO-8859-1 and reads back as the UTF-8 pair C3 A9.
    EXPECT_NE(expected.find("loaded \xC3\xA9"), std::string::npos) << expected;

    // Noted before the second run, so that the end of the test can tell whether the layer left a
    // handler, a context or the entity loader changed.
    const xmlGenericErrorFunc genericError = xmlGenericError;
    void *genericContext = xmlGenericErrorContext;
    const xmlStructuredErrorFunc structuredError = xmlStructuredError;
    const xmlExternalEntityLoader loader = xmlGetExternalEntityLoader();
    std::string answers;
    std::string printed;
    {
        // Declared before the capture and so destroyed after it: the host's settings last for as
        // long as anything is captured.
        const HostChangedDefaults hostDefaults;
        StandardErrorCapture capture;
        answers = answersForHostileInputs();
        printed = capture.finish();
        // The defaults the host set are still its own.
        EXPECT_EQ(xmlKeepBlanksDefaultValue, 0);
        EXPECT_EQ(xmlSubstituteEntitiesDefaultValue, 1);
        EXPECT_EQ(xmlSaveNoEmptyTags, 1);
    }
    EXPECT_EQ(printed, "");
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(xmlGenericError, genericError);
    EXPECT_EQ(xmlGenericErrorContext, genericContext);
    EXPECT_EQ(xmlStructuredError, structuredError);
    EXPECT_EQ(xmlGetExternalEntityLoader(), loader);
}

}  // namespace
}  // namespace pellar::test
