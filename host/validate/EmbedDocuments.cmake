# Writes OUTPUT, a C++ source that holds the bytes of FILES (a |-list of paths under
# BASE), each named by its path relative to BASE: the message reference and the payload
# schemas compiled into the validator, so that it checks a library against the very
# documents of its build wherever it is copied. Run with cmake -P at build time.
string(REPLACE "|" ";" FILES "${FILES}")
set(definitions "")
set(entries "")
set(index 0)
foreach(file IN LISTS FILES)
  file(READ "${file}" bytes HEX)
  string(LENGTH "${bytes}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  file(RELATIVE_PATH name "${BASE}" "${file}")
  string(APPEND definitions "const unsigned char document${index}[] = {${bytes}0x00};\n")
  string(APPEND entries "    {\"${name}\", document${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.new" "// Generated from the documents of the source tree; do not edit.
#include \"validate/EmbeddedDocuments.h\"

namespace pellar::validate {

namespace {

${definitions}
}  // namespace

const std::vector<EmbeddedDocument> &embeddedDocuments() {
    static const std::vector<EmbeddedDocument> documents{
${entries}    };
    return documents;
}

}  // namespace pellar::validate
")
# Replaced only when it changed, so that an unchanged document compiles nothing again.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
