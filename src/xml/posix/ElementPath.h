#pragma once

#include <libxml/tree.h>
#include <string_view>
#include <vector>

namespace pellar::xmlservice {

// A query that is a fixed path of element names, "/a/b" or "//a/b": child steps, each
// an unprefixed name. The applet's own queries are all of this form; they are
// evaluated here, without the XPath engine, which in the libxml2 this layer runs on
// does not check every allocation it makes while it evaluates.
//
// A step matches an element by its name as written, prefix included, as the Windows
// document service's default selection language does: "message" selects <message>
// whether or not a default namespace is in force, and never <p:message>. A peer's
// payload that declares a default namespace is so read alike on both platforms.
class ElementPath {
public:
    // False, path untouched, when query is not such a path: the XPath engine takes it.
    static bool parse(std::string_view query, ElementPath &path);

    // The elements the path selects from document, in document order. Allocates only
    // the vector.
    void select(xmlDoc &document, std::vector<xmlNode *> &nodes) const;

private:
    bool matches(const xmlNode &element) const;

    bool anywhere = false;                // "//": the first step at any depth
    std::vector<std::string_view> steps;  // views into the query, which outlives the path
};

}  // namespace pellar::xmlservice
