// Checks the host's HTML pages and what a browser made of them.
//
//   pellview_page_check static PAGE
//       the page is well-formed XML and fetches nothing: no src attribute, no href that
//       leaves the page, no url() or @import in its styles
//   pellview_page_check dom DUMPED-DOM CLAIM...
//       the DOM a browser dumped (read by libxml2's HTML parser) holds every claim:
//       "count XPATH N", "least XPATH N", "text XPATH TEXT" (the first node's text),
//       "before XPATH-A XPATH-B" (the first A comes before the first B)
//   pellview_page_check png SCREENSHOT WIDTH HEIGHT
//       the screenshot has that size and is not blank: a good share of its rows hold
//       more than one colour
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <set>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

int fail(const std::string &what) {
    std::cerr << "page check: " << what << '\n';
    return 1;
}

std::string text(const xmlChar *chars) {
    return chars == nullptr ? std::string() : reinterpret_cast<const char *>(chars);
}

// Every reference out of the page, as "element attribute=value"; empty when none.
void outwardReferences(xmlNode *node, std::vector<std::string> &found) {
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            for (xmlAttr *a = node->properties; a != nullptr; a = a->next) {
                xmlChar *value = xmlNodeGetContent(reinterpret_cast<xmlNode *>(a));
                const std::string v = text(value);
                xmlFree(value);
                const std::string name = text(a->name);
                if (name == "src" || (name == "href" && v.rfind('#', 0) != 0)) {
                    found.push_back(text(node->name) + " " + name + "=" + v);
                }
            }
            if (text(node->name) == "style") {
                xmlChar *value = xmlNodeGetContent(node);
                const std::string css = text(value);
                xmlFree(value);
                if (css.find("url(") != std::string::npos || css.find("@import") != std::string::npos) {
                    found.push_back("a style that fetches");
                }
            }
            if (text(node->name) == "script" || text(node->name) == "link" || text(node->name) == "iframe") {
                found.push_back("a " + text(node->name) + " element");
            }
        }
        outwardReferences(node->children, found);
    }
}

int checkStatic(const char *file) {
    xmlDoc *doc = xmlReadFile(file, nullptr, XML_PARSE_NONET);
    if (doc == nullptr) {
        const xmlError *e = xmlGetLastError();
        return fail(std::string(file) + " is not well-formed: " + (e && e->message ? e->message : "?"));
    }
    std::vector<std::string> found;
    outwardReferences(xmlDocGetRootElement(doc), found);
    xmlFreeDoc(doc);
    for (const std::string &f : found) {
        std::cerr << "page check: " << file << " reaches out: " << f << '\n';
    }
    if (!found.empty()) {
        return 1;
    }
    std::cout << file << ": well-formed, fetches nothing\n";
    return 0;
}

struct Query {
    xmlXPathObject *result;
    int size() const { return result && result->nodesetval ? result->nodesetval->nodeNr : 0; }
    xmlNode *first() const { return size() > 0 ? result->nodesetval->nodeTab[0] : nullptr; }
};

