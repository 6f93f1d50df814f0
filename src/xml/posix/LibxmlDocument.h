#pragma once

#include <memory>

#include "xml/DocumentService.h"
#include "xml/posix/DocumentParser.h"

namespace pellar::xmlservice {

class DocumentState;

// A document object on libxml2. It starts empty; each successful load replaces its
// content with a new parsed document, which node objects given out before keep alive
// on their own. Loading reads nothing but the given text or local file.
class LibxmlDocument : public Document {
public:
    void setAsync(bool async) override;
    bool load(const std::u16string &path) override;
    bool loadXML(std::u16string_view text) override;
    std::shared_ptr<NodeList> selectNodes(const std::u16string &query) override;
    std::shared_ptr<Node> documentElement() override;
    std::shared_ptr<Node> createElement(const std::u16string &name) override;
    bool xml(std::u16string &output) override;

private:
    // Takes a parsed document as the content; false (and empty) for none.
    bool keep(XmlDocPointer parsed);
    DocumentState &current();

    std::shared_ptr<DocumentState> state;
};

}  // namespace pellar::xmlservice
