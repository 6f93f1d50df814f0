/*
 * Turns a libxml2 tree into UTF-16 markup, appended to one output string that the helpers pass
 * along. appendMarkup hands each tree to appendSubtree, which follows the nodes' own links, gets
 * each node's markup from appendLeafOrStartTag and writes the end tags itself as it climbs back.
 * Only a document type declaration goes through libxml2's own serialiser. When an exception is
 * thrown midway, the caller's string keeps what was written before it.
 */
#include "xml/posix/MarkupWriter.h"

#include <libxml/xmlsave.h>
#include <memory>
#include <new>

#include "xml/DocumentService.h"
#include "xml/MarkupReferences.h"
#include "xml/posix/LibxmlText.h"
#include "xml/posix/OutOfMemoryWatch.h"
#include "xml/posix/QuietErrors.h"

namespace pellar::xmlservice {

namespace {

// Selects the escape set. In an attribute value a bare quote would end the value, and a parser
// would turn a bare tab or line break into a space.
enum class Context { text, attribute };

void appendEscaped(std::u16string_view text, Context context, std::u16string &output) {
    for (const char16_t c : text) {
        if (const char16_t *escaped = markupReferenceFor(c, context == Context::attribute)) {
            output += escaped;
        } else {
            output.push_back(c);
        }
    }
}

// The same for libxml2's UTF-8: runs without special characters are converted at once.
void appendEscaped(const xmlChar *text, Context context, std::u16string &output) {
    if (text == nullptr) {
        return;
    }
    const auto *run = reinterpret_cast<const char *>(text);
    const char *current = run;
    for (; *current != 0; ++current) {
        // Testing single bytes is enough: in UTF-8 every byte of a multi-byte character is 0x80 or
        // higher, so none can pass for an ASCII special and no run is cut inside a character. The
        // cast through unsigned char prevents sign extension: 0xC3 becomes 0x00C3, not 0xFFC3.
        if (const char16_t *escaped = markupReferenceFor(static_cast<char16_t>(static_cast<unsigned char>(*current)),
                                                         context == Context::attribute)) {
            appendServiceText(std::string_view(run, static_cast<std::size_t>(current - run)), output);
            output += escaped;
            // The special character belongs to neither run. For "a<b" the run "a" is written
            // before the reference, and the next run starts at "b", which the call after the loop
            // writes.
            run = current + 1;
        }
    }
    appendServiceText(std::string_view(run, static_cast<std::size_t>(current - run)), output);
}

void appendAttributeValue(const xmlAttr &attribute, std::u16string &output) {
    for (const xmlNode *child = attribute.children; child != nullptr; child = child->next) {
        if (child->type == XML_TEXT_NODE) {
            appendEscaped(child->content, Context::attribute, output);
        }
    }
}

void appendAttribute(const xmlAttr &attribute, std::u16string &output) {
    // xmlAttr and xmlNode begin with the same fields, up to and including the namespace pointer,
    // which is what makes this view of an attribute as a node work.
    appendQualifiedName(reinterpret_cast<const xmlNode *>(&attribute), output);
    output += u"=\"";
    appendAttributeValue(attribute, output);
    output.push_back(u'"');
}

void appendStartTag(const xmlNode &element, std::u16string &output) {
    output.push_back(u'<');
    appendQualifiedName(&element, output);
    // libxml2 keeps namespace declarations in nsDef, apart from the properties list, so both lists
    // have to be walked.
    for (const xmlNs *declaration = element.nsDef; declaration != nullptr; declaration = declaration->next) {
        output.push_back(u' ');
        appendDeclarationName(*declaration, output);
        output += u"=\"";
        appendEscaped(namespaceUri(*declaration), Context::attribute, output);
        output.push_back(u'"');
    }
    for (const xmlAttr *attribute = element.properties; attribute != nullptr; attribute = attribute->next) {
        output.push_back(u' ');
        appendAttribute(*attribute, output);
    }
    // This test must agree with the element case of appendLeafOrStartTag: ">" promises an end tag,
    // which appendSubtree writes only for an element it went down into.
    output += element.children != nullptr ? u">" : u"/>";
}

void appendEndTag(const xmlNode &element, std::u16string &output) {
    output += u"</";
    appendQualifiedName(&element, output);
    output.push_back(u'>');
}

// A CDATA section cannot hold "]]>": such text is split over two sections.
void appendCdata(const xmlChar *text, std::u16string &output) {
    std::u16string content;
    appendServiceText(text, content);
    output += u"<![CDATA[";
    std::size_t start = 0;
    // Each section ends after the two brackets and the next begins with ">". For "a]]>b" the match
    // is at 1, so three units, "a]]", are copied and start becomes 3; the rest, ">b", goes into
    // the second section.
    for (std::size_t end = content.find(u"]]>"); end != std::u16string::npos; end = content.find(u"]]>", start)) {
        output.append(content, start, end + 2 - start);
        output += u"]]><![CDATA[";
        start = end + 2;
    }
    output.append(content, start);
    output += u"]]>";
}

struct XmlBufferDeleter {
    void operator()(xmlBuffer *buffer) const { xmlBufferFree(buffer); }
};

// The document type declaration with its internal subset, as libxml2 writes it (no
// escaping setting of the library plays a part in it).
void appendDocumentType(const xmlNode *node, std::u16string &output) {
    // Declared before quiet, which holds a pointer to it: destruction runs in reverse, so the
    // thread's handlers are back in place before the watch goes.
    OutOfMemoryWatch memory;
    const QuietErrors quiet(memory);
    const std::unique_ptr<xmlBuffer, XmlBufferDeleter> buffer(xmlBufferCreate());
    if (buffer == nullptr) {
        throw std::bad_alloc();
    }
    // libxml2 takes the node as mutable but only reads it.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast)
    const int written = xmlNodeDump(buffer.get(), node->doc, const_cast<xmlNode *>(node), 0, 0);
    // A buffer that could not grow leaves the declaration cut short.
    if (written < 0 || memory.ranOut()) {
        throw std::bad_alloc();
    }
    appendServiceText(xmlBufferContent(buffer.get()), output);
}

// Writes a node that has no children of its own in the markup. False for an element
// with content, whose start tag it wrote: its children follow.
bool appendLeafOrStartTag(const xmlNode &node, std::u16string &output) {
    switch (node.type) {
        case XML_ELEMENT_NODE:
            appendStartTag(node, output);
            return node.children == nullptr;
        case XML_TEXT_NODE:
            appendEscaped(node.content, Context::text, output);
            return true;
        case XML_CDATA_SECTION_NODE:
            appendCdata(node.content, output);
            return true;
        case XML_COMMENT_NODE:
            output += u"<!--";
            appendServiceText(node.content, output);
            output += u"-->";
            return true;
        case XML_PI_NODE:
            output += u"<?";
            appendServiceText(node.name, output);
            // An instruction without data gets no trailing space: the result is "<?name?>".
            if (node.content != nullptr && node.content[0] != 0) {
                output.push_back(u' ');
                appendServiceText(node.content, output);
            }
            output += u"?>";
            return true;
        case XML_ATTRIBUTE_NODE:
            // The value's text nodes are children of the attribute, but appendAttribute has
            // already written them, so the walk must not go down.
            appendAttribute(*reinterpret_cast<const xmlAttr *>(&node), output);
            return true;
        case XML_DTD_NODE:
            appendDocumentType(&node, output);
            return true;
        default:
            // Other kinds write nothing and count as leaves. That matters for an entity reference,
            // whose child pointer leads to the entity's declaration: from there the parent links
            // would not lead back to root.
            return true;
    }
}

// One node and its descendants, walked without recursion.
void appendSubtree(const xmlNode *root, std::u16string &output) {
    // For "<a><b/>t</a>" the walk writes "<a>", goes down to b, moves on to the text, finds no
    // further sibling, climbs to a, writes "</a>" and stops there because a is root.
    const xmlNode *current = root;
    for (;;) {
        if (!appendLeafOrStartTag(*current, output)) {
            current = current->children;
            continue;
        }
        for (;;) {
            // Tested before the sibling link, so that the siblings of root stay out of the output.
            if (current == root) {
                return;
            }
            if (current->next != nullptr) {
                current = current->next;
                break;
            }
            // The walk goes down only into elements whose start tag was left open, so the parent
            // is one of these and its end tag is due now.
            current = current->parent;
            appendEndTag(*current, output);
        }
    }
}

}  // namespace

void appendMarkup(const xmlNode *node, std::u16string &output) {
    if (node->type != XML_DOCUMENT_NODE) {
        appendSubtree(node, output);
        return;
    }
    bool first = true;
    for (const xmlNode *child = node->children; child != nullptr; child = child->next) {
        // The line feed goes between top-level nodes only: none follows the last, and an empty
        // document adds nothing.
        if (!first) {
            output.push_back(u'\n');
        }
        appendSubtree(child, output);
        first = false;
    }
}

void appendAttributeMarkup(std::u16string_view name, std::u16string_view value, std::u16string &output) {
    // The name is copied as it stands; only the value is escaped, so the caller must pass a
    // well-formed name.
    output += name;
    output += u"=\"";
    appendEscaped(value, Context::attribute, output);
    output.push_back(u'"');
}

}  // namespace pellar::xmlservice
