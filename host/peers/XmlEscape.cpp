/*
 * Replaces the five markup characters in a single pass, so the ampersands it writes are not
 * escaped again.
 */
#include "peers/XmlEscape.h"

namespace pellar::host {

std::u16string escapeXml(std::u16string_view text) {
    std::u16string out;
    // A lower bound, since escaping can only lengthen the text: "R&D" grows from 3 to 7 units.
    out.reserve(text.size());
    for (char16_t c : text) {
        switch (c) {
            case u'&':
                out += u"&amp;";
                break;
            case u'<':
                out += u"&lt;";
                break;
            case u'>':
                out += u"&gt;";
                break;
            case u'"':
                out += u"&quot;";
                break;
            case u'\'':
                out += u"&apos;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

}  // namespace pellar::host
