#include "clients/JumpUrlData.h"

#include "xml/PayloadWriting.h"

namespace pellar {

std::u16string JumpUrlData::toXMLString() const {
    return writePayloadText(u"JumpUrlData", [this](PayloadWriter &writer) { return writeShape(writer); });
}

// Every field in this order, an empty text as an empty element; what the XML layer
// refuses is left out.
bool JumpUrlData::writeShape(PayloadWriter &writer) const {
    writer.addElement(u"clientId", clientId);
    writer.addElement(u"redirectURI", redirectURI);
    writer.addElement(u"scope", scope);
    writer.addElement(u"responseType", responseType);
    writer.addElement(u"proxyUserName", proxyUserName);
    writer.addElement(u"proxyPassword", proxyPassword);
    writer.addElement(u"errorHandlingEnabled", errorHandlingEnabled);
    return true;
}

}  // namespace pellar
