#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <map>
#include <string>
#include <string_view>

namespace pellar::bench {

// How a floor runs its queries: the tight floor keeps one XPath context for every
// document, as the applet does; the loose one makes a context per parsed document (the
// floor these benchmarks had first, kept as a second column).
enum class XPathUse { shared, perDocument };

// The floor of each message: libxml2 doing only the work that the message cannot do
// without, in the cheapest way the library offers. It parses the payload and the
// peers' answers that are XML, runs the message's queries and builds and serialises
// every payload the message sends, starting from and ending in UTF-16 as the boundary
// does; with one parser context reused for every parse, one XPath context (XPathUse)
// and every query compiled once. Everything the system adds on top (the boundary
// records, dispatch, sending, logging, its own bookkeeping) is left out.
//
// Each function returns whether the message did what it should (a cheap check that
// the floor measures the same work as the message).
class Libxml2Floor {
public:
    explicit Libxml2Floor(XPathUse xpathUse = XPathUse::shared);
    ~Libxml2Floor();
    Libxml2Floor(const Libxml2Floor &) = delete;
    Libxml2Floor &operator=(const Libxml2Floor &) = delete;

    bool showView(const std::u16string &payload);
    bool init(const std::u16string &payload);
    bool userContext(const std::u16string &payload);
    bool dumpUILogs(const std::u16string &payload);
    // A search; with noNetwork also the no-network alert that the container's code 66
    // calls for.
    bool search(const std::u16string &payload, bool noNetwork);
    bool learnMore(const std::u16string &payload);
    // The first configured lookup: the path request, its answer, the file and the
    // tables of its entries.
    bool loadConfig(const std::u16string &pathAnswer);

    // Frees the texts and buffers that the floor reuses from one message to the next, so
    // that the peak of the heap during the next message counts them, as the applet's
    // peak counts the texts it makes for each message.
    void releaseBuffers();

private:
    xmlDoc *parse(const std::u16string &text);
    xmlDoc *parseBytes(const std::string &bytes);
    bool firstText(xmlXPathContext *context, xmlXPathCompExpr *query, std::u16string &text);
    const xmlChar *utf8Of(std::u16string_view text);
    xmlNode *addChild(xmlNode *parent, const char *name, std::u16string_view text);
    void serialise(xmlDoc *document);
    void buildJump(std::u16string_view redirectURI);
    void buildEvent(const char16_t *eventCode, const std::u16string *searchText);
    void buildAlert();

    xmlParserCtxt *parser;
    // Null for XPathUse::perDocument.
    xmlXPathContext *sharedXPath;
    xmlBuffer *buffer;
    std::string utf8;
    std::string fileBytes;
    std::u16string output;
    std::u16string action;
    std::u16string searchQuery;
    std::u16string scratch;
    std::map<std::u16string, std::map<std::u16string, std::u16string>> configTables;
    xmlXPathCompExpr *messageQuery;
    xmlXPathCompExpr *queryDataQuery;
    xmlXPathCompExpr *targetUrlQuery;
    xmlXPathCompExpr *analyticsQuery;
    xmlXPathCompExpr *featureEntryQuery;
    xmlXPathCompExpr *logInfoQuery;
    xmlXPathCompExpr *outputQuery;
    xmlXPathCompExpr *namespaceQuery;
};

}  // namespace pellar::bench
