// Every example exchange of docs/messages.md, played against the built library: the
// document and the library must tell the same story, send for send and line for line.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocumentTest.h"
#include "kit/document/ExchangeText.h"
#include "kit/document/MessageDocument.h"

namespace pellar::document {
namespace {

// The parameter is an index into messageReference().exchanges(), so each exchange runs and reports
// as a test of its own.
class ExchangeTest : public DocumentTest, public ::testing::WithParamInterface<std::size_t> {};

TEST(MessageDocumentTest, IsReadableAndEveryBlockFollowsTheFormat) {
    const MessageDocument &document = messageReference();
    ASSERT_EQ(document.error(), "");
    EXPECT_EQ(document.setup().error, "") << "the setup block";
    ASSERT_TRUE(document.setup().launch.has_value()) << "the setup block names the launch text";
    // An empty list would let the loop below pass without a check and leave ExchangeTest without
    // instances, so it has to fail here.
    EXPECT_FALSE(document.exchanges().empty());
    for (const Exchange &exchange : document.exchanges()) {
        EXPECT_EQ(exchange.error, "") << document.path() << ":" << exchange.line;
    }
}

TEST_P(ExchangeTest, LibraryDoesWhatTheDocumentSays) {
    const MessageDocument &document = messageReference();
    ASSERT_EQ(document.error(), "");
    const Exchange &exchange = document.exchanges().at(GetParam());
    SCOPED_TRACE(document.path() + ":" + std::to_string(exchange.line));
    ASSERT_EQ(exchange.error, "");
    // Checked after the block's own error, so a malformed block fails on every platform, even one
    // whose build would skip it.
    if (!exchange.holdsHere()) {
        GTEST_SKIP() << "an exchange of the " << exchange.platform << " build";
    }
    ExchangeRunner runner(host, entryPoints());
    const Outcome outcome = runner.run(document.setup(), exchange);
    const Exchange expected = runner.expanded(exchange);
    const std::string did = renderSteps(outcome.steps, outcome.answer);
    // Both sides are rendered by renderSteps, so a difference shows as text in the form the
    // document uses.
    EXPECT_EQ(did, renderSteps(expected.steps, expected.answer)) << "the library did, in the block's form:\n" << did;
    // The library freed every answer it was given, once.
    EXPECT_EQ(host.unfreedAnswers(), 0u);
    EXPECT_EQ(host.unknownFrees(), 0);
}

std::vector<std::size_t> exchangeIndexes() {
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < messageReference().exchanges().size(); ++i) {
        indexes.push_back(i);
    }
    return indexes;
}

INSTANTIATE_TEST_SUITE_P(MessageReference, ExchangeTest, ::testing::ValuesIn(exchangeIndexes()),
                         [](const ::testing::TestParamInfo<std::size_t> &param) {
                             return "line" + std::to_string(messageReference().exchanges().at(param.param).line);
                         });
// With no indexes gtest would add a failure for an uninstantiated suite; the check for an empty
// list is left to MessageDocumentTest.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ExchangeTest);

}  // namespace
}  // namespace pellar::document
