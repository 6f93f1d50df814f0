#pragma once

namespace pellar {

// The character reference that the applet's markup writes for c, or null where c stands
// as it is. As the document service writes: '&', '<' and '>' always, and a carriage
// return, which would otherwise come back as a line feed; in an attribute value also
// the quote and the white space that attribute value normalisation would turn into
// spaces. Both writers of the layer (the direct payload writer and the POSIX
// serialiser) take it from here, so that their output stays byte for byte the same.
constexpr const char16_t *markupReferenceFor(char16_t c, bool inAttribute) {
    switch (c) {
        case u'&':
            return u"&amp;";
        case u'<':
            return u"&lt;";
        case u'>':
            return u"&gt;";
        case u'\r':
            return u"&#13;";
        case u'"':
            return inAttribute ? u"&quot;" : nullptr;
        case u'\t':
            return inAttribute ? u"&#9;" : nullptr;
        case u'\n':
            return inAttribute ? u"&#10;" : nullptr;
        default:
            return nullptr;
    }
}

}  // namespace pellar
