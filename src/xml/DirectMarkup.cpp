/*
 * Builds escaped XML in one string as elements are added, and gives up for good at the first thing
 * it cannot write. The writable flag ties the calls together: once it is false, later calls return
 * early and finish() hands nothing out, so half-written markup stays in the buffer unused. An
 * opened element's start tag waits unfinished until a child arrives or the element closes, which
 * decides between '>' and "/>".
 */
#include "xml/DirectMarkup.h"

#include <utility>

#include "xml/DocumentService.h"
#include "xml/MarkupReferences.h"
#include "xml/XmlCharacters.h"

namespace pellar {

namespace {

// Room for a small payload, so that most are written into one allocation.
constexpr std::size_t initialCapacity = 512;

// Shared by all writers, but a writer reads it only in its constructor, so a change leaves those
// already made as they are.
bool switchedOn = true;

bool isNameCharacter(char16_t c, bool first) {
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    return letter || (!first && ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.'));
}

bool isSimpleName(std::u16string_view name) {
    if (name.empty()) {
        return false;
    }
    for (std::size_t index = 0; index < name.size(); ++index) {
        if (!isNameCharacter(name[index], index == 0)) {
            return false;
        }
    }
    return true;
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Characters that go into the markup unchanged without a closer look: most of every
// text.
bool isPlain(char16_t c) { return c >= 0x20 && c < 0xD800 && c != u'&' && c != u'<' && c != u'>' && c != u'"'; }

}  // namespace

bool DirectMarkup::enabled() { return switchedOn && xmlservice::serialisesAsDirectMarkup(); }

void DirectMarkup::setEnabled(bool on) { switchedOn = on; }

DirectMarkup::DirectMarkup(std::u16string_view rootName) : writable(enabled()) {
    if (writable) {
        markup.reserve(initialCapacity);
        openElement(rootName);
    }
}

void DirectMarkup::appendName(std::u16string_view name) {
    if (!isSimpleName(name)) {
        writable = false;
        return;
    }
    markup += name;
}

// Plain characters are copied in runs: for "a<b" the run "a" is appended at index 1, runStart
// moves to 2, '<' is dealt with by itself, and "b" follows after the loop.
template <bool inAttribute>
void DirectMarkup::appendEscaped(std::u16string_view text) {
    std::size_t runStart = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char16_t c = text[index];
        if (isPlain(c)) {
            continue;
        }
        markup.append(text, runStart, index - runStart);
        runStart = index + 1;
        if (const char16_t *reference = markupReferenceFor(c, inAttribute)) {
            markup += reference;
        } else if (isHighSurrogate(c) && index + 1 < text.size() && isLowSurrogate(text[index + 1])) {
            // Both units go in together and the low one is skipped; seen by itself in the next
            // round it would count as unpaired.
            markup.append(text, index, 2);
            ++index;
            runStart = index + 1;
        } else if (isXmlCharacter(c)) {
            markup.push_back(c);
        } else {
            // NUL, a character XML cannot carry, an unpaired surrogate: the XML layer
            // decides (it takes a text up to its NUL and refuses the others).
            writable = false;
            return;
        }
    }
    markup.append(text, runStart, text.size() - runStart);
}

void DirectMarkup::endOpenStartTag() {
    if (startTagOpen) {
        markup.push_back(u'>');
        startTagOpen = false;
    }
}

void DirectMarkup::startTag(std::u16string_view name) {
    endOpenStartTag();
    markup.push_back(u'<');
    appendName(name);
}

bool DirectMarkup::addElement(std::u16string_view name, std::u16string_view text) {
    if (!writable) {
        return false;
    }
    startTag(name);
    endElement(name, text);
    return writable;
}

bool DirectMarkup::addElement(std::u16string_view name, std::u16string_view text, std::u16string_view attributeName,
                              std::u16string_view attributeValue) {
    if (!writable) {
        return false;
    }
    startTag(name);
    markup.push_back(u' ');
    appendName(attributeName);
    markup += u"=\"";
    appendEscaped<true>(attributeValue);
    markup.push_back(u'"');
    endElement(name, text);
    return writable;
}

// The name goes into the end tag unchecked because startTag() has already tested the same one.
void DirectMarkup::endElement(std::u16string_view name, std::u16string_view text) {
    if (text.empty()) {
        markup += u"/>";
        return;
    }
    markup.push_back(u'>');
    appendEscaped<false>(text);
    markup += u"</";
    markup += name;
    markup.push_back(u'>');
}

bool DirectMarkup::openElement(std::u16string_view name) {
    if (!writable) {
        return false;
    }
    // There is room for six open elements, the root included; opening a seventh gives the payload
    // up instead of writing past the array.
    if (depth == open.size()) {
        writable = false;
        return false;
    }
    startTag(name);
    // Only a view is stored, so the characters of name must stay alive until the element is
    // closed, by finish() at the latest.
    open.at(depth++) = name;
    startTagOpen = true;
    return writable;
}

void DirectMarkup::closeElement() {
    if (!writable || depth == 0) {
        return;
    }
    const std::u16string_view name = open.at(--depth);
    if (startTagOpen) {
        // Nothing went into it: the service writes an element without content this way.
        markup += u"/>";
        // Left set, the flag would put a stray '>' after "/>" at the next start tag.
        startTagOpen = false;
        return;
    }
    markup += u"</";
    markup += name;
    markup.push_back(u'>');
}

bool DirectMarkup::finish(std::u16string &output) {
    // Closes from the innermost element out to the root; the buffer is then moved away, so a
    // successful finish() ends the writer's use.
    while (writable && depth > 0) {
        closeElement();
    }
    if (!writable) {
        return false;
    }
    output = std::move(markup);
    return true;
}

}  // namespace pellar
