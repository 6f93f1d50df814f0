// Fuzz target of the XML layer: an input is a script of XMLParser operations on fuzzed
// documents, files, queries, names and texts (see FuzzScript.h for the language).
//
//   document TEXT           initWithXMLString
//   file BYTES              the bytes as a file: initWithXMLPath and readTextFile
//   query XPATH             every query operation, and on each node selected every
//                           operation that takes a node or a list
//   root                    getRootNode; its element becomes the current one
//   child NAME TEXT         addChildToNode (the form that gives the new element) under
//                           the current element; the new one becomes current
//   append NAME TEXT        addChildToNode (the other form) under the current element
//   attribute NAME VALUE    addAttributeToNode on the current element
//   serialize               getXMLString and getNodeXMLString of the current element
//   reset                   a new parser (the current element stays in hand)
//
// Checked beyond "no crash, no leak, no undefined behaviour, no exception escaping":
// a document that loaded serialises, and its markup parses again and serialises to the
// same markup; so does a document built from names and texts that XML can carry; and a
// query finds nodes exactly when its list is not empty.
//
// A query is cut to 128 code units, and the build of this target bounds the work of
// one evaluation (PELLAR_XPATH_OP_LIMIT): a query that names a quadratic walk over a
// few thousand nodes is a finding of libxml2's speed, not of the applet, whose queries
// are fixed location paths.

#include <memory>
#include <string>
#include <string_view>

#include "FuzzHost.h"
#include "FuzzScript.h"
#include "ScratchFile.h"
#include "XmlErrorTrap.h"
#include "xml/DocumentService.h"
#include "xml/TextFileBytes.h"
#include "xml/XMLParser.h"

