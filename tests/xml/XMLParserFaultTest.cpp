// The two fault branches of XMLParser, driven by scripted document-service objects so
// that each branch is reached on purpose: a failure status of the service and any other
// fault.

#include <cctype>
#include <cerrno>
#include <functional>
#include <ostream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "SystemError.h"
#include "XmlTestSupport.h"

namespace pellar::test {
namespace {

using xmlservice::XmlServiceFault;

// How a scripted call ends.
enum class Outcome { succeeds, serviceFault, otherFault };

// The system error code a scripted failure leaves, as a failing call of the service
// does; the one left before the operation began is another.
constexpr int operationError = 5;
// Must differ from operationError: a line that printed the stale code would show 12 where the
// cases expect 5.
constexpr int earlierError = 12;

// Turns an Outcome into the way a call ends. The system error is set before the throw, so it is
// already in place when a handler reads it. With succeeds nothing is touched and the function
// simply returns, leaving the earlier error as it was.
void act(Outcome outcome) {
    if (outcome != Outcome::succeeds) {
        pellar::test::setLastSystemError(operationError);
    }
    if (outcome == Outcome::serviceFault) {
        throw XmlServiceFault{0x80070005u};
    }
    if (outcome == Outcome::otherFault) {
        throw std::runtime_error("not a status of the service");
    }
}

// A node whose children are named c0, c1, ... with texts t0, t1, ... and which has
// the same attributes; the call named by failAt ends with outcome.
class ScriptedNode : public xmlservice::Node, public std::enable_shared_from_this<ScriptedNode> {
public:
    // The one count serves as the number of child nodes and of attributes alike.
    ScriptedNode(std::u16string nodeName, int childCount) : name(std::move(nodeName)), children(childCount) {}

    // Runs first in every override of this class, with that call's name. A hook that throws
    // therefore ends the call before it has returned or written anything. The default does
    // nothing, so a node without a script succeeds throughout.
    std::function<void(const char *call)> hook = [](const char *) {};

    std::u16string text() override {
        hook("text");
        // Swaps the first letter of the name for t: c1 gives t1, and the root r gives just t. The
        // name must not be empty, since substr(1) would then throw.
        return u"t" + name.substr(1);
    }
    std::u16string nodeName() override {
        hook("nodeName");
        return name;
    }
    std::u16string nodeValue() override {
        hook("nodeValue");
        return u"v" + name.substr(1);
    }
    bool hasChildNodes() override {
        hook("hasChildNodes");
        return children > 0;
    }
    // Defined after the list and attribute classes, whose constructors it and attributes() need.
    std::shared_ptr<xmlservice::NodeList> childNodes() override;
    std::shared_ptr<xmlservice::Node> firstChild() override;
    bool attributes(std::shared_ptr<xmlservice::AttributeMap> &out) override;
    bool isElement() override {
        hook("isElement");
        return true;
    }
    // The three changing calls ring the hook and store nothing, so a test can see that a call
    // failed but not what it would have written.
    void putText(const std::u16string &) override { hook("putText"); }
    void appendChild(xmlservice::Node &) override { hook("appendChild"); }
    void setAttribute(const std::u16string &, const std::u16string &) override { hook("setAttribute"); }
    bool xml(std::u16string &output) override {
        hook("xml");
        output = u"<" + name + u"/>";
        return true;
    }

