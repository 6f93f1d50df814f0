// Fuzz target of the Windows build's check of a document before its service reads it
// (DocumentLimits, on MarkupScan), held against libxml2: on every input that libxml2
// parses as a well-formed document, the check passes exactly when the document is
// within the limits: no element deeper than the depth limit, no element with more
// attributes (namespace declarations included) than the attribute limit, no document
// type declaration (so no entity declaration). The input is taken whole, as a payload
// (when it is UTF-8: the text it spells) and as a file's bytes.
//
// Left out of the comparison, where the check is stricter than a parser by design: a
// text whose XML declaration names an encoding that may not keep ASCII as ASCII, a file
// in UTF-16 or in a code page other than ISO-8859-1 (where a byte above ASCII tells the
// check nothing of a name), anything larger than a parser reads whole, and an input
// holding a NUL byte (where libxml2 ends its input; the check reads on, and refuses a
// file with one).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <string>
#include <string_view>

#include "platform/TextCodec.h"
#include "xml/DeclaredEncoding.h"
#include "xml/DocumentLimits.h"
#include "xml/MarkupScan.h"
#include "xml/TextFileBytes.h"

namespace pellar::fuzz {
namespace {

using xmlservice::DeclaredEncoding;

void ignoreMessage(void *, const char *, ...) {}
void ignoreError(void *, xmlError *) {}

struct Shape {
    std::size_t depth = 0;
    std::size_t attributes = 0;
};

// The deepest level and the most attributes of one element in the tree under node,
// which stands at level.
void measure(const xmlNode *node, std::size_t level, Shape &shape) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) {
            continue;
        }
        shape.depth = std::max(shape.depth, level);
        std::size_t attributes = 0;
        for (const xmlAttr *attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
            ++attributes;
        }
        for (const xmlNs *declaration = node->nsDef; declaration != nullptr; declaration = declaration->next) {
            ++attributes;
        }
        shape.attributes = std::max(shape.attributes, attributes);
        measure(node->children, level + 1, shape);
    }
}

// libxml2's verdict: -1 when it does not parse the bytes, else 1 when the document is
// within the limits, 0 when not.
int libxmlVerdict(std::string_view bytes, int options) {
    xmlDoc *document =
        xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                      options | XML_PARSE_HUGE | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (document == nullptr) {
        return -1;
    }
    Shape shape;
    measure(document->children, 1, shape);
    const bool declaration = document->intSubset != nullptr || document->extSubset != nullptr;
    xmlFreeDoc(document);
    return shape.depth <= xmlservice::maxElementDepth && shape.attributes <= xmlservice::maxAttributes && !declaration;
}

[[noreturn]] void disagree(const char *path, int expected) {
    std::fprintf(stderr, "the %s check %s a document that libxml2 finds %s the limits\n", path,
                 expected != 0 ? "refuses" : "passes", expected != 0 ? "within" : "beyond");
    std::abort();
}

void checkText(std::string_view bytes) {
    std::u16string text;
    if (!utf8ToUtf16(bytes, text) || xmlservice::declaredEncoding(text) == DeclaredEncoding::other) {
        return;
    }
    const int expected = libxmlVerdict(bytes, XML_PARSE_IGNORE_ENC);
    if (expected >= 0 && xmlservice::textWithinLimits(text) != (expected != 0)) {
        disagree("text", expected);
    }
}

void checkFile(std::string_view bytes) {
    const TextFileStart start = detectByteOrderMark(bytes);
    const DeclaredEncoding encoding = xmlservice::declaredEncoding(bytes.substr(start.byteOrderMarkLength));
    if (start.encoding != TextFileEncoding::utf8 || (bytes.size() > 1 && bytes[1] == '\0') ||
        (encoding != DeclaredEncoding::none && encoding != DeclaredEncoding::utf8 &&
         encoding != DeclaredEncoding::latin1)) {
        return;
    }
    const int expected = libxmlVerdict(bytes, 0);
    if (expected >= 0 && xmlservice::fileWithinLimits(bytes) != (expected != 0)) {
        disagree("file", expected);
    }
}

// The payload conversion narrows a text's ASCII units and reads their markup in one
// pass (MarkupScan::narrowAscii), in two calls where the text is cut: it must stop
// where the first NUL or unit above ASCII is, write each unit before it, and leave
// the scan as stepping those units one by one does. The text is the input's UTF-8, or
// its bytes one unit each.
void checkNarrowing(std::string_view bytes) {
    std::u16string text;
    if (!utf8ToUtf16(bytes, text)) {
        text.clear();
        for (const char byte : bytes) {
            text += static_cast<char16_t>(static_cast<unsigned char>(byte));
        }
    }
    const std::size_t cut = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % (text.size() + 1);
    xmlservice::MarkupScan narrowed(xmlservice::MarkupScan::NameStarts::assumed);
    std::string out(text.size(), '\0');
    const char16_t *const begin = text.data();
    const char16_t *stop = narrowed.narrowAscii(begin, begin + cut, out.data());
    if (stop == begin + cut) {
        stop = narrowed.narrowAscii(stop, begin + text.size(), out.data() + cut);
    }
    xmlservice::MarkupScan stepped(xmlservice::MarkupScan::NameStarts::assumed);
    std::size_t ascii = 0;
    for (; ascii < text.size() && text[ascii] != 0 && text[ascii] < 0x80; ++ascii) {
        stepped.step(text[ascii]);
        if (out[ascii] != static_cast<char>(text[ascii])) {
            std::fprintf(stderr, "the narrowing wrote another byte for unit %zu\n", ascii);
            std::abort();
        }
    }
    if (static_cast<std::size_t>(stop - begin) != ascii || !(narrowed == stepped)) {
        std::fprintf(stderr, "the narrowing read the markup otherwise than the scan\n");
        std::abort();
    }
}

}  // namespace
}  // namespace pellar::fuzz

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    xmlInitParser();
    xmlSetGenericErrorFunc(nullptr, pellar::fuzz::ignoreMessage);
    xmlSetStructuredErrorFunc(nullptr, pellar::fuzz::ignoreError);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    pellar::fuzz::checkNarrowing(bytes);
    if (bytes.find('\0') != std::string_view::npos) {
        return 0;
    }
    pellar::fuzz::checkText(bytes);
    pellar::fuzz::checkFile(bytes);
    return 0;
}
