#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "PellarAppBL/PellarAppBL.h"
#include "xml/AttributeTexts.h"
#include "xml/XmlHandles.h"

namespace pellar {

namespace xmlservice {
class Document;
}

// Ordered by plain UTF-16 code units ("B" before "a"); the first insertion of a key wins.
using StringMap = std::map<std::u16string, std::u16string>;

// The one door through which the applet reads and builds XML. Holds at most one
// document; a local object of one handler run. Never lets a fault of the document
// service escape, except from getRootNode and getChildNodeList. Running out of memory
// is no such fault: std::bad_alloc (the service's own out-of-memory included) always
// passes to the caller, and on to the entry point, without a line of this layer.
//
// Every operation below logs through xmlLogFunction (xml/XmlLog.h). "Not initialised" means no
// document is held (no init succeeded yet): the operation then logs a level-20 line
// naming itself and fails. A fault of the service is logged at level 40 (the status in
// hexadecimal and the last system error, or the last system error alone for any other
// fault) and the operation fails, keeping what it had produced before the fault.
// "XQuery" is this interface's historical name for an XPath 1.0 query; a fixed element
// path ("//a/b", "/a") matches elements by their names as written, prefix included, on
// every platform, so that a payload with a default namespace reads alike everywhere.
class XMLParser {
public:
    XMLParser();
    ~XMLParser();
    XMLParser(const XMLParser &) = delete;
    XMLParser &operator=(const XMLParser &) = delete;

    // Loads a document from a local UTF-8 file (a text the service refuses to load as a
    // file is read as text and tried again). True when loaded; false keeps the document
    // held before, after a level-40 line "Failed to load xml ..." (or a fault line).
    bool initWithXMLPath(const std::u16string &path);
    // Parses a document from text. True when parsed; false keeps the document held
    // before. A text that is not XML logs nothing; a service fault logs at level 40.
    bool initWithXMLString(std::u16string_view text);

    // True when the query selects at least one node. False also when not initialised,
    // without a line.
    bool nodeExistsXQuery(const std::u16string &query);
    // The text of the first node the query selects. False when nothing is selected
    // (output untouched, no line); not initialised: level 20. A service fault while
    // reading the text is logged at level 20, any other fault at level 40.
    bool stringValueForXQuery(const std::u16string &query, std::u16string &output);
    // Every node the query selects, and their number in *count (0 first). An empty
    // handle when nothing is selected (no line) or not initialised (level 20).
    XmlNodeList getNodeListForXQuery(const std::u16string &query, std::int32_t *count = nullptr);
    // The element at index of a list (0-based); empty for an index out of range or a
    // node that is no element (no line), for an empty list or when not initialised
    // (level 20).
    XmlElement getNodeAtIndexFromNodeList(const XmlNodeList &list, std::int32_t index);
    // The child nodes of node and their number in *count; empty without children, for
    // an empty node, a null count or when not initialised, all without a line. A fault
    // of the service passes to the caller.
    XmlNodeList getChildNodeList(const XmlNode &node, std::int32_t *count);
    // Child name to child text, for the children whose text is not empty; the first of
    // equal names wins. Empty for an empty node or when not initialised (level 20).
    StringMap getMapFromNode(const XmlNode &node);
    // Attribute name to value, the first of equal names winning. Empty for an empty
    // node or when not initialised (level 20); a collection that cannot be read logs at
    // level 20 and gives what was read.
    StringMap getAttrsMapOfNode(const XmlNode &node);
    // The attributes of getAttrsMapOfNode(node) for comparing with texts; with that
    // call's log lines where they are read through the map.
    AttributeTexts getAttributeTextsOfNode(const XmlNode &node);
    // The same for getNodeAtIndexFromNodeList(list, index), without the node object
    // where the service compares in the list; else with both calls' log lines.
    AttributeTexts getAttributeTextsAt(const XmlNodeList &list, std::int32_t index);
    // The document's root element into output (empty for an empty document). False,
    // with a level-20 line, when not initialised. A fault of the service passes to the
    // caller.
    bool getRootNode(XmlElement &output);

    // Appends an element named name holding text to parent; the first form gives the
    // new element in output. False for an empty parent or when not initialised (level
    // 20 each) and on a fault (level 40, nothing appended).
    bool addChildToNode(const std::u16string &name, const std::u16string &text, const XmlNode &parent,
                        XmlElement &output);
    bool addChildToNode(const std::u16string &name, const std::u16string &text, const XmlNode &parent);
    // Sets an attribute of an element. False when not initialised or on a fault of the
    // service, both at level 50 (the building faults' level); any other fault passes to
    // the caller.
    bool addAttributeToNode(const XmlElement &element, const std::u16string &name, const std::u16string &value);
    // The markup of node's first child into output. False for a node without children
    // (no line), an empty node or when not initialised (level 20), or a fault (level
    // 40); output is untouched when false.
    bool getNodeXMLString(const XmlNode &node, std::u16string &output);
    // The markup of the whole document into output. False when not initialised (level
    // 20) or on a fault (level 40); output is untouched when false.
    bool getXMLString(std::u16string &output);

private:
    std::shared_ptr<xmlservice::Document> document;
    bool comInitialised = false;
};

}  // namespace pellar
