// Fuzz target of the plug-in boundary: an input is a script of calls of the three
// exported functions (records of any version, with any texts or null ones) and of the
// answers that the host gives to the applet's requests (any text, null, with or
// without a free function). See FuzzScript.h for the input language and FuzzHost.h for
// what is checked on the host's side; the target itself checks every answer of
// processMessage against the answers the applet may give.
//
//   callbacks [s][l][n]     the table for later initialize calls: without sendMessage,
//                           without log, or no table at all (null)
//   initialize TEXT         initialize-null
//   answer NAME TEXT        the host answers NAME with TEXT and a free function
//   keep NAME TEXT          ... without a free function (the host keeps the text)
//   null NAME               ... with null
//   config BYTES            the local configuration file; GetLocalConfigXmlPath is
//                           answered with its path unless scripted otherwise
//   set FIELD TEXT          a text of the following records (receiverKind ... extensionText)
//   version N               the version of the following records
//   flags HEX               the six flag bytes of the following records (12 hex digits)
//   nulls FIELD...          null texts in the next record only
//   noslot                  the next record comes without a free slot
//   message NAME PAYLOAD    processMessage with a record of that name and payload
//   finalize TEXT           finalize-null
//
// The applet's module-wide state lives on from one input to the next in this process;
// it is put back to what a freshly loaded library has after each input, so that every
// input replays alone.

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "FuzzHost.h"
#include "FuzzScript.h"
#include "PellarAppBL/PellarAppBL.h"
#include "ScratchFile.h"
#include "XmlErrorTrap.h"
#include "boundary/FreeString.h"
#include "boundary/HostLog.h"
#include "entry/Processor.h"
#include "kit/OwnedRecord.h"
#include "kit/TextFields.h"
#include "messaging/Registries.h"
#include "panel/PellarAppBLMessageProcessor.h"
#include "xml/XMLParser.h"
#include "xml/XmlLog.h"

namespace pellar::fuzz {
namespace {

// The six flag bytes in the order the flags command gives them.
constexpr std::array<std::uint8_t kit::OwnedRecord::*, 6> flagBytes{
    &kit::OwnedRecord::async,     &kit::OwnedRecord::hostFlag1, &kit::OwnedRecord::hostFlag2,
    &kit::OwnedRecord::hostFlag3, &kit::OwnedRecord::hostFlag4, &kit::OwnedRecord::hostFlag5};

// The local configuration file of this process, removed at exit.
const ScratchFile &configFile() {
    static const ScratchFile file("/tmp/pellar-fuzz-config-XXXXXX");
    return file;
}

// The answers each inbound message may get once the handlers are registered.
bool isPossibleAnswer(const std::u16string &fullName, std::u16string_view answer) {
    const std::u16string name = fullName.substr(0, fullName.find(u'\0'));  // what the record carries
    const auto oneOf = [&](std::initializer_list<std::u16string_view> allowed) {
        for (const std::u16string_view candidate : allowed) {
            if (candidate == answer) {
                return true;
            }
        }
        return false;
    };
    if (name == u"Init" || name == u"ShowView") {
        return oneOf({u"Success", u"<error/>"});
    }
    if (name == u"UserContextData" || name == u"zhdc.app.UserContextData" || name == u"HandleMessageFromUI") {
        return oneOf({u"Success", u"Failure"});
    }
    if (name == u"OnUIQuit") {
        return answer == u"0";
    }
    if (name == u"SigningOut") {
        return answer == u"Success";
    }
    return answer.empty();  // DumpUILogs and every name without a handler
}

bool unwrittenSlot(const char16_t *) { fail("the host called a free slot that processMessage left unwritten"); }

class BoundarySession {
public:
    void run(const FuzzScript &script) {
        for (const ScriptLine &line : script.lines()) {
            step(line);
        }
        host.checkAllFreed();
    }

private:
    void step(const ScriptLine &line) {
        const std::string_view command = line.command;
        const auto [word, rest] = FuzzScript::splitWord(line.argument);
        if (command == "callbacks") {
            noSend = line.argument.find('s') != std::string_view::npos;
            noLog = line.argument.find('l') != std::string_view::npos;
            nullTable = line.argument.find('n') != std::string_view::npos;
        } else if (command == "initialize") {
            callInitialize(FuzzScript::text(line.argument), true);
        } else if (command == "initialize-null") {
            callInitialize({}, false);
        } else if (command == "answer" || command == "keep") {
            host.script(FuzzScript::text(word),
                        {command == "answer" ? AnswerKind::freed : AnswerKind::kept, FuzzScript::text(rest)});
        } else if (command == "null") {
            host.script(FuzzScript::text(word), {AnswerKind::null, {}});
        } else if (command == "config") {
            configFile().write(FuzzScript::bytes(line.argument));
            host.script(u"GetLocalConfigXmlPath",
                        {AnswerKind::freed, u"<output>" + configFile().path() + u"</output>"});
        } else if (command == "set") {
            if (const auto index = kit::textFieldIndex(word)) {
                shape.*kit::textFields[*index].inOwned = FuzzScript::text(rest);
            }
        } else if (command == "version") {
            std::int64_t value = 0;
            std::from_chars(line.argument.data(), line.argument.data() + line.argument.size(), value);
            shape.version = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
        } else if (command == "flags") {
            for (std::size_t i = 0; i < flagBytes.size() && 2 * i + 1 < line.argument.size(); ++i) {
                unsigned value = 0;
                std::from_chars(line.argument.data() + 2 * i, line.argument.data() + 2 * i + 2, value, 16);
                shape.*flagBytes[i] = static_cast<std::uint8_t>(value);
            }
        } else if (command == "nulls") {
            for (std::string_view names = line.argument; !names.empty();) {
                const auto [name, others] = FuzzScript::splitWord(names);
                if (const auto index = kit::textFieldIndex(name)) {
                    nullTexts |= 1u << *index;
                }
                names = others;
            }
        } else if (command == "noslot") {
            withSlot = false;
        } else if (command == "message") {
            shape.messageName = FuzzScript::text(word);
            shape.payload = FuzzScript::text(rest);
            callProcessMessage();
        } else if (command == "finalize") {
            const std::u16string text = FuzzScript::text(line.argument);
            check(finalize(text.c_str()) == 1, "finalize did not return 1");
        } else if (command == "finalize-null") {
            check(finalize(nullptr) == 0, "finalize(null) did not return 0");
        }
    }

