#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "PellarAppBL/PellarAppBL.h"
#include "xml/XmlHandles.h"

namespace pellar {

namespace xmlservice {
class Document;
}

// Ordered by plain UTF-16 code units ("B" before "a"); the first insertion of a key wins.
using StringMap = std::map<std::u16string, std::u16string>;

// The log function of the XML layer (module "DADEVezar", component "XMLParser").
// Empty at load; set by the launch-argument processing. While empty nothing is logged.
extern LogCallback xmlLogFunction;

// The one door through which the applet reads and builds XML. Holds at most one
// document; a local object of one handler run. Never lets a fault of the document
// service escape, except from getRootNode and getChildNodeList.
class XMLParser {
public:
    XMLParser();
    ~XMLParser();
    XMLParser(const XMLParser &) = delete;
    XMLParser &operator=(const XMLParser &) = delete;

    bool initWithXMLPath(const std::u16string &path);
    bool initWithXMLString(const std::u16string &text);

    bool nodeExistsXQuery(const std::u16string &query);
    bool stringValueForXQuery(const std::u16string &query, std::u16string &output);
    XmlNodeList getNodeListForXQuery(const std::u16string &query, std::int32_t *count = nullptr);
    XmlElement getNodeAtIndexFromNodeList(const XmlNodeList &list, std::int32_t index);
    XmlNodeList getChildNodeList(const XmlNode &node, std::int32_t *count);
    StringMap getMapFromNode(const XmlNode &node);
    StringMap getAttrsMapOfNode(const XmlNode &node);
    bool getRootNode(XmlElement &output);

    bool addChildToNode(const std::u16string &name, const std::u16string &text, const XmlNode &parent,
                        XmlElement &output);
    bool addChildToNode(const std::u16string &name, const std::u16string &text, const XmlNode &parent);
    bool addAttributeToNode(const XmlElement &element, const std::u16string &name, const std::u16string &value);
    bool getNodeXMLString(const XmlNode &node, std::u16string &output);
    bool getXMLString(std::u16string &output);

private:
    std::shared_ptr<xmlservice::Document> document;
    bool comInitialised = false;
};

// Reads a whole UTF-8 text file (a leading byte-order mark dropped, CR LF read as LF).
// False when the file cannot be opened; the output is emptied first either way.
bool readTextFile(const std::u16string &path, std::u16string &output);

}  // namespace pellar
