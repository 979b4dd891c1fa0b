# Where the library's sources lie. platform/ has one folder per concern; each
# concern's host files sit in a folder named for the host beneath it, and a
# build takes its host's. The core is the dialogue and every part of platform/
# that needs no Qt; the Windows tests build it from the same folders.

if(WIN32)
  set(SEEKPANE_HOST win32)
else()
  set(SEEKPANE_HOST posix)
endif()
set(SEEKPANE_CORE_FOLDERS seekpane platform/text platform/files platform/files/${SEEKPANE_HOST} platform/mime
  platform/mime/${SEEKPANE_HOST}
  platform/process/${SEEKPANE_HOST} platform/form)
# The recent files through GLib where the build found it (see SEEKPANE_GLIB),
# else a list that keeps nothing.
if(SEEKPANE_GLIB_FOUND)
  list(APPEND SEEKPANE_CORE_FOLDERS platform/recent/glib)
else()
  list(APPEND SEEKPANE_CORE_FOLDERS platform/recent/none)
endif()
set(SEEKPANE_QT_FOLDERS platform/form/qt platform/form/qt/${SEEKPANE_HOST} platform/text/qt
  platform/text/qt/${SEEKPANE_HOST})

get_filename_component(SEEKPANE_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
function(seekpane_sources_of variable)
  set(found)
  foreach(folder ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${SEEKPANE_SOURCE_ROOT}/${folder}/*.cpp)
    list(APPEND found ${sources})
  endforeach()
  set(${variable} ${found} PARENT_SCOPE)
endfunction()
