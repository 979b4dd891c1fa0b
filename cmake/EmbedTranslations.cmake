# Writes OUTPUT, a C++ source that holds the bytes of QM_DIR/seekpane_L.qm for
# each language L of LANGUAGES, as the table of embedded_translations.h.
set(arrays "")
set(entries "")
foreach(language ${LANGUAGES})
  file(READ ${QM_DIR}/seekpane_${language}.qm hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char Translation_${language}[] = {${bytes}};\n")
  string(APPEND entries "    {\"${language}\", Translation_${language}, ${size}},\n")
endforeach()
list(LENGTH LANGUAGES count)
file(WRITE ${OUTPUT}.new "// Written by cmake/EmbedTranslations.cmake from the built translations.
#include \"platform/form/qt/embedded_translations.h\"

namespace {

${arrays}
}  // namespace

const EmbeddedTranslation EmbeddedTranslations[] = {
${entries}};
const int EmbeddedTranslationCount = ${count};
")
file(RENAME ${OUTPUT}.new ${OUTPUT})
