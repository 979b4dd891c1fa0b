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

# Windows installs no shared MIME database: the package carries the compiled
# files of Debian's shared-mime-info under share/mime/, which the programs
# read from beside their bin/ folder, with that package's licence notice.
set(SEEKPANE_MIME_SOURCE /usr/share/mime CACHE PATH
  "The compiled shared MIME database that the Windows package carries")
set(SEEKPANE_MIME_NOTICE /usr/share/doc/shared-mime-info/copyright CACHE FILEPATH
  "The licence notice of that database")
set(SEEKPANE_MIME_FILES)
foreach(name magic globs2 aliases subclasses icons generic-icons)
  list(APPEND SEEKPANE_MIME_FILES ${SEEKPANE_MIME_SOURCE}/${name})
endforeach()
set(SEEKPANE_MIME_PRESENT ON)
foreach(file ${SEEKPANE_MIME_FILES} ${SEEKPANE_MIME_NOTICE})
  if(NOT EXISTS ${file})
    set(SEEKPANE_MIME_PRESENT OFF)
  endif()
endforeach()
if(SEEKPANE_MIME_PRESENT)
  # The build folder holds them as the package does, for the programs and
  # tests run from it (below it, they look one folder up).
  file(COPY ${SEEKPANE_MIME_FILES} DESTINATION ${PROJECT_BINARY_DIR}/share/mime)
  install(FILES ${SEEKPANE_MIME_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/mime)
  install(FILES ${SEEKPANE_MIME_NOTICE} DESTINATION ${CMAKE_INSTALL_DATADIR}/mime
    RENAME COPYING.shared-mime-info)
else()
  message(WARNING "No shared MIME database in ${SEEKPANE_MIME_SOURCE} (apt-get install "
    "shared-mime-info): the package holds none, and MIME filters know only the built-in types")
endif()
