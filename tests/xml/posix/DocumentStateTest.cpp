// A libxml2 document frees every node that left its tree exactly once, when the last
// handle of the document goes: content detached more than once (an element appended,
// its parent's content replaced, the element appended again) included. Freed twice, a
// node is memory corruption (AddressSanitizer names it; the C library may abort).

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "XmlTestSupport.h"

namespace pellar::test {
namespace {

TEST(DocumentState, NodesDetachedAgainAndAgainAreFreedOnce) {
    std::shared_ptr<xmlservice::Node> child;
    {
        const auto document = xmlservice::createDocument(xmlservice::DocumentClass::forText);
        ASSERT_NE(document, nullptr);
        ASSERT_TRUE(document->loadXML(u"<r/>"));
        const auto root = document->documentElement();
        ASSERT_NE(root, nullptr);
        child = document->createElement(u"c");
        const auto grandchild = document->createElement(u"g");
        child->appendChild(*grandchild);
        for (const std::u16string text : {u"one", u"two", u"three"}) {
            root->appendChild(*child);
            root->putText(text);  // the child leaves the tree again
        }
        std::u16string markup;
        ASSERT_TRUE(document->xml(markup));
        EXPECT_NE(markup.find(u"<r>three</r>"), std::u16string::npos) << kit::toUtf8(markup);
    }
    // The detached element outlives the document's other handles, its content with it.
    std::u16string markup;
    ASSERT_TRUE(child->xml(markup));
    EXPECT_EQ(markup, u"<c><g/></c>");
    child.reset();
}

}  // namespace
}  // namespace pellar::test
