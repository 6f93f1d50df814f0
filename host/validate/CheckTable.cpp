/*
 * Builds the list of checks the validator can run, each with its name, the claim a pass proves,
 * the function to call and its profile. The list has three parts in a fixed order: the boundary
 * and contract checks, one check for each example exchange of the document, and the broader checks
 * of schemas, limits, hostile input, memory and repetition. Building it runs nothing; the
 * functions are called later with a CheckContext, usually by CheckProcess in a child of its own.
 */
#include "validate/CheckTable.h"

#include "kit/Utf.h"
#include "validate/BoundaryChecks.h"
#include "validate/ContractChecks.h"
#include "validate/ExchangeChecks.h"
#include "validate/LimitChecks.h"
#include "validate/LocalizationChecks.h"
#include "validate/OutOfMemoryCheck.h"
#include "validate/RobustnessChecks.h"

namespace pellar::validate {

// The exchange checks refer to the document's own exchanges, so the document must outlive the
// returned list and must not be changed while the list is in use. The length depends on it: 22
// fixed checks and one per exchange, so 30 exchanges give 52.
std::vector<Check> CheckTable::all(const document::MessageDocument &document) {
    // A row without a profile gets Profile::applet from the default in Check. Here that is only
    // boundary.record-versions, which compares with the document's exchanges and so cannot be
    // asked of any other plug-in; the other rows are marked contract. A new row that should hold
    // for every plug-in has to say so. The names are more than labels: CheckProcess passes
    // check.name to a child that is started again, so each must be unique and come out the same in
    // parent and child.
    std::vector<Check> checks{
        {"boundary.exports",
         "the library exports initialize, processMessage and finalize and, where the file's "
         "export table is read, nothing else",
         &BoundaryChecks::exports, Profile::contract},
        {"boundary.lifecycle",
         "initialize returns 0 (with a null launch text or null callbacks too), finalize 1 "
         "and 0 for null, and both work again after a finalize",
         &BoundaryChecks::lifecycle, Profile::contract},
        {"boundary.null-input",
         "a null record and a null text up to payload are answered InvalidArguments; a null "
         "extensionText reads as empty",
         &BoundaryChecks::nullInput, Profile::contract},
        {"boundary.record-versions",
         "version-1 and version-2 records (and 0 and -1, read as 1) do what the "
         "document's exchanges say",
         &BoundaryChecks::recordVersions},
        {"boundary.answer-memory",
         "every answer of the library comes with its free function, which takes it once; "
         "every answer of the host is freed once with the host's function",
         &BoundaryChecks::answerMemory, Profile::contract},
        {"boundary.static-answers", "an answer handed over without a free function lies in the library's image",
         &BoundaryChecks::staticAnswers, Profile::contract},
        {"boundary.quiet", "the library writes nothing to standard output or standard error", &BoundaryChecks::quiet,
         Profile::contract},
        {"contract.record-fields",
         "a version-1 or version-2 record is read no further than its version: junk past its end changes nothing",
         &ContractChecks::recordFields, Profile::contract},
        {"contract.log-formats",
         "every log format holds only the directives %s, %d and %x, and the two further texts are empty",
         &ContractChecks::logFormats, Profile::contract},
        {"contract.outbound-records",
         "every record the library sends is version 3 with no null text, the documented flag bytes and a "
         "cleared free slot",
         &ContractChecks::outboundRecords, Profile::contract},
        {"contract.null-free-slot", "processMessage with a null free slot answers every message with a text",
         &ContractChecks::nullFreeSlot, Profile::contract},
        {"contract.before-initialize",
         "before initialize every valid message is answered with the static empty text, a null record "
         "InvalidArguments, finalize 1",
         &ContractChecks::beforeInitialize, Profile::contract},
        {"contract.callback-lifetime",
         "the library keeps copies of the callback pointers, not the HostCallbacks record lent to initialize",
         &ContractChecks::callbackLifetime, Profile::contract},
        {"contract.threads", "no call of an entry point leaves a thread behind", &ContractChecks::threads,
         Profile::contract},
    };
    // Goes through every exchange of the document without choosing by platform or kind; whatever
    // does not apply has to be dealt with when the check runs.
    for (const document::Exchange &exchange : document.exchanges()) {
        checks.push_back({"exchange.line" + std::to_string(exchange.line) + "." + kit::toUtf8(exchange.in.name),
                          "the library does what the example exchange at line " + std::to_string(exchange.line) +
                              " of the message reference shows, byte for byte",
                          [&exchange](const CheckContext &context) { return ExchangeChecks::one(context, exchange); }});
    }
    // Appended after the exchanges, so the load cycles stay last in the list. Four of these rows
    // leave the profile at applet, since they depend on this applet's own documents and texts:
    // schemas.payloads, limits.documents, nested.messages and localization.display-texts. The
    // number of rounds in the last claim is taken from RobustnessChecks::rounds, so the text
    // follows when that constant changes.
    checks.insert(checks.end(),
                  {
                      {"schemas.payloads",
                       "every payload the library sends in every exchange conforms to its schema in docs/schemas, and "
                       "the documented inputs it acts on to theirs",
                       &ExchangeChecks::schemas},
                      {"limits.documents",
                       "payloads at the depth and attribute limits are handled, payloads past them, past the size "
                       "limit or with an entity declaration refused as not XML",
                       &LimitChecks::documentLimits},
                      {"hostile.peer-answers",
                       "each peer's answer replaced by a null, empty, not-XML or 1 MiB text: the "
                       "library survives, frees it once, sends well-formed payloads, reads null as empty",
                       &RobustnessChecks::hostilePeers, Profile::contract},
                      {"hostile.xml-characters",
                       "with U+0001 to U+001F (but tab, LF and CR), U+FFFE and U+FFFF in every peer answer, every "
                       "payload the library sends is well-formed XML, and none is empty where the document shows one",
                       &RobustnessChecks::xmlCharacters, Profile::contract},
                      {"nested.messages",
                       "a message handed over from inside the library's own send is answered as documented, "
                       "and so is the message around it",
                       &RobustnessChecks::nestedMessages},
                      {"contract.out-of-memory",
                       "with each allocation of the library failing in turn over a short session (Linux), every call "
                       "ends as a clean run does or with its out-of-memory line and fallback answer, and the next "
                       "call is answered as in a clean run; nothing printed, leaked or crashed",
                       &OutOfMemoryCheck::run, Profile::contract},
                      {"localization.display-texts",
                       "under the pseudo-locale qps-ploc, every display text the UI applet receives in INIT is one "
                       "the localization peer served",
                       &LocalizationChecks::displayTexts},
                      {"repeat.load-cycles",
                       std::to_string(RobustnessChecks::rounds) +
                           " rounds of load, initialize, a message, finalize and unload leave memory and "
                           "handles where they were",
                       &RobustnessChecks::loadCycles, Profile::contract},
                  });
    return checks;
}

}  // namespace pellar::validate
