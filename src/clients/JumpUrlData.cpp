#include "clients/JumpUrlData.h"

#include <array>
#include <utility>

#include "xml/DirectMarkup.h"
#include "xml/XMLParser.h"

namespace pellar {

std::u16string JumpUrlData::toXMLString() const {
    const std::array<std::pair<const char16_t *, const std::u16string *>, 7> fields{{
        {u"clientId", &clientId},
        {u"redirectURI", &redirectURI},
        {u"scope", &scope},
        {u"responseType", &responseType},
        {u"proxyUserName", &proxyUserName},
        {u"proxyPassword", &proxyPassword},
        {u"errorHandlingEnabled", &errorHandlingEnabled},
    }};
    DirectMarkup markup(u"JumpUrlData");
    for (const auto &[name, text] : fields) {
        markup.addElement(name, *text);
    }
    std::u16string text;
    if (markup.finish(text)) {
        return text;
    }
    XMLParser parser;
    if (!parser.initWithXMLString(u"<JumpUrlData/>")) {
        return {};
    }
    XmlElement root;
    parser.getRootNode(root);
    for (const auto &[name, fieldText] : fields) {
        parser.addChildToNode(name, *fieldText, root);
    }
    parser.getXMLString(text);
    return text;
}

}  // namespace pellar
