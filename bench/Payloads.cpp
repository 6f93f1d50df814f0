/*
 * Builds the texts and the configuration file that the benchmarks feed to the applet and to its
 * floors. The payload functions depend on their arguments alone, so a message and its floor get
 * equal input. ConfigFile is the exception: it writes a file when constructed, names it in
 * pathAnswer and removes it when destroyed, so it must outlive every load that uses its answer.
 */
#include "Payloads.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <utility>

namespace pellar::bench {

namespace {

// Widens each char to one UTF-16 unit without decoding, so the text must be plain ASCII.
std::u16string ascii(const std::string &text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

std::u16string launchText() {
    return u"<CommandLineArguments><appletID>PellarAppBL</appletID><appletVersion>2.0</appletVersion>"
           u"<appletInstanceID>inst-1</appletInstanceID><appletDIR>C:\\Apps\\Pellview</appletDIR>"
           u"</CommandLineArguments>";
}

// The addresses are set after toApplet, so these values are the ones that stand.
kit::OwnedRecord uiMessage(std::u16string messageName, std::u16string payload) {
    kit::OwnedRecord message = kit::OwnedRecord::toApplet(std::move(messageName), std::move(payload));
    message.receiverAppletID = u"Pellview_BL";
    message.receiverAppletVersion = u"1.0";
    message.senderAppletID = u"Pellview_UI";
    message.senderAppletVersion = u"1.0";
    return message;
}

std::u16string showViewPayload() { return u"<ShowView><viewID>Pellview</viewID><visible>true</visible></ShowView>"; }

std::u16string initPayload() {
    return u"<Init><appletID>Pellview_BL</appletID><tabID>pellview</tabID><theme>dark</theme></Init>";
}

// The loop starts at 1 to leave room for the panel's entry: 8 gives feature1 to feature7, with 3
// and 6 false, and then the panel's. With 0 the feature-response stays empty.
std::u16string userContextPayload(std::size_t entryCount) {
    std::u16string payload = u"<user-context><user><guid>8C2F0A11@ZorvexID</guid></user><feature-response>";
    for (std::size_t index = 1; index < entryCount; ++index) {
        payload += u"<feature-entry id=\"com.zorvex.oobe.zhd.v1.feature" + ascii(std::to_string(index)) +
                   u"\" state=\"" + (index % 3 == 0 ? u"false" : u"true") + u"\"/>";
    }
    if (entryCount > 0) {
        payload += u"<feature-entry id=\"" + std::u16string(panelFeatureID) + u"\" state=\"true\"/>";
    }
    return payload + u"</feature-response></user-context>";
}

std::u16string dumpUILogsPayload(std::size_t payloadUnits) {
    const std::u16string head = u"<xmldata><logInfo>";
    const std::u16string tail = u"</logInfo></xmldata>";
    const std::u16string line = u"Panel rendered: 42 tiles, 3 fonts, 17 ms layout; search box focused. ";
    std::u16string text;
    // The tags take 38 units, so 120 leaves 82 for the text: one whole line of 69 and 13 units of
    // the next. The comparison comes first because the unsigned subtraction would wrap; sizes up
    // to 38 get one unit of text.
    const std::size_t wanted = payloadUnits > head.size() + tail.size() ? payloadUnits - head.size() - tail.size() : 1;
    text.reserve(wanted);
    while (text.size() < wanted) {
        text.append(line, 0, std::min(line.size(), wanted - text.size()));
    }
    return head + text + tail;
}

std::u16string searchPayload() {
    return u"<data><message>openSearchURL</message><queryData>" + std::u16string(searchText) + u"</queryData></data>";
}

std::u16string learnMorePayload() { return u"<data><message>openLearnMoreURL</message></data>"; }

ConfigFile::ConfigFile(std::size_t entryCount) {
    // The name is as long in every process (Counting.h): the applet keeps the path.
    static std::atomic<unsigned> serial{0};
    char name[64];
    // Fixed widths and the modulo keep the length constant, while process id and serial keep the
    // names of live objects apart.
    std::snprintf(name, sizeof name, "pellar-bench-config-%010ld-%06u.xml", static_cast<long>(getpid()),
                  serial++ % 1000000);
    file = std::filesystem::temp_directory_path() / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HXConfig>\n  <config>\n"
           "    <namespace name=\"com.zorvex.zhdc.core\">\n"
           "      <string name=\"UpdateChannel\">stable</string>\n    </namespace>\n"
           "    <namespace name=\"com.zorvex.zhdc.pellar\">\n";
    // Starts at 2 because the two addresses below count as entries: 10 writes Setting2 to Setting9
    // and then both. With 1 only SearchUrl is written.
    for (std::size_t index = 2; index < entryCount; ++index) {
        out << "      <string name=\"Setting" << index << "\">value " << index << " &amp; more</string>\n";
    }
    out << "      <string name=\"SearchUrl\">https://pellar.zorvex.example/search</string>\n";
    if (entryCount > 1) {
        out << "      <string name=\"LearnMoreUrl\">https://pellar.zorvex.example/learn</string>\n";
    }
    out << "    </namespace>\n  </config>\n</HXConfig>\n";
}

ConfigFile::~ConfigFile() {
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing, which a destructor
    // must not do.
    std::filesystem::remove(file, ignored);
}

std::u16string ConfigFile::pathAnswer() const { return u"<output>" + ascii(file.string()) + u"</output>"; }

}  // namespace pellar::bench
