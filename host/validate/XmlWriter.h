#pragma once

// A small writer of XML elements: start an element, give its attributes, its text or
// its children, end it. It escapes every attribute value and text, closes what is still
// open, and indents children two blanks a level, so that no report places quotes or
// angle brackets by hand.

#include <ostream>
#include <string>
#include <vector>

namespace pellar::validate {

class XmlWriter {
public:
    // Writes the XML declaration.
    explicit XmlWriter(std::ostream &to);
    // Ends every element still open.
    ~XmlWriter();
    XmlWriter(const XmlWriter &) = delete;
    XmlWriter &operator=(const XmlWriter &) = delete;

    XmlWriter &start(const std::string &name);
    // Of the element just started, before its text or children.
    XmlWriter &attribute(const std::string &name, const std::string &value);
    XmlWriter &text(const std::string &text);
    XmlWriter &end();

    // Text as XML 1.0 carries it: markup characters as references, and the control
    // characters it cannot carry at all as the letters "\u" and their number.
    static std::string escaped(const std::string &text);

private:
    struct Open {
        std::string name;
        bool children = false;  // elements inside: the end tag goes on a line of its own
        bool text = false;
    };
    void closeStartTag();

    std::ostream &out;
    std::vector<Open> open;
    bool startTagOpen = false;
};

}  // namespace pellar::validate
