#include "xml/XmlCharacters.h"

#include <cstddef>

#include "xml/DocumentService.h"

namespace pellar {

namespace {

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

bool holdsOnlyXmlCharacters(std::u16string_view text) {
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char16_t c = text[index];
        if (c == u'\0') {
            return true;
        }
        if (isHighSurrogate(c) && index + 1 < text.size() && isLowSurrogate(text[index + 1])) {
            ++index;
        } else if (!isXmlCharacter(c)) {
            return false;
        }
    }
    return true;
}

const std::u16string &carriedAsXml(const std::u16string &text) {
    if (!holdsOnlyXmlCharacters(text)) {
        // The layer's own refusal: no system call failed, so it carries no system error.
        throw xmlservice::XmlServiceFault{xmlservice::statusInvalidArgument, 0};
    }
    return text;
}

}  // namespace pellar
