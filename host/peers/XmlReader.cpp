/*
 * A recursive descent parser that turns UTF-16 text into a tree of XmlElement. One cursor moves
 * forward through the text: document() handles what surrounds the root, element() reads a start
 * tag, and content() reads the body and calls element() again for each child. Any rule that is
 * broken ends the whole parse through fail(), and parse() turns that exception into an empty
 * result, so callers never see half a tree.
 */
#include "peers/XmlReader.h"

#include <stdexcept>

#include "kit/Utf.h"

namespace pellar::host {
namespace {

// A type of its own, so that parse() catches the parser's failures and lets others, such as
// running out of memory, pass through.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Units from 0x80 up all count as letters. Surrogate halves are among them, so a name outside the
// basic plane can be read unit by unit.
bool isNameStart(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' || c >= 0x80;
}

bool isNameChar(char16_t c) { return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.'; }

class Parser {
public:
    explicit Parser(std::u16string_view input) : text(input) {}

    XmlElement document() {
        // A byte order mark is accepted at the very start; anywhere else before the root it counts
        // as text.
        if (!text.empty() && text[0] == 0xFEFF) {
            pos = 1;
        }
        skipMisc(true);
        if (!startsWith(u"<")) {
            fail(atEnd() ? "no document element" : "text before the document element");
        }
        XmlElement root = element(1);
        // With false, a DOCTYPE after the root is not skipped and ends up in the error below.
        skipMisc(false);
        if (!atEnd()) {
            fail("content after the document element");
        }
        return root;
    }

private:
    // A view, not a copy: the caller's text must outlive the parser.
    std::u16string_view text;
    // Counted in UTF-16 units and never beyond text.size(), which startsWith relies on because
    // substr throws past the end.
    std::size_t pos = 0;

    [[noreturn]] void fail(const std::string &what) const {
        throw ParseError(what + " at offset " + std::to_string(pos));
    }

    bool atEnd() const { return pos >= text.size(); }
    // The zero at the end is neither a name start nor a quote, so name() and attributeValue()
    // reject the end of the text without a check of their own.
    char16_t peek() const { return atEnd() ? u'\0' : text[pos]; }
    bool startsWith(std::u16string_view s) const { return text.substr(pos, s.size()) == s; }

    void expect(std::u16string_view s, const char *what) {
        if (!startsWith(s)) {
            fail(std::string("expected ") + what);
        }
        pos += s.size();
    }

    void skipSpace() {
        while (!atEnd() && isSpace(text[pos])) {
            ++pos;
        }
    }

    void skipPast(std::u16string_view terminator, const char *what) {
        std::size_t end = text.find(terminator, pos);
        // The cursor has not moved yet, so the error gives the offset where the construct began.
        if (end == std::u16string_view::npos) {
            fail(std::string("unterminated ") + what);
        }
        pos = end + terminator.size();
    }

    // Whitespace, comments and processing instructions around the document element.
    void skipMisc(bool prolog) {
        for (;;) {
            skipSpace();
            if (startsWith(u"<!--")) {
                skipPast(u"-->", "comment");
            } else if (startsWith(u"<?")) {
                skipPast(u"?>", "processing instruction");
            } else if (prolog && startsWith(u"<!DOCTYPE")) {
                doctype();
            } else {
                return;
            }
        }
    }

    void doctype() {
        std::size_t end = text.find(u'>', pos);
        std::size_t subset = text.find(u'[', pos);
        // A '[' before the first '>' opens an internal subset. It is refused because its
        // declarations contain '>' themselves and may define entities this parser does not know. A
        // '[' further on belongs to the document and is ignored.
        if (subset != std::u16string_view::npos && (end == std::u16string_view::npos || subset < end)) {
            fail("document type declaration with an internal subset");
        }
        if (end == std::u16string_view::npos) {
            fail("unterminated document type declaration");
        }
        pos = end + 1;
    }

    std::u16string name() {
        if (!isNameStart(peek())) {
            fail("expected a name");
        }
        std::size_t start = pos;
        while (!atEnd() && isNameChar(text[pos])) {
            ++pos;
        }
        return std::u16string(text.substr(start, pos - start));
    }

    void appendCodePoint(std::u16string &out, unsigned long cp) {
        // Leaves out most control characters, the surrogates 0xD800 to 0xDFFF, 0xFFFE, 0xFFFF and
        // everything above 0x10FFFF.
        bool valid = (cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                      (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF));
        if (!valid) {
            fail("character reference to a character XML does not allow");
        }
        kit::appendUtf16(out, static_cast<char32_t>(cp));
    }

    void reference(std::u16string &out) {
        ++pos;  // '&'
        std::size_t end = text.find(u';', pos);
        // The longest references needed, such as #x10FFFF, have 8 characters, so 10 leaves room
        // for leading zeros. The limit also keeps the number below in range: at most 8 hex or 9
        // decimal digits, which fit in 32 bits.
        if (end == std::u16string_view::npos || end - pos > 10) {
            fail("unterminated entity reference");
        }
        std::u16string_view ref = text.substr(pos, end - pos);
        // Moved before decoding, so errors found below report the offset just behind the
        // semicolon.
        pos = end + 1;
        static constexpr std::pair<std::u16string_view, char16_t> predefined[] = {
            {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}};
        for (const auto &[entity, ch] : predefined) {
            if (ref == entity) {
                out.push_back(ch);
                return;
            }
        }
        if (ref.size() >= 2 && ref[0] == u'#') {
            bool hex = ref[1] == u'x';
            std::u16string_view digits = ref.substr(hex ? 2 : 1);
            unsigned long cp = 0;
            for (char16_t d : digits) {
                int v = (d >= u'0' && d <= u'9')          ? d - u'0'
                        : (hex && d >= u'a' && d <= u'f') ? d - u'a' + 10
                        : (hex && d >= u'A' && d <= u'F') ? d - u'A' + 10
                                                          : -1;
                if (v < 0) {
                    fail("malformed character reference");
                }
                // For #x41 this gives 4, then 4 * 16 + 1 = 65, the letter A; #65 arrives at the
                // same value.
                cp = cp * (hex ? 16u : 10u) + static_cast<unsigned long>(v);
            }
            // A reference such as "#x" without digits falls through to the unknown entity error.
            if (!digits.empty()) {
                appendCodePoint(out, cp);
                return;
            }
        }
        fail("unknown entity '" + kit::toUtf8(ref) + "'");
    }

    std::u16string attributeValue() {
        char16_t quote = peek();
        if (quote != u'"' && quote != u'\'') {
            fail("expected a quoted attribute value");
        }
        ++pos;
        std::u16string value;
        // The other kind of quote may appear inside the value as an ordinary character.
        while (!atEnd() && text[pos] != quote) {
            char16_t c = text[pos];
            if (c == u'<') {
                fail("'<' in an attribute value");
            }
            if (c == u'&') {
                reference(value);
            } else {
                // Literal tabs and line breaks become spaces, as XML normalizes attributes. One
                // written as a character reference goes through reference() and is kept.
                value.push_back(isSpace(c) ? u' ' : c);
                ++pos;
            }
        }
        if (atEnd()) {
            fail("unterminated attribute value");
        }
        ++pos;
        return value;
    }

    XmlElement element(int depth) {
        // The root is at depth 1. The limit bounds the recursion, so a very deep payload ends in a
        // parse error and not in an exhausted stack.
        if (depth > XmlReader::maxDepth) {
            fail("elements nested deeper than " + std::to_string(XmlReader::maxDepth));
        }
        expect(u"<", "'<'");
        XmlElement e;
        e.name = name();
        for (;;) {
            // Must be noted before skipSpace() moves on: attributes need whitespace between them,
            // but the end of the tag does not.
            bool spaced = !atEnd() && isSpace(peek());
            skipSpace();
            if (startsWith(u"/>")) {
                pos += 2;
                return e;
            }
            if (startsWith(u">")) {
                ++pos;
                break;
            }
            if (!spaced) {
                fail("expected whitespace, '>' or '/>' in the start tag of '" + kit::toUtf8(e.name) + "'");
            }
            std::u16string key = name();
            skipSpace();
            expect(u"=", "'=' after an attribute name");
            skipSpace();
            std::u16string value = attributeValue();
            // Keeps attribute names unique, so attribute() has one candidate at most.
            if (e.attribute(key) != nullptr) {
                fail("attribute '" + kit::toUtf8(key) + "' given twice");
            }
            e.attributes.emplace_back(std::move(key), std::move(value));
        }
        content(e, depth);
        return e;
    }

    // Reads up to and including the end tag. Text before, between and after children is joined in
    // e.text, so the position of a child within the text is lost. The special forms starting with
    // '<' are tested first, and whatever remains must be a child element.
    void content(XmlElement &e, int depth) {
        for (;;) {
            if (atEnd()) {
                fail("element '" + kit::toUtf8(e.name) + "' is not closed");
            }
            char16_t c = text[pos];
            if (c == u'&') {
                reference(e.text);
            } else if (c != u'<') {
                e.text.push_back(c);
                ++pos;
            } else if (startsWith(u"</")) {
                pos += 2;
                // Each call compares against its own element, so overlapping tags are caught at
                // the first end tag out of order.
                if (name() != e.name) {
                    fail("end tag does not match '" + kit::toUtf8(e.name) + "'");
                }
                skipSpace();
                expect(u">", "'>' closing an end tag");
                return;
            } else if (startsWith(u"<!--")) {
                skipPast(u"-->", "comment");
            } else if (startsWith(u"<![CDATA[")) {
                // Nine is the length of the opening mark. What follows is copied as it stands, so
                // an ampersand in the section is not read as a reference.
                pos += 9;
                std::size_t end = text.find(u"]]>", pos);
                if (end == std::u16string_view::npos) {
                    fail("unterminated CDATA section");
                }
                e.text.append(text.substr(pos, end - pos));
                pos = end + 3;
            } else if (startsWith(u"<?")) {
                skipPast(u"?>", "processing instruction");
            } else {
                e.children.push_back(element(depth + 1));
            }
        }
    }
};

}  // namespace

// On success error keeps its old value; a caller that does not want the message may pass null.
std::optional<XmlElement> XmlReader::parse(std::u16string_view text, std::string *error) {
    try {
        return Parser(text).document();
    } catch (const ParseError &e) {
        if (error != nullptr) {
            *error = e.what();
        }
        return std::nullopt;
    }
}

}  // namespace pellar::host
