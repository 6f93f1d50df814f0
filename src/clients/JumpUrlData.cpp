#include "clients/JumpUrlData.h"

#include "xml/XMLParser.h"

namespace pellar {

std::u16string JumpUrlData::toXMLString() const {
    XMLParser parser;
    if (!parser.initWithXMLString(u"<JumpUrlData/>")) {
        return {};
    }
    XmlElement root;
    parser.getRootNode(root);
    parser.addChildToNode(u"clientId", clientId, root);
    parser.addChildToNode(u"redirectURI", redirectURI, root);
    parser.addChildToNode(u"scope", scope, root);
    parser.addChildToNode(u"responseType", responseType, root);
    parser.addChildToNode(u"proxyUserName", proxyUserName, root);
    parser.addChildToNode(u"proxyPassword", proxyPassword, root);
    parser.addChildToNode(u"errorHandlingEnabled", errorHandlingEnabled, root);
    std::u16string text;
    parser.getXMLString(text);
    return text;
}

}  // namespace pellar