    std::u16string name;
    int children;
};

// Makes a fresh, childless node on each call, so two requests for the same index give different
// objects with equal names. The copied hook carries the script down: a fault scripted on the
// parent is also reached through calls on its children and attributes.
std::shared_ptr<ScriptedNode> childOf(const ScriptedNode &parent, std::int32_t index) {
    auto child = std::make_shared<ScriptedNode>(u"c" + kit::toUtf16(std::to_string(index)), 0);
    child->hook = parent.hook;
    return child;
}

class ScriptedList : public xmlservice::NodeList {
public:
    // Shares ownership of the node, so the list stays usable after the caller has dropped its own
    // handle.
    explicit ScriptedList(std::shared_ptr<ScriptedNode> owner) : parent(std::move(owner)) {}
    // Rings no hook, so a script cannot make the length fail.
    std::int32_t length() override { return parent->children; }
    std::shared_ptr<xmlservice::Node> item(std::int32_t index) override {
        parent->hook("item");
        // An index outside the children gives null rather than a fault. The hook has already run
        // by then, so such a request still counts as a use of item.
        return index >= 0 && index < parent->children ? childOf(*parent, index) : nullptr;
    }
    std::shared_ptr<ScriptedNode> parent;
};

class ScriptedAttributes : public xmlservice::AttributeMap {
public:
    explicit ScriptedAttributes(std::shared_ptr<ScriptedNode> owner) : parent(std::move(owner)) {}
    bool length(std::int32_t &out) override {
        out = parent->children;
        return true;
    }
    // Unlike the list, this rings no item hook and checks no range. A script naming item is thus
    // reached through child lists only, and a fault while attributes are read comes from
    // attributes() or from a call on the attribute itself, such as nodeValue.
    std::shared_ptr<xmlservice::Node> item(std::int32_t index) override { return childOf(*parent, index); }
    std::shared_ptr<ScriptedNode> parent;
};

std::shared_ptr<xmlservice::NodeList> ScriptedNode::childNodes() {
    hook("childNodes");
    // shared_from_this needs a node already owned by a shared_ptr, which is why the tests create
    // theirs with make_shared. A node on the stack would throw here.
    return std::make_shared<ScriptedList>(shared_from_this());
}

std::shared_ptr<xmlservice::Node> ScriptedNode::firstChild() {
    hook("firstChild");
    return children > 0 ? childOf(*this, 0) : nullptr;
}

bool ScriptedNode::attributes(std::shared_ptr<xmlservice::AttributeMap> &out) {
    hook("attributes");
    // Set after the hook, so a scripted fault leaves the caller's pointer as it was.
    out = std::make_shared<ScriptedAttributes>(shared_from_this());
    return true;
}

// Ends the call named call with outcome on its n-th use (from 1).
std::function<void(const char *)> failOn(const char *call, int n, Outcome outcome) {
    // The count lives behind a shared_ptr because the hook is copied into every child. With a
    // plain number each copy would count for itself, and the third use of text, spread over c0, c1
    // and c2, would never be seen as the third.
    auto seen = std::make_shared<int>(0);
    // Captures the pointer call, not its characters, so the string must outlive the hook. The
    // literals passed in these tests do.
    return [=](const char *name) {
        // The name is compared first, so other calls do not advance the count. The test is for
        // equality, so the fault comes once: with n = 3, uses 1 and 2 pass, 3 ends with outcome,
        // and 4 passes again.
        if (std::string(name) == call && ++*seen == n) {
            act(outcome);
        }
    };
}

// One row of the table: run operation, let the failingUse-th use of failingCall end with outcome,
// then expect a single line of this level and text.
struct FaultCase {
    const char *operation;
    const char *failingCall;
    int failingUse;
    Outcome outcome;
    int level;
    std::u16string text;  // rendered, system error 5
};

// Names the case in test output (the raw bytes would say nothing).
void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.operation << " / " << c.failingCall; }

class FaultBranchTest : public XmlLogTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    // A failed assertion here keeps the test body from running, so no case works on a parser
    // without a document.
    void SetUp() override { ASSERT_TRUE(parser.initWithXMLString(u"<r/>")); }

