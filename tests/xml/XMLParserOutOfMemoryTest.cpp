// Running out of memory is no fault of the input: every XMLParser operation lets
// std::bad_alloc from the document service pass, with no line of its own, where any
// other fault ends in the operation's "Caught exception" line and its failure value.

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XmlTestSupport.h"

namespace pellar::test {
namespace {

// A node and list whose every call runs out of memory.
class ExhaustedNode : public xmlservice::Node {
public:
    std::u16string text() override { throw std::bad_alloc(); }
    std::u16string nodeName() override { throw std::bad_alloc(); }
    std::u16string nodeValue() override { throw std::bad_alloc(); }
    // The one call that succeeds. Answering true leads operations that ask for children first,
    // such as getMapFromNode, on to a call that throws; with false they could finish without
    // meeting the exhaustion.
    bool hasChildNodes() override { return true; }
    std::shared_ptr<xmlservice::NodeList> childNodes() override { throw std::bad_alloc(); }
    std::shared_ptr<xmlservice::Node> firstChild() override { throw std::bad_alloc(); }
    bool attributes(std::shared_ptr<xmlservice::AttributeMap> &) override { throw std::bad_alloc(); }
    bool isElement() override { throw std::bad_alloc(); }
    void putText(const std::u16string &) override { throw std::bad_alloc(); }
    void appendChild(xmlservice::Node &) override { throw std::bad_alloc(); }
    void setAttribute(const std::u16string &, const std::u16string &) override { throw std::bad_alloc(); }
    bool xml(std::u16string &) override { throw std::bad_alloc(); }
};

class ExhaustedList : public xmlservice::NodeList {
public:
    // A length of 1 makes index 0 valid, so a range check would not keep the operations from
    // reaching item.
    std::int32_t length() override { return 1; }
    std::shared_ptr<xmlservice::Node> item(std::int32_t) override { throw std::bad_alloc(); }
};

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class XMLParserOutOfMemoryTest : public XmlLogTest {};

TEST_F(XMLParserOutOfMemoryTest, EveryOperationPassesItOnWithoutALine) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<r/>"));
    // One node and one list serve all operations, which works because neither holds any state that
    // a call could change.
    const XmlElement node(std::make_shared<ExhaustedNode>());
    const XmlNodeList list(std::make_shared<ExhaustedList>());
    struct Operation {
        const char *name;
        // A function returning void drops the operations' differing results, so one loop can run
        // them all.
        std::function<void()> run;
    };
    const std::vector<Operation> operations = {
        {"getMapFromNode", [&] { parser.getMapFromNode(node); }},
        {"getAttrsMapOfNode", [&] { parser.getAttrsMapOfNode(node); }},
        {"getAttributeTextsOfNode", [&] { parser.getAttributeTextsOfNode(node); }},
        {"getNodeXMLString",
         [&] {
             // Only there to satisfy the signature; the call is expected to throw, so its content
             // is not looked at.
             std::u16string markup;
             parser.getNodeXMLString(node, markup);
         }},
        {"addChildToNode", [&] { parser.addChildToNode(u"c", u"t", node); }},
        {"addChildToNode with output",
         [&] {
             XmlElement output;
             parser.addChildToNode(u"c", u"t", node, output);
         }},
        {"addAttributeToNode", [&] { parser.addAttributeToNode(node, u"a", u"v"); }},
        {"getNodeAtIndexFromNodeList", [&] { parser.getNodeAtIndexFromNodeList(list, 0); }},
        {"getAttributeTextsAt", [&] { parser.getAttributeTextsAt(list, 0); }},
        {"getChildNodeList",
         [&] {
             std::int32_t count = 0;
             parser.getChildNodeList(node, &count);
         }},
    };
    for (const Operation &operation : operations) {
        // Adds the operation's name to a failure message, which would otherwise point at the same
        // loop line for all of them.
        SCOPED_TRACE(operation.name);
        // Cleared on each round, so a stray line is charged to the operation that wrote it.
        host.clear();
        // EXPECT rather than ASSERT, so one failing operation does not hide the results of those
        // after it.
        EXPECT_THROW(operation.run(), std::bad_alloc);
        expectNoLines();
    }
}

// The same operations still read any other fault as one: their line and their failure.
TEST_F(XMLParserOutOfMemoryTest, AnyOtherFaultStaysTheOperationsOwn) {
    // Only these two calls change their fault; the inherited ones still throw std::bad_alloc. The
    // test thus also relies on getNodeXMLString reaching firstChild, and getMapFromNode reaching
    // childNodes, before any other throwing call. If that order changed, bad_alloc would escape
    // and the test would fail.
    class BrokenNode : public ExhaustedNode {
    public:
        std::shared_ptr<xmlservice::Node> firstChild() override { throw std::runtime_error("broken"); }
        std::shared_ptr<xmlservice::NodeList> childNodes() override { throw std::runtime_error("broken"); }
    };
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<r/>"));
    const XmlElement node(std::make_shared<BrokenNode>());
    std::u16string markup;
    EXPECT_FALSE(parser.getNodeXMLString(node, markup));
    EXPECT_TRUE(parser.getMapFromNode(node).empty());
    // ASSERT, because the indexing below needs both lines to exist. They stand in the order of the
    // two calls above.
    ASSERT_EQ(lines().size(), 2u) << linesForHumans();
    // Compares the format before its arguments are filled in, so the system error of the moment
    // does not matter.
    EXPECT_EQ(lines()[0].format, u"Caught exception in ... getNodeXMLString. error:%d");
    EXPECT_EQ(lines()[1].format, u"Caught exception in ... getMapFromNode. error:%d");
}

}  // namespace
}  // namespace pellar::test
