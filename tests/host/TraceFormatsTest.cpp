// The table of trace formats is what --format, --help and the program read: every row
// must be reachable by its name, shown in the usage and able to write a trace.
#include <sstream>

#include <gtest/gtest.h>

#include "cli/HostOptions.h"
#include "trace/TraceEvent.h"
#include "trace/formats/TraceFormats.h"

using namespace pellar::host;

TEST(TraceFormatsTest, EveryRowIsAnOptionValueAHelpLineAndAWriter) {
    const std::string usage = HostOptions::usage();
    for (const TraceFormat &format : TraceFormats::all()) {
        SCOPED_TRACE(format.name);
        std::string error;
        auto options = HostOptions::parse({"--format", format.name}, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->format, &format);
        EXPECT_NE(usage.find(std::string(format.name) + " "), std::string::npos);
        EXPECT_NE(usage.find(format.help), std::string::npos);

        // A writer may hold its output until it is done: the trace is read after that.
        std::ostringstream out;
        auto writer = format.make(out);
        ASSERT_NE(writer, nullptr);
        TraceEvent start;
        start.kind = TraceEvent::Kind::sessionStart;
        start.text = "a session";
        writer->write(start);
        writer.reset();
        EXPECT_FALSE(out.str().empty());
    }
}

TEST(TraceFormatsTest, TheDefaultIsTheFirstRowAndAnUnknownNameListsThemAll) {
    std::string error;
    auto options = HostOptions::parse({}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->format, &TraceFormats::all().front());

    EXPECT_FALSE(HostOptions::parse({"--format=colour"}, error));
    for (const TraceFormat &format : TraceFormats::all()) {
        EXPECT_NE(error.find(format.name), std::string::npos) << error;
    }
}
