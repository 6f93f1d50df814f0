/*
 * Checks how ProcessMessageManager::dispatch chooses a handler by message name, what reaches the
 * host log when nothing is run, and how processors are destroyed by shutdown and at process exit.
 * The handler tables and hostLogFunction are global, so the fixture empties and rewires them
 * around its cases. A case puts members of Probe into a table, the fixture's dispatch turns its
 * message into a record, and probe.calls together with result show which handler ran. The last
 * case depends on the order in which statics are destroyed, so it runs in a child process and
 * reports through the exit code.
 */
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "boundary/HostLog.h"
#include "kit/Utf.h"
#include "messaging/ProcessMessageManager.h"
#include "messaging/Registries.h"

namespace pellar {
namespace {

using test::FakeHost;

// A processor with handlers that say who ran and with what.
class Probe : public ProcessMessageManager {
public:
    // Fills the text and leaves the literal null, while the other two handlers use
    // HandlerResult::of, whose string is read back from literal. The tests can so check that both
    // shapes of result pass through dispatch.
    HandlerResult onPayload(std::u16string_view payload) {
        calls.push_back(u"payload:" + std::u16string(payload));
        return HandlerResult{u"from payload handler", nullptr};
    }
    HandlerResult onPayloadLater(std::u16string_view payload) {
        calls.push_back(u"later:" + std::u16string(payload));
        return HandlerResult::of(u"later");
    }
    HandlerResult onMessage(AppletMessage &message) {
        calls.push_back(u"message:" + message.messageName + u"/" + message.senderAppletID);
        return HandlerResult::of(u"from message handler");
    }
    std::vector<std::u16string> calls;
};

// The tables hold pointers to members of a base class, and turning a Probe member into one is not
// an implicit conversion, hence the cast. Calling through it is defined only when the object
// really is a Probe, so the targets used with these handlers are Probe objects.
PayloadHandler payloadHandler(HandlerResult (Probe::*handler)(std::u16string_view)) {
    return static_cast<PayloadHandler>(handler);
}
MessageHandler messageHandler(HandlerResult (Probe::*handler)(AppletMessage &)) {
    return static_cast<MessageHandler>(handler);
}

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables belong to the whole process; an entry left by another test would change which
        // names are served here.
        payloadHandlers().clear();
        messageHandlers().clear();
        // The warning for an unserved name goes through this global, so host.logs() stays empty
        // unless it is set.
        hostLogFunction = host.callbacks().log;
        message.senderAppletID = u"sender";
    }
    void TearDown() override {
        payloadHandlers().clear();
        messageHandlers().clear();
        // The host is destroyed with the fixture, so its callback must not stay behind in the
        // global.
        hostLogFunction = nullptr;
    }
    // result is deliberately not reset here: a case can put a value in first and see whether
    // dispatch touched it.
    bool dispatch(const std::u16string &name, const std::u16string &payload = u"body") {
        message.messageName = name;
        message.payload = payload;
        return probe.dispatch(*message.toRecord(), result);
    }

    FakeHost host;
    Probe probe;
    AppletMessage message;
    HandlerResult result;
};

TEST_F(DispatchTest, PayloadHandlerGetsThePayloadAndMessageHandlerTheMessage) {
    ProcessMessageManager::registerPayloadHandler(u"ShowView", payloadHandler(&Probe::onPayload));
    ProcessMessageManager::registerMessageHandler(u"Init", messageHandler(&Probe::onMessage));

    EXPECT_TRUE(dispatch(u"ShowView", u"<view/>"));
    EXPECT_EQ(result.text, u"from payload handler");
    EXPECT_EQ(result.literal, nullptr);
    EXPECT_TRUE(dispatch(u"Init"));
    EXPECT_EQ(std::u16string(result.literal), u"from message handler");
    // The message handler sees the whole message, so the sender set in SetUp shows up in its
    // entry.
    EXPECT_EQ(probe.calls, (std::vector<std::u16string>{u"payload:<view/>", u"message:Init/sender"}));
    EXPECT_TRUE(host.logs().empty());
}

TEST_F(DispatchTest, PayloadHandlerWinsWhenANameIsInBothTables) {
    // Each call fills its own table, so neither entry replaces the other. The single recorded call
    // shows that the payload table decides and that the message handler is not run as well.
    ProcessMessageManager::registerMessageHandler(u"Both", messageHandler(&Probe::onMessage));
    ProcessMessageManager::registerPayloadHandler(u"Both", payloadHandler(&Probe::onPayload));
    EXPECT_TRUE(dispatch(u"Both"));
    EXPECT_EQ(probe.calls, std::vector<std::u16string>{u"payload:body"});
}

TEST_F(DispatchTest, RegisteringANameAgainKeepsTheLaterHandler) {
    ProcessMessageManager::registerPayloadHandler(u"Twice", payloadHandler(&Probe::onPayload));
    ProcessMessageManager::registerPayloadHandler(u"Twice", payloadHandler(&Probe::onPayloadLater));
    EXPECT_TRUE(dispatch(u"Twice"));
    EXPECT_EQ(probe.calls, std::vector<std::u16string>{u"later:body"});
    EXPECT_EQ(payloadHandlers().size(), 1u);
}

