# On Windows the package is a ZIP: the picker and the demonstration, linked
# statically so they run without any DLL of Qt's or the compiler's, beside the
# library, its headers and its CMake package. The programs' import libraries
# (libseekpane-pick.dll.a) are not installed; nothing links against a program.

if(NOT WIN32)
  return()
endif()

install(TARGETS seekpane-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(CPACK_GENERATOR ZIP)
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGING_INSTALL_PREFIX "")
# Without their symbols the programs are less than half the size.
set(CPACK_STRIP_FILES ON)