namespace pellar::fuzz {
namespace {

constexpr std::size_t maxQueryLength = 128;
constexpr std::int32_t maxNodesVisited = 16;

// The document file of this process, removed at exit.
const ScratchFile &documentFile() {
    static const ScratchFile file("/tmp/pellar-fuzz-document-XXXXXX");
    return file;
}

// Whether markup built from this name comes back the same after a parse: a prefix
// needs a declaration, and names that begin with "xml" are reserved.
bool isPlainName(const std::u16string &name) {
    if (name.find(u':') != std::u16string::npos) {
        return false;
    }
    return name.size() < 3 || !((name[0] | 0x20) == u'x' && (name[1] | 0x20) == u'm' && (name[2] | 0x20) == u'l');
}

// Characters an XML 1.0 document can hold (surrogates only in pairs).
bool isXmlText(const std::u16string &text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        const bool allowed =
            c == u'\t' || c == u'\n' || c == u'\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// The serialised document parses again and serialises to the same markup.
void checkRoundTrip(XMLParser &parser) {
    std::u16string markup;
    check(parser.getXMLString(markup), "a loaded document does not serialise");
    XMLParser again;
    check(again.initWithXMLString(markup), "a serialised document does not parse again", markup);
    std::u16string second;
    check(again.getXMLString(second), "a parsed serialisation does not serialise");
    check(second == markup, "serialising a parsed serialisation changes it", markup, second);
}

class XmlSession {
public:
    XmlSession() : parser(std::make_unique<XMLParser>()) { withoutDocument(); }

    void run(const FuzzScript &script) {
        for (const ScriptLine &line : script.lines()) {
            step(line);
        }
        serialize();
    }

private:
    // Every operation on a parser that holds nothing, with empty handles.
    void withoutDocument() {
        std::u16string text;
        std::int32_t count = -1;
        (void)parser->nodeExistsXQuery(u"//a");
        (void)parser->stringValueForXQuery(u"//a", text);
        (void)parser->getNodeListForXQuery(u"//a", &count);
        (void)parser->getNodeAtIndexFromNodeList(XmlNodeList(), 0);
        (void)parser->getChildNodeList(XmlNode(), &count);
        (void)parser->getMapFromNode(XmlNode());
        (void)parser->getAttrsMapOfNode(XmlNode());
        XmlElement root;
        (void)parser->getRootNode(root);
        (void)parser->addChildToNode(u"a", u"b", XmlNode());
        (void)parser->addAttributeToNode(XmlElement(), u"a", u"b");
        (void)parser->getNodeXMLString(XmlNode(), text);
        (void)parser->getXMLString(text);
    }

    void step(const ScriptLine &line) {
        const std::string_view command = line.command;
        const auto [word, rest] = FuzzScript::splitWord(line.argument);
        if (command == "document") {
            if (parser->initWithXMLString(FuzzScript::text(line.argument))) {
                builtPlainly = true;
                checkRoundTrip(*parser);
            }
        } else if (command == "file") {
            const std::u16string &path = documentFile().write(FuzzScript::bytes(line.argument));
            if (parser->initWithXMLPath(path)) {
                builtPlainly = true;
                checkRoundTrip(*parser);
            }
            std::u16string text;
            check(readTextFile(path, text), "readTextFile cannot open a file that exists");
        } else if (command == "query") {
            std::u16string query = FuzzScript::text(line.argument);
            if (query.size() > maxQueryLength) {
                query.resize(maxQueryLength);
            }
            runQuery(query);
        } else if (command == "root") {
            XmlElement root;
            callWithFaults([&] { (void)parser->getRootNode(root); });
            current = root;
        } else if (command == "child" || command == "append") {
            const std::u16string name = FuzzScript::text(word);
            const std::u16string text = FuzzScript::text(rest);
            notePlain(name, text);
            if (command == "child") {
                XmlElement added;
                if (parser->addChildToNode(name, text, current, added)) {
                    current = added;
                }
            } else {
                (void)parser->addChildToNode(name, text, current);
            }
        } else if (command == "attribute") {
            const std::u16string name = FuzzScript::text(word);
            const std::u16string value = FuzzScript::text(rest);
            notePlain(name, value);
            (void)parser->addAttributeToNode(current, name, value);
        } else if (command == "serialize") {
            serialize();
        } else if (command == "reset") {
            parser = std::make_unique<XMLParser>();
            builtPlainly = false;
        }
    }

    void notePlain(const std::u16string &name, const std::u16string &text) {
        // Text of white space alone is not part of a loaded document: it would not come back.
        const bool blankText = !text.empty() && text.find_first_not_of(u" \t\n\r") == std::u16string::npos;
        builtPlainly = builtPlainly && isPlainName(name) && isXmlText(name) && isXmlText(text) && !blankText;
    }

    void serialize() {
        std::u16string markup;
        if (parser->getXMLString(markup) && builtPlainly) {
            checkRoundTrip(*parser);
        }
        (void)parser->getNodeXMLString(current, markup);
    }

    // getRootNode and getChildNodeList let a fault of the service through; nothing else may.
    template <typename Work>
    void callWithFaults(Work work) {
        try {
            work();
        } catch (const xmlservice::XmlServiceFault &) {
        }
    }

    void visit(const XmlNode &node) {
        std::int32_t count = -1;
        callWithFaults([&] { (void)parser->getChildNodeList(node, &count); });
        (void)parser->getMapFromNode(node);
        (void)parser->getAttrsMapOfNode(node);
        std::u16string markup;
        (void)parser->getNodeXMLString(node, markup);
    }

    void runQuery(const std::u16string &query) {
        const bool exists = parser->nodeExistsXQuery(query);
        std::u16string text;
        const bool found = parser->stringValueForXQuery(query, text);
        std::int32_t count = -1;
        const XmlNodeList list = parser->getNodeListForXQuery(query, &count);
        check(count >= 0, "getNodeListForXQuery left the count unset");
        check(exists == (count > 0) && found == exists && list.empty() == (count == 0),
              "the query operations disagree about what a query selects");
        if (list.empty()) {
            return;
        }
        // The first element selected becomes the current one.
        bool chosen = false;
        const std::int32_t visited = count < maxNodesVisited ? count : maxNodesVisited;
        for (std::int32_t index = 0; index < visited; ++index) {
            const XmlElement element = parser->getNodeAtIndexFromNodeList(list, index);
            if (!element.empty() && !chosen) {
                current = element;
                chosen = true;
            }
            visit(XmlNode(list.get()->item(index)));
        }
        check(parser->getNodeAtIndexFromNodeList(list, count).empty(), "an element behind the end of a list");
        check(parser->getNodeAtIndexFromNodeList(list, -1).empty(), "an element before the start of a list");
    }

    std::unique_ptr<XMLParser> parser;
    XmlElement current;
    bool builtPlainly = false;  // the document holds only what parsed or plain building added
};

}  // namespace
}  // namespace pellar::fuzz

extern "C" int LLVMFuzzerInitialize(int * /*argc*/, char *** /*argv*/) {
    pellar::fuzz::trapProcessWideXmlErrors();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    using namespace pellar::fuzz;
    const FuzzScript script(data, size);
    XmlSession session;
    session.run(script);
    return 0;
}