    // Runs the operation on a scripted node with three children; returns whether it
    // reported success.
    bool run(const std::string &operation, std::shared_ptr<ScriptedNode> node) {
        const XmlElement element(node);
        std::u16string markup;
        XmlElement output;
        if (operation == "getMapFromNode") {
            // An empty map stands for failure. That holds because the map cases fail on the first
            // use, before an entry is taken; a later use would leave entries behind and read as
            // success.
            partialMap = parser.getMapFromNode(element);
            return !partialMap.empty();
        }
        if (operation == "getAttrsMapOfNode") {
            partialMap = parser.getAttrsMapOfNode(element);
            return !partialMap.empty();
        }
        if (operation == "getNodeXMLString") {
            return parser.getNodeXMLString(element, markup);
        }
        if (operation == "addChildToNode with output") {
            return parser.addChildToNode(u"x", u"1", element, output);
        }
        if (operation == "addChildToNode") {
            return parser.addChildToNode(u"x", u"1", element);
        }
        if (operation == "addAttributeToNode") {
            return parser.addAttributeToNode(element, u"a", u"1");
        }
        if (operation == "getNodeAtIndexFromNodeList") {
            // Builds the list straight from the node, without a query. Index 1 lies within the
            // three children, so a null item cannot be mistaken for the scripted fault.
            const XmlNodeList list(std::make_shared<ScriptedList>(node));
            return !parser.getNodeAtIndexFromNodeList(list, 1).empty();
        }
        // Returning false alone would look like the expected failure, so a misspelt operation name
        // is reported here.
        ADD_FAILURE() << "unknown operation " << operation;
        return false;
    }

    XMLParser parser;
    StringMap partialMap;
};

TEST_P(FaultBranchTest, FaultIsLoggedAndTheOperationFails) {
    const FaultCase &c = GetParam();
    auto node = std::make_shared<ScriptedNode>(u"r", 3);
    node->hook = failOn(c.failingCall, c.failingUse, c.outcome);
    // Has to come before the run, so that the one line expected below is the operation's own.
    host.clear();
    // Left by an earlier failure (an allocation, say): the line prints the operation's own.
    pellar::test::setLastSystemError(earlierError);
    EXPECT_FALSE(run(c.operation, node));
    expectOneLine(c.level, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, FaultBranchTest,
    ::testing::Values(FaultCase{"getMapFromNode", "hasChildNodes", 1, Outcome::serviceFault, 40,
                                u"Caught exception in ... getMapFromNode. com error:80070005  system error:5"},
                      FaultCase{"getMapFromNode", "text", 1, Outcome::otherFault, 40,
                                u"Caught exception in ... getMapFromNode. error:5"},
                      FaultCase{"getAttrsMapOfNode", "nodeValue", 1, Outcome::serviceFault, 40,
                                u"Caught exception in ... getAttrsMapOfNode. com error:80070005  system error:5"},
                      FaultCase{"getAttrsMapOfNode", "attributes", 1, Outcome::otherFault, 40,
                                u"Caught exception in ... getAttrsMapOfNode. error:5"},
                      FaultCase{"getNodeXMLString", "xml", 1, Outcome::serviceFault, 40,
                                u"Caught exception in ... getNodeXMLString. com error:80070005  system error:5"},
                      FaultCase{"getNodeXMLString", "firstChild", 1, Outcome::otherFault, 40,
                                u"Caught exception in ... getNodeXMLString. error:5"},
                      FaultCase{"addChildToNode with output", "appendChild", 1, Outcome::serviceFault, 40,
                                u"Caught exception in ... addChildToNode. com error:80070005  system error:5"},
                      FaultCase{"addChildToNode with output", "appendChild", 1, Outcome::otherFault, 40,
                                u"Caught exception in ... addChildToNode error:5"},
                      FaultCase{"addChildToNode", "appendChild", 1, Outcome::serviceFault, 40,
                                u"Caught exception in ... addChildToNode. com error:80070005  system error:5"},
                      FaultCase{"addChildToNode", "appendChild", 1, Outcome::otherFault, 40,
                                u"Caught exception in ... addChildToNode. error:5"},
                      FaultCase{"addAttributeToNode", "setAttribute", 1, Outcome::serviceFault, 50,
                                u"Error Occured. com error:80070005 system error:5\n"},
                      FaultCase{"getNodeAtIndexFromNodeList", "item", 1, Outcome::serviceFault, 40,
                                u"Caught exception in ... getNodeListForXQuery. com error:80070005  system error:5"},
                      FaultCase{"getNodeAtIndexFromNodeList", "isElement", 1, Outcome::otherFault, 40,
                                u"Caught exception in ... getNodeListForXQuery. error:5"}),
    [](const ::testing::TestParamInfo<FaultCase> &testCase) {
        // Test names must be unique and may hold only letters, digits and underscores. The suffix
        // separates rows that differ in outcome alone, and the loop replaces the spaces: the first
        // appendChild row becomes addChildToNode_with_output_appendChild_service.
        std::string name = std::string(testCase.param.operation) + "_" + testCase.param.failingCall +
                           (testCase.param.outcome == Outcome::serviceFault ? "_service" : "_other");
        for (char &c : name) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char may hold.
            c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
        }
        return name;
    });

