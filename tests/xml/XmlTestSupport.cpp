#include "XmlTestSupport.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace pellar::test {

namespace {

std::string uniquePath(const std::string &suffix) {
    static std::atomic<int> counter{0};
    return ::testing::TempDir() + "pellar_xml_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + suffix;
}

}  // namespace

TempFile::TempFile(std::string_view bytes, const std::string &suffix) : nativePath(uniquePath(suffix)) {
    std::ofstream file(nativePath, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TempFile::~TempFile() { std::remove(nativePath.c_str()); }

std::string missingPath() { return uniquePath(".missing"); }

std::u16string markupOf(XMLParser &parser) {
    std::u16string markup;
    EXPECT_TRUE(parser.getXMLString(markup));
    return markup;
}

}  // namespace pellar::test
