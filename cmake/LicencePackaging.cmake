# The MIT licence goes with every package: as the Debian package's copyright
# file (in Debian's machine-readable form), as LICENSE at the top of the
# Windows ZIP, and beside the CMake package's files.

file(READ ${PROJECT_SOURCE_DIR}/LICENSE SEEKPANE_LICENSE_TEXT)
# In the copyright file the licence text is a field's continuation: each line
# indented by one blank, an empty line written as " .".
string(REGEX REPLACE "\n$" "" SEEKPANE_LICENSE_FIELD "${SEEKPANE_LICENSE_TEXT}")
string(REPLACE "\n\n" "\n.\n" SEEKPANE_LICENSE_FIELD "${SEEKPANE_LICENSE_FIELD}")
string(REPLACE "\n" "\n " SEEKPANE_LICENSE_FIELD "${SEEKPANE_LICENSE_FIELD}")
file(WRITE ${PROJECT_BINARY_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: seekpane

Files: *
Copyright: 2026 The Seekpane developers
License: Expat
 ${SEEKPANE_LICENSE_FIELD}
")

if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
else()
  install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/seekpane)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${SEEKPANE_CMAKE_DIR})
