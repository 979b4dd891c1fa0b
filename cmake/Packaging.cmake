# Installs the library, its public headers, a CMake package, a pkg-config
# file and the picker, and describes a Debian package of all of it for CPack.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set_target_properties(seekpane PROPERTIES
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR})

# A project that adds Seekpane with add_subdirectory installs its own things.
option(SEEKPANE_INSTALL "Install the library, its header and package files" ${PROJECT_IS_TOP_LEVEL})
if(NOT SEEKPANE_INSTALL)
  return()
endif()

set(SEEKPANE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Seekpane)

install(TARGETS seekpane EXPORT SeekpaneTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# Only the programming interface: platform/ and the dialogue's inner headers
# stay private.
install(FILES ${PROJECT_SOURCE_DIR}/seekpane/seekpane.h ${PROJECT_SOURCE_DIR}/seekpane/dialogue.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/seekpane)

if(TARGET seekpane-pick)
  # Beside a shared library installed under any prefix, the picker finds it.
  if(BUILD_SHARED_LIBS)
    set_target_properties(seekpane-pick PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  endif()
  install(TARGETS seekpane-pick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/PortalPackaging.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/LicencePackaging.cmake)
install(FILES ${SEEKPANE_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/seekpane/translations)

install(EXPORT SeekpaneTargets NAMESPACE Seekpane:: DESTINATION ${SEEKPANE_CMAKE_DIR})
if(SEEKPANE_GLIB_FOUND)
  set(SEEKPANE_NEEDS_GLIB ON)
  set(SEEKPANE_PC_GLIB " glib-2.0")
else()
  set(SEEKPANE_NEEDS_GLIB OFF)
  set(SEEKPANE_PC_GLIB "")
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/SeekpaneConfig.cmake.in
  ${PROJECT_BINARY_DIR}/SeekpaneConfig.cmake
  INSTALL_DESTINATION ${SEEKPANE_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/SeekpaneConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/SeekpaneConfig.cmake
  ${PROJECT_BINARY_DIR}/SeekpaneConfigVersion.cmake
  DESTINATION ${SEEKPANE_CMAKE_DIR})

# The .pc file finds its prefix from where it lies, so it holds for any
# install prefix (cmake --install --prefix, the Debian package's /usr).
file(RELATIVE_PATH SEEKPANE_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
  ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" SEEKPANE_PC_TO_PREFIX "${SEEKPANE_PC_TO_PREFIX}")
# A static library leaves its own dependencies to the program's link.
set(SEEKPANE_PC_REQUIRES Qt6Widgets)
if(NOT WIN32)
  string(APPEND SEEKPANE_PC_REQUIRES " icu-i18n")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/seekpane.pc.in ${PROJECT_BINARY_DIR}/seekpane.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/seekpane.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

set(CPACK_PACKAGE_NAME seekpane)
set(CPACK_PACKAGE_VENDOR "Seekpane")
set(CPACK_PACKAGE_CONTACT "Seekpane developers <seekpane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "File-chooser dialogue for C++ programs on Qt 6 Widgets, with a content filter")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
# The runtime libraries of the shared library and the picker come from their
# ELF files; a program built against the package needs Qt's development files
# (find_package(Qt6), Qt6Widgets.pc), whether the library is static or shared.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# MIME filters read the desktop's shared MIME database.
# Names are collated by ICU.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-base-dev, libicu-dev, shared-mime-info")
# The recent files: a program built against the library links GLib.
if(SEEKPANE_GLIB_FOUND)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libglib2.0-dev")
endif()
# The icons of files, folders and places, where the desktop names no theme;
# SVG's and the other image formats' readers for the preview's pictures; Qt's
# Wayland platform, on which the portal's dialogue takes a wayland: parent.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "adwaita-icon-theme, libqt6svg6, qt6-image-formats-plugins, qt6-wayland")
include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackaging.cmake)
include(CPack)