int checkDom(const char *file, int count, char **claims) {
    htmlDocPtr doc = htmlReadFile(file, "utf-8", HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    if (doc == nullptr) {
        return fail(std::string(file) + " cannot be read as HTML");
    }
    xmlXPathContext *context = xmlXPathNewContext(doc);
    int status = 0;
    auto query = [&](const std::string &path) {
        return Query{xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(path.c_str()), context)};
    };
    if (count % 3 != 0) {
        return fail("claims come in threes: a kind and two words");
    }
    for (int i = 0; i + 2 < count; i += 3) {
        const std::string kind = claims[i];
        const std::string a = claims[i + 1];
        const std::string b = claims[i + 2];
        Query q = query(a);
        std::string problem;
        if (q.result == nullptr) {
            problem = "not an XPath expression";
        } else if (kind == "count" && q.size() != std::atoi(b.c_str())) {
            problem = std::to_string(q.size()) + " nodes, not " + b;
        } else if (kind == "least" && q.size() < std::atoi(b.c_str())) {
            problem = std::to_string(q.size()) + " nodes, fewer than " + b;
        } else if (kind == "text") {
            xmlChar *content = q.first() ? xmlNodeGetContent(q.first()) : nullptr;
            const std::string got = text(content);
            xmlFree(content);
            if (!q.first() || got != b) {
                problem = q.first() ? "the text is \"" + got + "\", not \"" + b + "\"" : "no such node";
            }
        } else if (kind == "before") {
            Query other = query(b);
            if (!q.first() || !other.first() || xmlXPathCmpNodes(q.first(), other.first()) != 1) {
                problem = "not found before " + b;
            }
            xmlXPathFreeObject(other.result);
        } else if (kind != "count" && kind != "least" && kind != "text") {
            problem = "no such claim";
        }
        xmlXPathFreeObject(q.result);
        if (!problem.empty()) {
            std::cerr << "page check: " << file << ": " << kind << " " << a << " " << b << ": " << problem << '\n';
            status = 1;
        } else {
            std::cout << "ok: " << kind << " " << a << " " << b << '\n';
        }
    }
    xmlXPathFreeContext(context);
    xmlFreeDoc(doc);
    return status;
}

std::uint32_t bigEndian(const unsigned char *p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

int checkPng(const char *file, int width, int height) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 33 || std::memcmp(bytes.data(), signature, 8) != 0) {
        return fail(std::string(file) + " is no PNG file");
    }
    const std::uint32_t w = bigEndian(&bytes[16]);
    const std::uint32_t h = bigEndian(&bytes[20]);
    const int depth = bytes[24];
    const int colour = bytes[25];
    if (static_cast<int>(w) != width || static_cast<int>(h) != height) {
        return fail("the screenshot is " + std::to_string(w) + "x" + std::to_string(h) + ", not " +
                    std::to_string(width) + "x" + std::to_string(height));
    }
    if (depth != 8 || (colour != 2 && colour != 6)) {
        return fail("the screenshot is not 8-bit RGB or RGBA");
    }
    std::vector<unsigned char> packed;
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = bigEndian(&bytes[at]);
        if (std::memcmp(&bytes[at + 4], "IDAT", 4) == 0) {
            packed.insert(packed.end(), bytes.begin() + at + 8, bytes.begin() + at + 8 + length);
        }
        at += 12 + length;
    }
    const std::size_t channels = colour == 6 ? 4 : 3;
    const std::size_t stride = w * channels + 1;
    std::vector<unsigned char> raw(stride * h);
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, packed.data(), packed.size()) != Z_OK || size != raw.size()) {
        return fail("the screenshot's pixels cannot be unpacked");
    }
    // Rows whose filtered bytes are not all zero after the filter byte hold a change of
    // colour (filters "sub" and "up" leave zeros where nothing changes); a blank page
    // has almost none. The distinct bytes of the whole image tell the same from afar.
    std::size_t busy = 0;
    std::set<unsigned char> distinct;
    for (std::size_t row = 0; row < h; ++row) {
        const unsigned char *line = &raw[row * stride];
        std::set<unsigned char> seen(line + 1, line + stride);
        distinct.insert(seen.begin(), seen.end());
        busy += seen.size() > 2 ? 1 : 0;
    }
    std::cout << file << ": " << w << "x" << h << ", " << busy << " of " << h << " rows with something drawn\n";
    if (busy * 10 < h) {
        return fail("the screenshot is nearly blank: " + std::to_string(busy) + " of " + std::to_string(h) +
                    " rows hold anything");
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc >= 3 && std::string(argv[1]) == "static") {
        return checkStatic(argv[2]);
    }
    if (argc >= 3 && std::string(argv[1]) == "dom") {
        return checkDom(argv[2], argc - 3, argv + 3);
    }
    if (argc == 5 && std::string(argv[1]) == "png") {
        return checkPng(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    }
    std::cerr << "usage: pellview_page_check static PAGE | dom DOM CLAIM... | png FILE WIDTH HEIGHT\n";
    return 2;
}