TEST_F(XmlLogTest, MapsKeepTheEntriesTakenBeforeAFault) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<r/>"));
    auto node = std::make_shared<ScriptedNode>(u"r", 3);
    // The texts of c0 and c1 are read and the third read throws, so two of the three entries
    // remain.
    node->hook = failOn("text", 3, Outcome::serviceFault);
    EXPECT_EQ(parser.getMapFromNode(XmlNode(node)), (StringMap{{u"c0", u"t0"}, {u"c1", u"t1"}}));
    // A new script starts a new count. The second attribute's value now fails, which leaves c0
    // with v0 alone.
    node->hook = failOn("nodeValue", 2, Outcome::otherFault);
    EXPECT_EQ(parser.getAttrsMapOfNode(XmlNode(node)), (StringMap{{u"c0", u"v0"}}));
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines()[0].format, u"Caught exception in ... getMapFromNode. com error:%x  system error:%d");
    EXPECT_EQ(lines()[1].format, u"Caught exception in ... getAttrsMapOfNode. error:%d");
}

// The counterpart of the addAttributeToNode row above: a service fault is logged and reported as
// failure, while any other fault leaves the operation unlogged.
TEST_F(XmlLogTest, AddAttributeLetsOtherFaultsPassToTheCaller) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<r/>"));
    auto node = std::make_shared<ScriptedNode>(u"r", 0);
    node->hook = failOn("setAttribute", 1, Outcome::otherFault);
    EXPECT_THROW(parser.addAttributeToNode(XmlElement(node), u"a", u"1"), std::runtime_error);
    expectNoLines();
}

TEST_F(XmlLogTest, ChildListLetsServiceFaultsPassToTheCaller) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<r/>"));
    auto node = std::make_shared<ScriptedNode>(u"r", 2);
    node->hook = failOn("hasChildNodes", 1, Outcome::serviceFault);
    // Starts at a value that is neither 0 nor the real count of 2, so the check below shows that
    // the operation reset it before the fault.
    std::int32_t count = 9;
    EXPECT_THROW(parser.getChildNodeList(XmlNode(node), &count), XmlServiceFault);
    EXPECT_EQ(count, 0);
    expectNoLines();
}

TEST_F(XmlLogTest, AddChildOutputStaysUntouchedWhenTheAppendFails) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<r/>"));
    XmlElement root;
    ASSERT_TRUE(parser.getRootNode(root));
    // Starts as a second handle to the root, so that the pointer comparison at the end can tell an
    // untouched output from one that was cleared or given the new element.
    XmlElement output = root;
    auto node = std::make_shared<ScriptedNode>(u"p", 0);
    node->hook = failOn("appendChild", 1, Outcome::serviceFault);
    EXPECT_FALSE(parser.addChildToNode(u"x", u"1", XmlNode(node), output));
    EXPECT_EQ(output.get(), root.get());
}

}  // namespace
}  // namespace pellar::test
