/*
 * Supplies the XML tests with temporary files, parsing and selection with readable failures, and a
 * form of markup that can be compared between XML services. For the comparison, structureOf loads
 * the markup into a parser of its own, takes the top-level nodes in document order and has
 * writeStructure descend through each. Two texts then compare equal if they differ just in layout
 * such as quoting, white space that loading drops, or the order of attributes. The result is meant
 * for comparison and not for parsing again, since values are written without escaping.
 */
#include "XmlTestSupport.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "kit/TemporaryFolder.h"

namespace pellar::test {

namespace {

// A name in the test program's own temporary folder, which goes when the program ends.
std::string uniquePath(const std::string &suffix) {
    // Created on the first call and shared by later ones. The counter is atomic and yields its old
    // value, so calls from several threads get different names, such as 0.missing and then
    // 1.missing.
    static const kit::TemporaryFolder folder("xml-test");
    static std::atomic<int> counter{0};
    return folder.file(std::to_string(counter++) + suffix).string();
}

}  // namespace

// Written in binary mode and by length, so line ends stay as given and a NUL does not cut the
// content. The stream closes when the constructor ends, which puts the bytes in the file before a
// test opens it.
TempFile::TempFile(std::string_view bytes, const std::string &suffix) : nativePath(uniquePath(suffix)) {
    std::ofstream file(nativePath, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TempFile::~TempFile() { std::remove(nativePath.c_str()); }

// A newly numbered name that nothing here creates a file under.
std::string missingPath() { return uniquePath(".missing"); }

::testing::AssertionResult XmlDocumentTest::parse(const std::u16string &markup) {
    // Remembered so that a failure quotes just the lines this parse added, not those of earlier
    // steps.
    const std::size_t linesBefore = lines().size();
    if (parser.initWithXMLString(markup)) {
        return ::testing::AssertionSuccess();
    }
    auto failure = ::testing::AssertionFailure() << "does not parse: " << kit::toUtf8(markup);
    for (std::size_t index = linesBefore; index < lines().size(); ++index) {
        failure << "\n  " << kit::toUtf8(lines()[index].text);
    }
    return failure;
}

XmlDocumentTest::Selection XmlDocumentTest::select(const std::u16string &query) {
    Selection selection;
    // The count is written straight into the structure that is returned with the list.
    selection.nodes = parser.getNodeListForXQuery(query, &selection.count);
    return selection;
}

std::u16string markupOf(XMLParser &parser) {
    std::u16string markup;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(parser.getXMLString(markup));
    return markup;
}

namespace {

void writeStructure(XMLParser &parser, const std::shared_ptr<xmlservice::Node> &node, std::u16string &out) {
    const std::u16string name = node->nodeName();
    if (node->isElement()) {
        out += u"<" + name;
        // Attributes come in the order of the map and not of the markup, so b='2' a='1' is written
        // as a, then b.
        for (const auto &[attribute, value] : parser.getAttrsMapOfNode(XmlElement(node))) {
            out += u" " + attribute + u"=\"" + value + u"\"";
        }
        out += u">";
        // The child list may be null, which is treated as having no children.
        if (const auto children = node->childNodes()) {
            for (std::int32_t i = 0; i < children->length(); ++i) {
                writeStructure(parser, children->item(i), out);
            }
        }
        out += u"</" + name + u">";
    } else if (name == u"#text") {
        out += node->nodeValue();
    } else if (name == u"#cdata-section") {
        out += u"<![CDATA[" + node->nodeValue() + u"]]>";
    } else if (name == u"#comment") {
        out += u"<!--" + node->nodeValue() + u"-->";
    } else if (name != u"xml") {  // a declaration that a service keeps as a node is layout
        out += u"<?" + name + u" " + node->nodeValue() + u"?>";
    }
}

}  // namespace

std::u16string structureOf(const std::u16string &markup) {
    XMLParser parser;
    if (!parser.initWithXMLString(markup)) {
        // Cannot be mistaken for a parsed document, whose output starts with an opening angle
        // bracket.
        return u"(not a document)";
    }
    std::u16string out;
    std::int32_t count = 0;
    // Selects the nodes beside the root as well, so comments and processing instructions before or
    // after it take part in the comparison.
    const XmlNodeList nodes = parser.getNodeListForXQuery(u"/node()", &count);
    for (std::int32_t i = 0; i < count; ++i) {
        // Takes items from the list itself, since getNodeAtIndexFromNodeList gives an empty handle
        // for a node that is not an element.
        writeStructure(parser, nodes.get()->item(i), out);
    }
    return out;
}

}  // namespace pellar::test
