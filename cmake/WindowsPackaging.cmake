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
# The types' comments in words ("PDF document"), which the database keeps in
# a file of each type's own, gathered into one file of lines
# "type<TAB>language<TAB>comment" in the languages of the dialogue's
# translations and the plain one (empty language), for the marks' words.
function(seekpane_mime_comments destination)
  file(GLOB type_files ${SEEKPANE_MIME_SOURCE}/*/*.xml)
  list(FILTER type_files EXCLUDE REGEX "/packages/[^/]*$")
  set(lines "")
  foreach(type_file ${type_files})
    file(RELATIVE_PATH type ${SEEKPANE_MIME_SOURCE} ${type_file})
    string(REGEX REPLACE "\\.xml$" "" type "${type}")
    file(READ ${type_file} text)
    # A semicolon would split CMake's lists; it comes back at the end.
    string(REPLACE ";" "&#59;" text "${text}")
    string(REGEX MATCHALL "<comment( xml:lang=\"(de|fr|es)\")?>[^<]*</comment>" found "${text}")
    foreach(one ${found})
      set(language "")
      if(one MATCHES "xml:lang=\"([a-z]+)\"")
        set(language ${CMAKE_MATCH_1})
      endif()
      string(REGEX REPLACE "^<comment[^>]*>([^<]*)</comment>$" "\\1" comment "${one}")
      string(APPEND lines "${type}\t${language}\t${comment}\n")
    endforeach()
  endforeach()
  foreach(entity "&lt;|<" "&gt;|>" "&quot;|\"" "&apos;|'" "&#59;|;" "&amp;|&")
    string(FIND "${entity}" "|" bar)
    string(SUBSTRING "${entity}" 0 ${bar} name)
    math(EXPR after "${bar} + 1")
    string(SUBSTRING "${entity}" ${after} -1 character)
    string(REPLACE "${name}" "${character}" lines "${lines}")
  endforeach()
  file(WRITE ${destination} "${lines}")
endfunction()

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
  seekpane_mime_comments(${PROJECT_BINARY_DIR}/share/mime/comments)
  install(FILES ${SEEKPANE_MIME_FILES} ${PROJECT_BINARY_DIR}/share/mime/comments
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime)
  install(FILES ${SEEKPANE_MIME_NOTICE} DESTINATION ${CMAKE_INSTALL_DATADIR}/mime
    RENAME COPYING.shared-mime-info)
else()
  message(WARNING "No shared MIME database in ${SEEKPANE_MIME_SOURCE} (apt-get install "
    "shared-mime-info): the package holds none, and MIME filters know only the built-in types")
endif()
