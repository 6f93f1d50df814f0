#include "xml/XMLParser.h"

#include <new>
#include <utility>

#include "platform/LastError.h"
#include "xml/DocumentService.h"
#include "xml/TextFileBytes.h"
#include "xml/XmlCharacters.h"
#include "xml/XmlLog.h"

namespace pellar {

namespace {

using xmlservice::XmlServiceFault;

// The two lines of an operation's fault handler: one for a failure status of the
// document service (status in hexadecimal, then the last system error), one for any
// other fault (the last system error only).
struct FaultLines {
    int serviceLevel;
    const char16_t *serviceText;
    int otherLevel;
    const char16_t *otherText;
};

constexpr FaultLines faultLines(const char16_t *serviceText, const char16_t *otherText) {
    return {PELLARAPPBL_LOG_FAULT, serviceText, PELLARAPPBL_LOG_FAULT, otherText};
}

// Runs work on the document service; a fault ends it and is logged, never passed on.
// What work stored before the fault stays: callers rely on that for partial maps.
// Running out of memory is no fault of the input: read as one, it would leave a caller
// with a default it then keeps for the run. It goes on to the entry point, which
// answers the whole call as failed for lack of memory. The system error code is cleared
// first: the one a line prints is what the work itself left, never an earlier failure's.
template <typename Work>
void guarded(const FaultLines &lines, Work &&work) {
    clearSystemError();
    try {
        work();
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const XmlServiceFault &fault) {
        xmlLog(lines.serviceLevel, lines.serviceText, static_cast<unsigned int>(fault.status), fault.systemError);
    } catch (...) {
        xmlLog(lines.otherLevel, lines.otherText, lastSystemError());
    }
}

// The service needed an object that it did not get: a fault with the missing-handle
// status, as a call through an empty COM pointer raises; no system call failed, so it
// carries no system error. Gives the object back (shared, so that it outlives a
// temporary it came from).
template <typename T>
std::shared_ptr<T> need(std::shared_ptr<T> object) {
    if (object == nullptr) {
        throw XmlServiceFault{xmlservice::statusMissingHandle, 0};
    }
    return object;
}

// The first steps of both inits: a new document of the class, set to load
// synchronously. Creation is tried a second time after initialising the service for
// this thread (once per parser). Null, after the creation line, when both tries fail.
std::shared_ptr<xmlservice::Document> createDocument(xmlservice::DocumentClass documentClass, bool &comInitialised) {
    auto document = xmlservice::createDocument(documentClass);
    if (document == nullptr) {
        if (!comInitialised && xmlservice::initialiseThread()) {
            comInitialised = true;
        }
        document = xmlservice::createDocument(documentClass);
        if (document == nullptr) {
            xmlLog(PELLARAPPBL_LOG_FAULT, u"Failed in MSXML create instance error:%d", lastSystemError());
            return nullptr;
        }
    }
    document->setAsync(false);
    return document;
}

// What nodeExistsXQuery finds, kept: the selection when it holds at least one node,
// else null (after the fault line, if the service failed). The callers that go on with
// the nodes use this selection instead of asking the service again for the same query
// on the same, unchanged document.
std::shared_ptr<xmlservice::NodeList> nonEmptySelection(xmlservice::Document &document, const std::u16string &query) {
    std::shared_ptr<xmlservice::NodeList> selection;
    guarded(faultLines(u"Caught exception in ... nodeExistsXQuery. com error:%x  system error:%d",
                       u"Caught exception in ... nodeExistsXQuery. error:%d"),
            [&] {
                auto selected = need(document.selectNodes(query));
                if (selected->length() > 0) {
                    selection = std::move(selected);
                }
            });
    return selection;
}

// The common steps of both forms of addChildToNode; output is null for the second form
// and receives the new element only once it is appended.
bool appendChildElement(xmlservice::Document *document, const std::u16string &name, const std::u16string &text,
                        const XmlNode &parent, XmlElement *output, const char16_t *otherFaultText) {
    if (parent.empty()) {
        xmlLog(PELLARAPPBL_LOG_WARNING, u"addChildToNode ... node is null!");
        return false;
    }
    if (document == nullptr) {
        xmlLog(PELLARAPPBL_LOG_WARNING, u"addChildToNode ... XMLParser not Initialized ...");
        return false;
    }
    bool appended = false;
    guarded(faultLines(u"Caught exception in ... addChildToNode. com error:%x  system error:%d", otherFaultText), [&] {
        const auto child = document->createElement(name);
        need(child)->putText(carriedAsXml(text));
        need(parent.get())->appendChild(*child);
        if (output != nullptr) {
            *output = child->isElement() ? XmlElement(child) : XmlElement();
        }
        appended = true;
    });
    return appended;
}

}  // namespace

XMLParser::XMLParser() = default;

XMLParser::~XMLParser() {
    // Handles given out keep their own document alive; the parser lets go of its copy
    // before it undoes the service's set-up for the thread.
    document.reset();
    if (comInitialised) {
        xmlservice::uninitialiseThread();
        comInitialised = false;
    }
}

bool XMLParser::initWithXMLPath(const std::u16string &path) {
    bool loaded = false;
    guarded(faultLines(u"Caught exception in ... initWithXMLPath. com error:%x  system error:%d",
                       u"Caught exception in ... initWithXMLPath. error:%d"),
            [&] {
                const auto candidate = createDocument(xmlservice::DocumentClass::forFile, comInitialised);
                if (candidate == nullptr) {
                    return;
                }
                bool parsed = candidate->load(path);
                if (!parsed) {
                    // Some files the service will not load itself still read as UTF-8 text.
                    std::u16string text;
                    parsed = readTextFile(path, text) && candidate->loadXML(text);
                }
                if (!parsed) {
                    xmlLog(PELLARAPPBL_LOG_FAULT, u"Failed to load xml %s. system error:%d", path.c_str(),
                           lastSystemError());
                    return;
                }
                document = candidate;
                loaded = true;
            });
    return loaded;
}

bool XMLParser::initWithXMLString(std::u16string_view text) {
    bool loaded = false;
    guarded(faultLines(u"Caught exception in ... initWithXMLString. com error:%x  system error:%d",
                       u"Caught exception in ... initWithXMLString. error:%d"),
            [&] {
                const auto candidate = createDocument(xmlservice::DocumentClass::forText, comInitialised);
                if (candidate == nullptr || !candidate->loadXML(text)) {
                    return;
                }
                document = candidate;
                loaded = true;
            });
    return loaded;
}

bool XMLParser::nodeExistsXQuery(const std::u16string &query) {
    return document != nullptr && nonEmptySelection(*document, query) != nullptr;
}

bool XMLParser::stringValueForXQuery(const std::u16string &query, std::u16string &output) {
    if (document == nullptr) {
        xmlLog(PELLARAPPBL_LOG_WARNING, u"stringValueForXQuery ... XMLParser not Initialized ...");
        return false;
    }
    const auto selection = nonEmptySelection(*document, query);
    if (selection == nullptr) {
        return false;
    }
    bool found = false;
    const FaultLines lines{PELLARAPPBL_LOG_WARNING,
                           u"Caught exception in ... stringValueForXQuery. com error:%x  system error:%d",
                           PELLARAPPBL_LOG_FAULT, u"Caught exception in ... stringValueForXQuery. error:%d"};
    guarded(lines, [&] {
        const auto first = selection->item(0);
        if (first == nullptr) {
            return;
        }
        output = first->text();
        found = true;
    });
    return found;
}

XmlNodeList XMLParser::getNodeListForXQuery(const std::u16string &query, std::int32_t *count) {
    if (count != nullptr) {
        *count = 0;
    }
    if (document == nullptr) {
        xmlLog(PELLARAPPBL_LOG_WARNING, u"getNodeListForXQuery ... XMLParser not Initialized ...");
        return {};
    }
    const auto selection = nonEmptySelection(*document, query);
    if (selection == nullptr) {
        return {};
    }
    XmlNodeList result;
    guarded(faultLines(u"Caught exception in ... getNodeListForXQuery. com error:%x  system error:%d",
                       u"Caught exception in ... getNodeListForXQuery. error:%d"),
            [&] {
                const std::int32_t length = selection->length();
                result = XmlNodeList(selection);
                if (count != nullptr) {
                    *count = length;
                }
            });
    return result;
}

// Its "not initialised" and fault lines name getNodeListForXQuery: the log texts are
// shared on purpose, as hosts have always seen them.
XmlElement XMLParser::getNodeAtIndexFromNodeList(const XmlNodeList &list, std::int32_t index) {
    if (list.empty()) {
        xmlLog(PELLARAPPBL_LOG_WARNING, u"getNodeAtIndexFromNodeList ... NodeList is null.");
        return {};
    }
    if (document == nullptr) {
        xmlLog(PELLARAPPBL_LOG_WARNING, u"getNodeListForXQuery ... XMLParser not Initialized ...");
        return {};
    }
    XmlElement element;
    guarded(faultLines(u"Caught exception in ... getNodeListForXQuery. com error:%x  system error:%d",
                       u"Caught exception in ... getNodeListForXQuery. error:%d"),
            [&] {
                const auto item = list.get()->item(index);
                if (item != nullptr && item->isElement()) {
                    element = XmlElement(item);
                }
            });
    return element;
}

// No fault handler: a fault of the service passes to the caller.
XmlNodeList XMLParser::getChildNodeList(const XmlNode &node, std::int32_t *count) {
    if (count == nullptr) {
        return {};
    }
    *count = 0;
    if (node.empty() || document == nullptr) {
        return {};
    }
    if (!node.get()->hasChildNodes()) {
        return {};
    }
    const auto children = node.get()->childNodes();
    *count = need(children)->length();
    return XmlNodeList(children);
}

StringMap XMLParser::getMapFromNode(const XmlNode &node) {
    if (node.empty()) {
        xmlLog(PELLARAPPBL_LOG_WARNING, u"getMapFromNode ... Node is null.");
        return {};
    }
    if (document == nullptr) {
        xmlLog(PELLARAPPBL_LOG_WARNING, u"getMapFromNode ... XMLParser not Initialized ...");
        return {};
    }
    StringMap map;
    guarded(faultLines(u"Caught exception in ... getMapFromNode. com error:%x  system error:%d",
                       u"Caught exception in ... getMapFromNode. error:%d"),
            [&] {
                if (!node.get()->hasChildNodes()) {
                    return;
                }
                const auto children = need(node.get()->childNodes());
                const std::int32_t length = children->length();
                for (std::int32_t index = 0; index < length; ++index) {
                    const auto child = need(children->item(index));
                    // The whole name is the key, however long: no fixed-size copy.
                    std::u16string name = child->nodeName();
                    std::u16string text = child->text();
                    if (!text.empty()) {
                        map.try_emplace(std::move(name), std::move(text));
                    }
                }
            });
    return map;
}

// Its empty-node line names getMapFromNode: shared on purpose, as hosts have always seen it.
StringMap XMLParser::getAttrsMapOfNode(const XmlNode &node) {
    if (node.empty()) {
        xmlLog(PELLARAPPBL_LOG_WARNING, u"getMapFromNode ... Node is null.");
        return {};
    }
    if (document == nullptr) {
        xmlLog(PELLARAPPBL_LOG_WARNING, u"getAttrsMapOfNode ... XMLParser not Initialized ...");
        return {};
    }
    StringMap map;
    guarded(faultLines(u"Caught exception in ... getAttrsMapOfNode. com error:%x  system error:%d",
                       u"Caught exception in ... getAttrsMapOfNode. error:%d"),
            [&] {
                // In one go where the service can: the same entries as the walk below.
                if (node.get()->addAttributesTo(map)) {
                    return;
                }
                std::shared_ptr<xmlservice::AttributeMap> attributes;
                if (!node.get()->attributes(attributes)) {
                    xmlLog(PELLARAPPBL_LOG_WARNING, u"Failed to get Attributes from the Node :%d", lastSystemError());
                    return;
                }
                // A node without an attribute collection (not an element) is a missing handle.
                std::int32_t length = 0;
                if (!need(attributes)->length(length)) {
                    xmlLog(PELLARAPPBL_LOG_WARNING, u"Failed to number of Attributes for the Node :%d",
                           lastSystemError());
                    return;
                }
                for (std::int32_t index = 0; index < length; ++index) {
                    const auto attribute = need(attributes->item(index));
                    std::u16string name = attribute->nodeName();
                    map.try_emplace(std::move(name), attribute->nodeValue());
                }
            });
    return map;
}

// Comparing in place reads nothing that can fail: no fault handler is needed there.
AttributeTexts XMLParser::getAttributeTextsOfNode(const XmlNode &node) {
    if (!node.empty() && document != nullptr && node.get()->comparesAttributesInPlace()) {
        return AttributeTexts(node.get());
    }
    return AttributeTexts(getAttrsMapOfNode(node));
}

AttributeTexts XMLParser::getAttributeTextsAt(const XmlNodeList &list, std::int32_t index) {
    if (!list.empty() && document != nullptr && list.get()->comparesItemAttributesInPlace(index)) {
        return AttributeTexts(list.get(), index);
    }
    return getAttributeTextsOfNode(getNodeAtIndexFromNodeList(list, index));
}

// No fault handler: a fault of the service passes to the caller.
bool XMLParser::getRootNode(XmlElement &output) {
    if (document == nullptr) {
        xmlLog(PELLARAPPBL_LOG_WARNING, u"getRootNode ... XMLParser not Initialized ...");
        return false;
    }
    output = XmlElement(document->documentElement());
    return true;
}

bool XMLParser::addChildToNode(const std::u16string &name, const std::u16string &text, const XmlNode &parent,
                               XmlElement &output) {
    return appendChildElement(document.get(), name, text, parent, &output,
                              u"Caught exception in ... addChildToNode error:%d");
}

bool XMLParser::addChildToNode(const std::u16string &name, const std::u16string &text, const XmlNode &parent) {
    return appendChildElement(document.get(), name, text, parent, nullptr,
                              u"Caught exception in ... addChildToNode. error:%d");
}

// Only a fault of the service is handled here; any other fault passes to the caller.
bool XMLParser::addAttributeToNode(const XmlElement &element, const std::u16string &name, const std::u16string &value) {
    if (document == nullptr) {
        xmlLog(PELLARAPPBL_LOG_BUILD_FAULT, u"xmldoc not initialized");
        return false;
    }
    clearSystemError();
    try {
        need(element.get())->setAttribute(name, carriedAsXml(value));
        return true;
    } catch (const XmlServiceFault &fault) {
        xmlLog(PELLARAPPBL_LOG_BUILD_FAULT, u"Error Occured. com error:%x system error:%d\n",
               static_cast<unsigned int>(fault.status), fault.systemError);
        return false;
    }
}

bool XMLParser::getNodeXMLString(const XmlNode &node, std::u16string &output) {
    if (node.empty()) {
        xmlLog(PELLARAPPBL_LOG_WARNING, u"getNodeXMLString ... node is null!");
        return false;
    }
    if (document == nullptr) {
        xmlLog(PELLARAPPBL_LOG_WARNING, u"getNodeXMLString ... XMLParser not Initialized ...");
        return false;
    }
    bool serialised = false;
    guarded(faultLines(u"Caught exception in ... getNodeXMLString. com error:%x  system error:%d",
                       u"Caught exception in ... getNodeXMLString. error:%d"),
            [&] {
                if (!node.get()->hasChildNodes()) {
                    return;
                }
                std::u16string markup;
                if (!need(node.get()->firstChild())->xml(markup)) {
                    return;
                }
                output = std::move(markup);
                serialised = true;
            });
    return serialised;
}

bool XMLParser::getXMLString(std::u16string &output) {
    if (document == nullptr) {
        xmlLog(PELLARAPPBL_LOG_WARNING, u"getXMLString ... XMLParser not Initialized ...");
        return false;
    }
    bool serialised = false;
    guarded(faultLines(u"Caught exception in ... getXMLString. com error:%x  system error:%d",
                       u"Caught exception in ... getXMLString. error:%d"),
            [&] {
                std::u16string markup;
                if (!document->xml(markup)) {
                    return;
                }
                output = std::move(markup);
                serialised = true;
            });
    return serialised;
}

}  // namespace pellar
