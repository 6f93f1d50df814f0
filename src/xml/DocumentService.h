#pragma once

// The narrow interface between XMLParser and the platform's XML document service.
//
// XMLParser holds every promise of the XML layer (log lines, levels, fault branches,
// results); a backend only maps these calls onto its library: libxml2 in posix/, the
// COM XML document service in windows/. Each call names the COM call it stands for.
//
// Fault rule: a call documented as "raises" reports a failure status of the service by
// throwing XmlServiceFault; the other calls report failure through their result as
// documented and throw nothing of their own. Running out of memory, the C++ run time's
// or the service's own (libxml2's out-of-memory errors, E_OUTOFMEMORY), is reported by
// every call as std::bad_alloc, never as a fault or a result; XMLParser passes it on.
//
// Strings: every string handed to the service is taken up to its first NUL character.
//
// Lifetime: Node, NodeList and AttributeMap objects keep the parsed document they
// belong to alive, so a handle stays safe to use or drop after its parser and its
// Document are gone. Objects are used on one thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/LastError.h"

namespace pellar::xmlservice {

// A failure status of the document service. The status is printed in hexadecimal in
// the layer's fault lines: an HRESULT on Windows; on POSIX one of the statuses below
// or the error code of libxml2.
struct XmlServiceFault {
    std::uint32_t status = 0;
    // The last system error as the fault arose: taken before the throw, because the
    // run time may change it while it raises the first exception of a process.
    int systemError = lastSystemError();
};

// A handle that the service needed was missing (E_POINTER).
inline constexpr std::uint32_t statusMissingHandle = 0x80004003u;
// The service could not allocate memory (E_OUTOFMEMORY).
inline constexpr std::uint32_t statusOutOfMemory = 0x8007000Eu;
// The node does not offer the asked-for interface (E_NOINTERFACE); isElement() turns
// this status into false instead of raising it.
inline constexpr std::uint32_t statusNoInterface = 0x80004002u;
// An argument the service cannot take, for example text that is not valid UTF-16
// (E_INVALIDARG).
inline constexpr std::uint32_t statusInvalidArgument = 0x80070057u;
// The service refused the operation on this node (E_FAIL).
inline constexpr std::uint32_t statusFailed = 0x80004005u;

class Node;
class NodeList;
class AttributeMap;

// The two document classes that XMLParser asks for: one for loading files, one for
// parsing strings (on Windows they are created from different class identifiers).
enum class DocumentClass { forFile, forText };

// A document object of the service. Created empty; a successful load replaces its
// content.
class Document {
public:
    virtual ~Document() = default;

    // IXMLDOMDocument::put_async. Raises.
    virtual void setAsync(bool async) = 0;
    // IXMLDOMDocument::load: loads the local file at path. True when the service
    // reports the document as loaded (VARIANT_TRUE); false when it reports it did not
    // load it. Raises on a failure status.
    virtual bool load(const std::u16string &path) = 0;
    // IXMLDOMDocument::loadXML: parses text, which is already decoded (an encoding named
    // in its declaration plays no part). True when parsed. Raises on a failure status.
    virtual bool loadXML(std::u16string_view text) = 0;
    // IXMLDOMNode::selectNodes on the document. Raises (for example when the query is
    // rejected). The list is in document order; it may be null only if the service
    // returned no object.
    virtual std::shared_ptr<NodeList> selectNodes(const std::u16string &query) = 0;
    // IXMLDOMDocument::get_documentElement. Raises. Null when the document has no root.
    virtual std::shared_ptr<Node> documentElement() = 0;
    // IXMLDOMDocument::createNode with NODE_ELEMENT, name and the namespace URI "".
    // The new element belongs to the document but is not yet in its tree. Raises.
    virtual std::shared_ptr<Node> createElement(const std::u16string &name) = 0;
    // IXMLDOMNode::get_xml on the document. False on a failure status (no fault).
    virtual bool xml(std::u16string &output) = 0;
};

class Node {
public:
    virtual ~Node() = default;

