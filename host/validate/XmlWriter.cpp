/*
 * Writes elements straight to the stream and keeps only a stack of the open ones. A start tag is
 * left without its closing bracket until text, a child or end arrives, which lets attribute add to
 * it and end write an empty element as "/>". The depth of the stack gives the indentation.
 */
#include "validate/XmlWriter.h"

#include <array>
#include <cstdio>

namespace pellar::validate {

XmlWriter::XmlWriter(std::ostream &to) : out(to) { out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"; }

XmlWriter::~XmlWriter() {
    while (!open.empty()) {
        end();
    }
}

std::string XmlWriter::escaped(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                    std::array<char, 8> number{};
                    std::snprintf(number.data(), number.size(), "\\u%04x", c);
                    out += number.data();
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

void XmlWriter::closeStartTag() {
    if (startTagOpen) {
        out << '>';
        startTagOpen = false;
    }
}

XmlWriter &XmlWriter::start(const std::string &name) {
    if (!open.empty()) {
        closeStartTag();
        // Only the first child breaks the line after the start tag; a later one follows the line
        // break that its sibling's end wrote.
        if (!open.back().children && !open.back().text) {
            out << '\n';
        }
        open.back().children = true;
    }
    out << std::string(open.size() * 2, ' ') << '<' << name;
    open.push_back({name});
    startTagOpen = true;
    return *this;
}

XmlWriter &XmlWriter::attribute(const std::string &name, const std::string &value) {
    if (startTagOpen) {
        out << ' ' << name << "=\"" << escaped(value) << '"';
    }
    return *this;
}

XmlWriter &XmlWriter::text(const std::string &text) {
    if (!open.empty()) {
        closeStartTag();
        open.back().text = true;
        out << escaped(text);
    }
    return *this;
}

XmlWriter &XmlWriter::end() {
    if (open.empty()) {
        return *this;
    }
    // Copied because pop_back destroys it. After the pop the stack's size is the element's own
    // depth, the one start indented it by.
    const Open element = open.back();
    open.pop_back();
    if (startTagOpen) {
        out << "/>\n";
        startTagOpen = false;
    } else if (element.children && !element.text) {
        out << std::string(open.size() * 2, ' ') << "</" << element.name << ">\n";
    } else {
        out << "</" << element.name << ">\n";
    }
    return *this;
}

}  // namespace pellar::validate