    void callInitialize(const std::u16string &launchText, bool withText) {
        HostCallbacks table = host.callbacks();
        if (noSend) {
            table.sendMessage = nullptr;
        }
        if (noLog) {
            table.log = nullptr;
        }
        const HostCallbacks *tablePointer = nullTable ? nullptr : &table;
        check(initialize(withText ? launchText.c_str() : nullptr, tablePointer) == 0, "initialize did not return 0");
        if (withText && tablePointer != nullptr) {
            launched = true;
        }
    }

    void callProcessMessage() {
        MessageRecord full = *shape.record();
        for (std::size_t i = 0; i < kit::textFields.size(); ++i) {
            if ((nullTexts & (1u << i)) != 0) {
                full.*kit::textFields[i].inRecord = nullptr;
            }
        }
        const bool valid = (nullTexts & kit::requiredTextBits) == 0;

        // A record of version 1 (or below) may end right before extensionText: it gets
        // only that many bytes, so a read beyond them shows under ASan.
        const std::size_t size = shape.version >= 2 ? sizeof(MessageRecord) : offsetof(MessageRecord, extensionText);
        auto *record = static_cast<MessageRecord *>(std::malloc(size));
        check(record != nullptr, "out of memory");
        std::memcpy(record, &full, size);

        FreeStringCallback slot = &unwrittenSlot;  // processMessage must overwrite it
        const char16_t *answer = processMessage(record, withSlot ? &slot : nullptr);
        std::free(record);

        check(answer != nullptr, "processMessage returned null");
        const std::u16string text(answer);
        if (withSlot) {
            check(slot == nullptr || slot == &freeString, "processMessage wrote a foreign free function");
            if (slot != nullptr) {
                slot(answer);
            }
        }
        if (!valid) {
            check(text == u"InvalidArguments", "a record with a null text was not refused", shape.messageName, text);
        } else if (!launched) {
            check(text.empty(), "a message before initialize got an answer", shape.messageName, text);
        } else {
            check(isPossibleAnswer(shape.messageName, text), "an answer the message cannot have", shape.messageName,
                  text);
        }
        nullTexts = 0;
        withSlot = true;
    }

    FuzzHost host;
    bool noSend = false;
    bool noLog = false;
    bool nullTable = false;
    bool launched = false;
    // The texts, version and flags of the following records.
    kit::OwnedRecord shape = kit::OwnedRecord::toApplet({});
    unsigned nullTexts = 0;
    bool withSlot = true;
};

// Puts the applet's module-wide state back to that of a freshly loaded library.
void resetApplet() {
    auto &panel = static_cast<PellarAppBLMessageProcessor &>(processor());
    panel.identity = {};
    panel.appletDIR.clear();
    panel.host = HostChannel{};
    panel.relativeName.clear();
    panel.relativeVersion.clear();
    panel.commandCenterClient.reset();
    panel.panelEnabled = false;
    panel.uiInitialized = false;
    panel.tabDisplayName.clear();
    panel.localizedStrings.clear();
    panel.localizationClient = LocalizationClient(&panel);
    panel.localConfig.reset();
    panel.idvClientID.clear();
    panel.locale.clear();
    payloadHandlers().clear();
    messageHandlers().clear();
    processorRegistry().clear();
    hostLogFunction = nullptr;
    xmlLogFunction = nullptr;
}

}  // namespace
}  // namespace pellar::fuzz

extern "C" int LLVMFuzzerInitialize(int * /*argc*/, char *** /*argv*/) {
    pellar::fuzz::trapProcessWideXmlErrors();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    using namespace pellar::fuzz;
    const FuzzScript script(data, size);
    {
        BoundarySession session;
        session.run(script);
    }
    resetApplet();
    return 0;
}