    // IXMLDOMNode::get_text: the text content. Raises.
    virtual std::u16string text() = 0;
    // IXMLDOMNode::get_nodeName: tag name as written, "#text", "#comment",
    // "#cdata-section", ... Raises.
    virtual std::u16string nodeName() = 0;
    // IXMLDOMNode::get_nodeValue converted to a string (VariantChangeType to BSTR).
    // Raises.
    virtual std::u16string nodeValue() = 0;
    // IXMLDOMNode::hasChildNodes. Raises.
    virtual bool hasChildNodes() = 0;
    // IXMLDOMNode::get_childNodes. Null when the service gave no list.
    virtual std::shared_ptr<NodeList> childNodes() = 0;
    // IXMLDOMNode::get_firstChild. Null when there is none.
    virtual std::shared_ptr<Node> firstChild() = 0;
    // IXMLDOMNode::get_attributes. False on a failure status; on true, out may still
    // be null: the node has no attribute collection (it is not an element).
    virtual bool attributes(std::shared_ptr<AttributeMap> &out) = 0;
    // The same collection read in one go: each attribute's name and DOM node value,
    // in collection order, added to map unless map holds the name already, exactly as
    // going through attributes(), length() and every item would. A backend that can do
    // this without making an object per attribute does so and returns true; false (map
    // untouched) sends the caller through the collection. Raises as those calls do.
    virtual bool addAttributesTo(std::map<std::u16string, std::u16string> & /*map*/) { return false; }
    // Whether the node compares its attributes with texts in place (attributeIs): true
    // where the backend can for this node; false sends the caller through the collection.
    virtual bool comparesAttributesInPlace() { return false; }
    // Whether the collection, read as addAttributesTo reads it, maps name to value (a name
    // it does not hold counting as the empty text), decided without copying a text. Only
    // for a node whose comparesAttributesInPlace() is true. Throws nothing.
    virtual bool attributeIs(std::u16string_view /*name*/, std::u16string_view /*value*/) { return false; }
    // QueryInterface for IXMLDOMElement: false for a node that is not an element
    // (E_NOINTERFACE). Raises on any other failure status.
    virtual bool isElement() = 0;
    // IXMLDOMNode::put_nodeTypedValue with a BSTR: the node's content becomes text
    // (stored as character data; an empty text leaves no content). Raises.
    virtual void putText(const std::u16string &text) = 0;
    // IXMLDOMNode::appendChild: child becomes this node's last child. Raises.
    virtual void appendChild(Node &child) = 0;
    // IXMLDOMElement::setAttribute with a BSTR value: adds the attribute, or replaces
    // the value of the one of that name. Raises.
    virtual void setAttribute(const std::u16string &name, const std::u16string &value) = 0;
    // IXMLDOMNode::get_xml: this node and its descendants serialised. False on a
    // failure status (no fault).
    virtual bool xml(std::u16string &output) = 0;
};

class NodeList {
public:
    virtual ~NodeList() = default;

    // IXMLDOMNodeList::get_length; a failure gives 0.
    virtual std::int32_t length() = 0;
    // IXMLDOMNodeList::get_item; null for an index outside 0 to length-1 and on
    // failure.
    virtual std::shared_ptr<Node> item(std::int32_t index) = 0;
    // What Node::comparesAttributesInPlace and Node::attributeIs give for item(index)
    // when that is an element, without making its node object. False from the first
    // for anything else, which sends the caller through item().
    virtual bool comparesItemAttributesInPlace(std::int32_t /*index*/) { return false; }
    virtual bool itemAttributeIs(std::int32_t /*index*/, std::u16string_view /*name*/, std::u16string_view /*value*/) {
        return false;
    }
};

class AttributeMap {
public:
    virtual ~AttributeMap() = default;

    // IXMLDOMNamedNodeMap::get_length. False on a failure status.
    virtual bool length(std::int32_t &out) = 0;
    // IXMLDOMNamedNodeMap::get_item. Raises; null for an index outside the map.
    virtual std::shared_ptr<Node> item(std::int32_t index) = 0;
};

// CoCreateInstance (+ OleRun + QueryInterface for IXMLDOMDocument2) of the class.
// Null when creation failed; never raises.
std::shared_ptr<Document> createDocument(DocumentClass documentClass);

// Whether a document that XMLParser builds from a one-element skeleton serialises
// (getXMLString) exactly as DirectMarkup writes the same elements: true for libxml2,
// whose serialisation is this layer's own; false for the COM service, whose writer is
// not, so that its payloads keep going through it.
bool serialisesAsDirectMarkup();

// CoInitialize for the calling thread. True once the service is initialised for it
// (always true where the service needs no per-thread set-up).
bool initialiseThread();
// CoUninitialize: undoes one successful initialiseThread.
void uninitialiseThread();

}  // namespace pellar::xmlservice
