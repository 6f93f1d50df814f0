// Reads a JSON Lines trace of pellview-host's default session with a real JSON parser:
// every line must be one JSON object with the documented fields of its event, and the
// story must be the default session's (9 steps, every expectation met, PASSED).
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

// The documented fields of each event and their JSON types.
const std::map<std::string, std::vector<std::pair<const char *, json::value_t>>> &fieldsByEvent() {
    using T = json::value_t;
    // Built once, on the first call, so the iterators from find and end in main belong to the same
    // map. The lists are a minimum, as further fields are not refused. "peer-answer" leaves out
    // "answer", which can be null instead of a string, and "expectation" leaves out "seen".
    static const std::map<std::string, std::vector<std::pair<const char *, T>>> fields = {
        {"session", {{"session", T::string}, {"library", T::string}, {"folder", T::string}}},
        {"step", {{"number", T::number_integer}, {"step", T::string}, {"location", T::string}}},
        {"in", {{"from", T::string}, {"to", T::string}, {"message", T::string}, {"payload", T::string}}},
        {"answer", {{"answer", T::string}}},
        {"out",
         {{"from", T::string},
          {"to", T::string},
          {"message", T::string},
          {"payload", T::string},
          {"senderNamed", T::boolean}}},
        {"scripted",
         {{"peer", T::string},
          {"message", T::string},
          {"memory", T::string},
          {"instead", T::string},
          {"location", T::string}}},
        {"peer-answer", {{"from", T::string}, {"to", T::string}, {"scripted", T::boolean}}},
        {"log", {{"level", T::number_integer}, {"module", T::string}, {"component", T::string}, {"text", T::string}}},
        {"peer", {{"peer", T::string}, {"text", T::string}}},
        {"set", {{"name", T::string}, {"value", T::string}}},
        {"warning", {{"text", T::string}}},
        {"fault", {{"text", T::string}}},
        {"error", {{"text", T::string}}},
        {"expectation", {{"expectation", T::string}, {"met", T::boolean}, {"location", T::string}}},
        {"outcome",
         {{"passed", T::boolean},
          {"outcome", T::string},
          {"steps", T::number_integer},
          {"messages", T::number_integer},
          {"met", T::number_integer},
          {"failed", T::number_integer},
          {"faults", T::number_integer},
          {"errors", T::number_integer},
          {"warnings", T::number_integer}}},
    };
    return fields;
}

// nlohmann reads non-negative integers as unsigned.
bool hasType(const json &value, json::value_t type) {
    // is_number_integer accepts signed and unsigned integers but not 9.0. Step number 9 is parsed
    // as unsigned, so the plain comparison below would refuse it.
    if (type == json::value_t::number_integer) {
        return value.is_number_integer();
    }
    return value.type() == type;
}

// Returns the exit status for a trace that does not pass, so main can report and leave in one
// statement. Status 2 is kept for a wrong call of the program.
int fail(int line, const std::string &what) {
    std::cerr << "line " << line << ": " << what << '\n';
    return 1;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "usage: JsonlTraceCheck FILE\n";
        return 2;
    }
    // A file that cannot be opened gives no lines, so it ends at the check for an empty trace
    // below.
    std::ifstream in(argv[1], std::ios::binary);
    std::string text;
    std::vector<json> events;
    int number = 0;
    // A newline at the end of the file adds no further line, but a blank line in between reaches
    // the parser as empty text and is reported as not JSON.
    while (std::getline(in, text)) {
        ++number;
        json event;
        try {
            event = json::parse(text);
        } catch (const json::parse_error &e) {
            return fail(number, std::string("not JSON: ") + e.what());
        }
        // The order of the three tests matters. On a non-const json, operator[] adds a key that is
        // not there and throws for a value such as a number or an array, so it may run only after
        // the first two have held.
        if (!event.is_object() || !event.contains("event") || !event["event"].is_string()) {
            return fail(number, "no object with an \"event\" text");
        }
        auto fields = fieldsByEvent().find(event["event"].get<std::string>());
        if (fields == fieldsByEvent().end()) {
            return fail(number, "unknown event " + event["event"].dump());
        }
        for (const auto &[name, type] : fields->second) {
            // contains comes first here too, so that operator[] does not add the field as null and
            // hide that it was absent.
            if (!event.contains(name) || !hasType(event[name], type)) {
                return fail(number, std::string("field \"") + name + "\" missing or of the wrong type in " + text);
            }
        }
        events.push_back(std::move(event));
    }
    // The test for an empty list has to come first, as front and back may not be called on an
    // empty vector.
    if (events.empty() || events.front()["event"] != "session" || events.back()["event"] != "outcome") {
        return fail(number, "the trace does not run from \"session\" to \"outcome\"");
    }
    std::map<std::string, int> counts;
    for (const auto &e : events) {
        // operator[] starts a new name at 0. For the same reason the lookups below need no check:
        // an event that never came counts as 0.
        ++counts[e["event"].get<std::string>()];
        if (e["event"] == "expectation" && e["met"] != true) {
            return fail(0, "an expectation was not met: " + e.dump());
        }
    }
    // On a const json, operator[] requires the key to exist. The field check has already made sure
    // of the names read from the outcome here.
    const json &outcome = events.back();
    // The totals in the outcome are compared with the lines counted: with 12 "out" lines,
    // "messages" has to be 12. The totals of faults, errors and warnings are checked for their
    // type only.
    if (counts["step"] != 9 || outcome["steps"] != 9 || outcome["passed"] != true ||
        outcome["met"] != counts["expectation"] || outcome["messages"] != counts["out"]) {
        return fail(number, "the story is not the default session's: " + outcome.dump());
    }
    std::cout << number << " lines of JSON: " << counts["step"] << " steps, " << counts["out"] << " messages out, "
              << counts["expectation"] << " expectations\n";
    return 0;
}
