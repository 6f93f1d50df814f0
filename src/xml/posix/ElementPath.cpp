#include "xml/posix/ElementPath.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace pellar::xmlservice {

namespace {

bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isNameCharacter(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// An ASCII name without a prefix; anything else (a wildcard, a prefix, a predicate, an
// axis, a name outside ASCII) is left to the XPath engine.
bool isPlainName(std::string_view step) {
    return !step.empty() && isNameStart(step.front()) && std::ranges::all_of(step, isNameCharacter);
}

// An element whose name as written is step: no prefix, the same local name.
bool isNamed(const xmlNode &node, std::string_view step) {
    if (node.type != XML_ELEMENT_NODE || (node.ns != nullptr && node.ns->prefix != nullptr)) {
        return false;
    }
    const auto *name = reinterpret_cast<const char *>(node.name);
    return std::strlen(name) == step.size() && std::memcmp(name, step.data(), step.size()) == 0;
}

// The next element in document order after node that is not inside it.
xmlNode *nextOutside(xmlNode *node) {
    for (; node != nullptr && node->type == XML_ELEMENT_NODE; node = node->parent) {
        for (xmlNode *sibling = node->next; sibling != nullptr; sibling = sibling->next) {
            if (sibling->type == XML_ELEMENT_NODE) {
                return sibling;
            }
        }
    }
    return nullptr;
}

xmlNode *firstElementChild(xmlNode *node) {
    for (xmlNode *child = node->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace

bool ElementPath::parse(std::string_view query, ElementPath &path) {
    ElementPath parsed;
    if (query.starts_with("//")) {
        parsed.anywhere = true;
        query.remove_prefix(2);
    } else if (query.starts_with("/")) {
        query.remove_prefix(1);
    } else {
        return false;
    }
    while (true) {
        const std::size_t slash = query.find('/');
        const std::string_view step = query.substr(0, slash);
        if (!isPlainName(step)) {
            return false;
        }
        parsed.steps.push_back(step);
        if (slash == std::string_view::npos) {
            break;
        }
        query.remove_prefix(slash + 1);
    }
    path = std::move(parsed);
    return true;
}

bool ElementPath::matches(const xmlNode &element) const {
    const xmlNode *node = &element;
    for (std::size_t index = steps.size(); index-- > 0; node = node->parent) {
        if (node == nullptr || !isNamed(*node, steps[index])) {
            return false;
        }
    }
    // node is the parent of the first step's element.
    return anywhere || (node != nullptr && node->type == XML_DOCUMENT_NODE);
}

void ElementPath::select(xmlDoc &document, std::vector<xmlNode *> &nodes) const {
    xmlNode *root = xmlDocGetRootElement(&document);
    // Only the root can match a one-step path from the document node.
    if (!anywhere && steps.size() == 1) {
        if (root != nullptr && matches(*root)) {
            nodes.push_back(root);
        }
        return;
    }
    for (xmlNode *node = root; node != nullptr;) {
        if (matches(*node)) {
            nodes.push_back(node);
        }
        xmlNode *child = firstElementChild(node);
        node = child != nullptr ? child : nextOutside(node);
    }
}

}  // namespace pellar::xmlservice
