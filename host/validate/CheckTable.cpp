#include "validate/CheckTable.h"

#include "kit/Utf.h"
#include "validate/BoundaryChecks.h"
#include "validate/ExchangeChecks.h"
#include "validate/LocalizationChecks.h"
#include "validate/OutOfMemoryCheck.h"
#include "validate/RobustnessChecks.h"

namespace pellar::validate {

std::vector<Check> CheckTable::all(const document::MessageDocument &document) {
    std::vector<Check> checks{
        {"boundary.exports",
         "the library exports initialize, processMessage and finalize and, where the file's "
         "export table is read, nothing else",
         &BoundaryChecks::exports},
        {"boundary.lifecycle",
         "initialize returns 0 (with a null launch text or null callbacks too), finalize 1 "
         "and 0 for null, and both work again after a finalize",
         &BoundaryChecks::lifecycle},
        {"boundary.null-input",
         "a null record and a null text up to payload are answered InvalidArguments; a null "
         "extensionText reads as empty",
         &BoundaryChecks::nullInput},
        {"boundary.record-versions",
         "version-1 and version-2 records (and 0 and -1, read as 1) do what the "
         "document's exchanges say",
         &BoundaryChecks::recordVersions},
        {"boundary.answer-memory",
         "every answer of the library comes with its free function, which takes it once; "
         "every answer of the host is freed once with the host's function",
         &BoundaryChecks::answerMemory},
        {"boundary.static-answers", "an answer handed over without a free function lies in the library's image",
         &BoundaryChecks::staticAnswers},
        {"boundary.quiet", "the library writes nothing to standard output or standard error", &BoundaryChecks::quiet},
    };
    for (const document::Exchange &exchange : document.exchanges()) {
        checks.push_back({"exchange.line" + std::to_string(exchange.line) + "." + kit::toUtf8(exchange.in.name),
                          "the library does what the example exchange at line " + std::to_string(exchange.line) +
                              " of the message reference shows, byte for byte",
                          [&exchange](const CheckContext &context) { return ExchangeChecks::one(context, exchange); }});
    }
    checks.insert(checks.end(),
                  {
                      {"schemas.payloads",
                       "every payload the library sends in every exchange conforms to its schema in docs/schemas, and "
                       "the documented inputs it acts on to theirs",
                       &ExchangeChecks::schemas},
                      {"hostile.peer-answers",
                       "each peer's answer replaced by a null, empty, not-XML or 1 MiB text: the "
                       "library survives, frees it once, sends well-formed payloads, reads null as empty",
                       &RobustnessChecks::hostilePeers},
                      {"hostile.xml-characters",
                       "with U+0001 in every peer answer, every payload the library sends is "
                       "well-formed XML",
                       &RobustnessChecks::xmlCharacters},
                      {"nested.messages",
                       "a message handed over from inside the library's own send is answered as documented, "
                       "and so is the message around it",
                       &RobustnessChecks::nestedMessages},
                      {"contract.out-of-memory",
                       "with each allocation of the library failing in turn over a short session (Linux), every call "
                       "ends as a clean run does or with its out-of-memory line and fallback answer, and the next "
                       "call is answered as in a clean run; nothing printed, leaked or crashed",
                       &OutOfMemoryCheck::run},
                      {"localization.display-texts",
                       "under the pseudo-locale qps-ploc, every display text the UI applet receives in INIT is one "
                       "the localization peer served",
                       &LocalizationChecks::displayTexts},
                      {"repeat.load-cycles",
                       std::to_string(RobustnessChecks::rounds) +
                           " rounds of load, initialize, a message, finalize and unload leave memory and "
                           "handles where they were",
                       &RobustnessChecks::loadCycles},
                  });
    return checks;
}

}  // namespace pellar::validate