TEST_F(DispatchTest, PayloadEntryWithATargetRunsOnThatTarget) {
    Probe other;
    // Registration takes no target, so the entry is written straight into the table. Dispatching
    // on probe then runs the handler on other.
    payloadHandlers()[u"Elsewhere"] = PayloadHandlerEntry{payloadHandler(&Probe::onPayload), &other};
    EXPECT_TRUE(dispatch(u"Elsewhere"));
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_EQ(other.calls, std::vector<std::u16string>{u"payload:body"});
}

// Lookups are exact; an entry that cannot be run here is not served either.
TEST_F(DispatchTest, UnservedNameWarnsAndLeavesTheResult) {
    ProcessMessageManager::registerPayloadHandler(u"ShowView", payloadHandler(&Probe::onPayload));
    Probe other;
    // Unlike a payload entry, a message entry with a target is not run: neither probe nor other
    // records a call.
    messageHandlers()[u"Bound"] = MessageHandlerEntry{messageHandler(&Probe::onMessage), &other};
    messageHandlers()[u"Null"] = MessageHandlerEntry{nullptr, nullptr};
    payloadHandlers()[u"NullPayload"] = PayloadHandlerEntry{nullptr, nullptr};

    for (const std::u16string name :
         {u"showview", u"ShowView ", u" ShowView", u"", u"Bound", u"Null", u"NullPayload"}) {
        SCOPED_TRACE("name [" + kit::toUtf8(name) + "]");
        host.clear();
        // A known value goes in before each name, so finding it again proves that a failed
        // dispatch does not write to result.
        result = HandlerResult{u"kept", nullptr};
        EXPECT_FALSE(dispatch(name));
        EXPECT_EQ(result.text, u"kept");
        EXPECT_EQ(result.literal, nullptr);
        ASSERT_EQ(host.logs().size(), 1u);
        const test::LogLine &line = host.logs()[0];
        EXPECT_EQ(line.level, PELLARAPPBL_LOG_WARNING);
        EXPECT_EQ(line.module, u"PellarAppBL");
        EXPECT_EQ(line.component, u"ProcessMessageManager");
        EXPECT_EQ(line.text1, u"");
        EXPECT_EQ(line.text2, u"");
        EXPECT_EQ(line.format, u"MethodNotFound");
        // The %s is not filled in on this side: the pattern and the name arrive as two separate
        // trailing texts.
        EXPECT_EQ(line.trailingTexts, (std::vector<std::u16string>{u"WARN: %s message is not defined", name}));
    }
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_TRUE(other.calls.empty());
}

TEST_F(DispatchTest, NothingIsLoggedWithoutALogFunction) {
    hostLogFunction = nullptr;
    EXPECT_FALSE(dispatch(u"Missing"));
    EXPECT_TRUE(host.logs().empty());
}

// Counts destructions in a variable owned by the test, which can still be read after the object is
// gone.
class Listed : public ProcessMessageManager {
public:
    explicit Listed(int &destroyed) : destroyedCount(destroyed) {}
    ~Listed() override { ++destroyedCount; }
    int &destroyedCount;
};

TEST(ProcessMessageManagerShutdown, DestroysListedProcessorsAndEmptiesTheRegistry) {
    int destroyed = 0;
    processorRegistry()[u"a"] = std::make_unique<Listed>(destroyed);
    // An empty slot must not trip shutdown: of the three entries two hold an object, hence the
    // count of 2.
    processorRegistry()[u"b"] = nullptr;
    processorRegistry()[u"c"] = std::make_unique<Listed>(destroyed);
    ProcessMessageManager manager;
    EXPECT_EQ(manager.shutdown(u"bye"), 0);
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(processorRegistry().empty());
    EXPECT_EQ(manager.shutdown(u""), 0);
}

// The processor lives in a function-local static made on first use, after the library
// was loaded; its destructor must still find the tables intact at unload. A table that
// were itself made lazily, after the processor, would be gone by then.
class UnloadProbe : public ProcessMessageManager {
public:
    // _Exit ends the process from inside static destruction, so this check alone decides the exit
    // code: 0 if the entry is still there and points to this object, 3 if not. Had the destructor
    // not run, the 1 passed to std::exit would stand.
    ~UnloadProbe() override {
        const auto entry = payloadHandlers().find(u"StillThere");
        std::_Exit(entry != payloadHandlers().end() && entry->second.target == this ? 0 : 3);
    }
};

UnloadProbe &unloadProbe() {
    static UnloadProbe probe;
    return probe;
}

[[noreturn]] void createProbeThenExit() {
    // The probe has to be made before the table is touched. A table created on first use would
    // then be the younger of the two and be destroyed first, which is the failure this test is
    // built to catch.
    UnloadProbe &probe = unloadProbe();
    payloadHandlers()[u"StillThere"] = PayloadHandlerEntry{nullptr, &probe};
    std::exit(1);  // runs the destructors of statics in reverse order of construction
}

TEST(RegistriesDeathTest, OutliveTheProcessorAtUnload) {
    // The exit happens in a child process and leaves the test runner alive. Codes 1 and 3 both
    // fail the test.
    EXPECT_EXIT(createProbeThenExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pellar
