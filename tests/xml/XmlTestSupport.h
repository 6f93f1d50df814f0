#pragma once

// Shared pieces of the XML layer's tests: a fixture that routes xmlLogFunction to a
// fake host and checks the lines, one that parses the test's document, and temporary
// files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "kit/Utf.h"
#include "xml/DocumentService.h"
#include "xml/XMLParser.h"
#include "xml/XmlLog.h"

namespace pellar::test {

class XmlLogTest : public ::testing::Test {
protected:
    XmlLogTest() { xmlLogFunction = host.callbacks().log; }
    ~XmlLogTest() override { xmlLogFunction = nullptr; }

    const std::vector<LogLine> &lines() const { return host.logs(); }

    // Exactly one line so far, written by the XML layer with this level and text.
    void expectOneLine(int level, const std::u16string &text) const {
        ASSERT_EQ(lines().size(), 1u) << linesForHumans();
        expectLine(lines().front(), level, text);
    }

    static void expectLine(const LogLine &line, int level, const std::u16string &text) {
        EXPECT_EQ(line.level, level);
        EXPECT_EQ(line.module, u"DADEVezar");
        EXPECT_EQ(line.component, u"XMLParser");
        EXPECT_EQ(line.text1, u"");
        EXPECT_EQ(line.text2, u"");
        EXPECT_EQ(line.text, text);
    }

    void expectNoLines() const { EXPECT_TRUE(lines().empty()) << linesForHumans(); }

    std::string linesForHumans() const {
        std::string all;
        for (const LogLine &line : lines()) {
            all += std::to_string(line.level) + " " + kit::toUtf8(line.text) + "\n";
        }
        return all;
    }

    FakeHost host;
};

// A test on one parsed document at a time, its lines routed as XmlLogTest routes them:
//
//   TEST_F(SomeDocumentTest, ...) {
//       ASSERT_TRUE(parse(u"<root><e id=\"1\"/></root>"));
//       const Selection entries = select(u"//e");
//       ASSERT_EQ(entries.count, 1);
//       ... parser.getAttributeTextsAt(entries.nodes, 0) ...
//
// parse() replaces the fixture's document; when the markup does not parse it fails
// with the markup and the layer's lines, so that the test stops there.
class XmlDocumentTest : public XmlLogTest {
protected:
    struct Selection {
        XmlNodeList nodes;
        std::int32_t count = 0;
    };

    ::testing::AssertionResult parse(const std::u16string &markup);
    // What the query selects in the parsed document.
    Selection select(const std::u16string &query);

    XMLParser parser;
};

// A file below the test's temporary directory, removed again by the destructor.
class TempFile {
public:
    explicit TempFile(std::string_view bytes, const std::string &suffix = ".xml");
    ~TempFile();
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;

    const std::string &path() const { return nativePath; }
    std::u16string widePath() const { return kit::toUtf16(nativePath); }

private:
    std::string nativePath;
};

// A path below the temporary directory where nothing exists.
std::string missingPath();

// The markup of a document, for comparisons.
std::u16string markupOf(XMLParser &parser);

// The structure of a document given as markup, for comparisons that do not depend on
// how a service lays out what it serialises (an XML declaration it keeps, line breaks
// and indentation between elements): the markup is parsed and its nodes are written
// out in document order, elements with their attributes sorted by name, texts as they
// read. "(not a document)" when the markup does not parse.
std::u16string structureOf(const std::u16string &markup);

}  // namespace pellar::test
