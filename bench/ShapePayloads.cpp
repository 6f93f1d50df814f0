/*
 * Builds XML texts of a requested length, each growing in a single way, and lists their builders
 * by name in payloadShapes. Shapes made of many small pieces go through repeated, directly or by
 * way of same; those with one long run of a character use filler. Both count the surrounding
 * markup towards the length.
 */
#include "ShapePayloads.h"

#include <string>

namespace pellar::bench {

namespace {

// Widens char by char, which is right for ASCII only; the callers here pass decimal digits.
std::u16string ascii(const std::string &text) { return std::u16string(text.begin(), text.end()); }

// head, then unit(index) for index 0, 1, ... while the whole stays within characters,
// then tail.
template <typename Unit>
std::u16string repeated(std::size_t characters, const std::u16string &head, Unit &&unit, const std::u16string &tail) {
    std::u16string payload = head;
    payload.reserve(characters + tail.size());
    for (std::size_t index = 0;; ++index) {
        const std::u16string next = unit(index);
        // The tail is counted before a unit is added. siblings(20) has 7 characters of head and
        // tail and units of 4: three units give 19, a fourth would give 23. When not even one unit
        // fits, head and tail are returned alone, whatever their length.
        if (payload.size() + next.size() + tail.size() > characters) {
            break;
        }
        payload += next;
    }
    return payload + tail;
}

std::u16string same(std::size_t characters, const std::u16string &head, const std::u16string &unit,
                    const std::u16string &tail) {
    return repeated(
        characters, head, [&](std::size_t) { return unit; }, tail);
}

// around is the length of the markup about the run. The result has at least one character, which
// also keeps the unsigned subtraction from wrapping.
std::u16string filler(std::size_t characters, std::size_t around, char16_t c) {
    return std::u16string(characters > around ? characters - around : 1, c);
}

// The index keeps the names distinct: XML refuses an element that repeats an attribute.
std::u16string attributes(std::size_t characters) {
    return repeated(
        characters, u"<d", [](std::size_t index) { return u" a" + ascii(std::to_string(index)) + u"=\"\""; }, u"/>");
}

std::u16string namespaceDeclarations(std::size_t characters) {
    return repeated(
        characters, u"<d", [](std::size_t index) { return u" xmlns:p" + ascii(std::to_string(index)) + u"=\"u\""; },
        u"/>");
}

// The head binds p once, so each attribute has a prefix to resolve.
std::u16string prefixedAttributes(std::size_t characters) {
    return repeated(
        characters, u"<d xmlns:p=\"u\"",
        [](std::size_t index) { return u" p:a" + ascii(std::to_string(index)) + u"=\"\""; }, u"/>");
}

std::u16string siblings(std::size_t characters) { return same(characters, u"<d>", u"<e/>", u"</d>"); }

// Blocks 255 deep inside the root: the deepest element is at the 256th level.
std::u16string nesting(std::size_t characters) {
    std::u16string block;
    for (int level = 0; level < 255; ++level) {
        block += u"<a>";
    }
    for (int level = 0; level < 255; ++level) {
        block += u"</a>";
    }
    // A block is 255 * 7 = 1785 characters and is added whole, so 10000 gives 5 blocks and 8932
    // characters. More length adds blocks side by side, not depth.
    return same(characters, u"<d>", block, u"</d>");
}

std::u16string text(std::size_t characters) { return u"<d>" + filler(characters, 7, u'x') + u"</d>"; }
std::u16string comments(std::size_t characters) { return same(characters, u"<d>", u"<!--c-->", u"</d>"); }
std::u16string instructions(std::size_t characters) { return same(characters, u"<d>", u"<?p x?>", u"</d>"); }
std::u16string cdata(std::size_t characters) { return same(characters, u"<d>", u"<![CDATA[x]]>", u"</d>"); }
std::u16string characterReferences(std::size_t characters) { return same(characters, u"<d>", u"&#65;", u"</d>"); }
std::u16string longName(std::size_t characters) { return u"<" + filler(characters, 3, u'n') + u"/>"; }

std::u16string longAttributeValue(std::size_t characters) { return u"<d a=\"" + filler(characters, 9, u'v') + u"\"/>"; }

}  // namespace

const std::vector<PayloadShape> &payloadShapes() {
    // Static because the registered benchmarks keep references to the elements until they run. The
    // name "text" is also the key by which the x_text figures find their reference.
    static const std::vector<PayloadShape> shapes{
        {"text", text},
        {"attributes", attributes},
        {"namespaces", namespaceDeclarations},
        {"prefixes", prefixedAttributes},
        {"siblings", siblings},
        {"nesting", nesting},
        {"comments", comments},
        {"instructions", instructions},
        {"cdata", cdata},
        {"charrefs", characterReferences},
        {"longName", longName},
        {"longValue", longAttributeValue},
    };
    return shapes;
}

}  // namespace pellar::bench
