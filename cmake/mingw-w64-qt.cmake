# Cross build for 64-bit Windows against the static Qt that
# scripts/qt-windows.sh builds; its moc, rcc and uic are Debian's own.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-qt.cmake \
#         -DSEEKPANE_QT_PREFIX="$(bash scripts/qt-windows.sh)" ...
# The prefix may come from the environment variable of the same name instead.
# It is kept in the cache for later runs, and in the environment for CMake's
# test projects, which see no cache.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

if(NOT SEEKPANE_QT_PREFIX)
  set(SEEKPANE_QT_PREFIX "$ENV{SEEKPANE_QT_PREFIX}")
endif()
set(SEEKPANE_QT_PREFIX "${SEEKPANE_QT_PREFIX}" CACHE PATH "Qt for Windows to build against")
set(ENV{SEEKPANE_QT_PREFIX} "${SEEKPANE_QT_PREFIX}")
if(NOT EXISTS "${SEEKPANE_QT_PREFIX}/lib/cmake/Qt6/Qt6Config.cmake")
  message(FATAL_ERROR "SEEKPANE_QT_PREFIX (\"${SEEKPANE_QT_PREFIX}\") holds no Qt for "
                      "Windows; scripts/qt-windows.sh builds one and prints its prefix")
endif()

list(PREPEND CMAKE_FIND_ROOT_PATH "${SEEKPANE_QT_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${SEEKPANE_QT_PREFIX}")
set(QT_HOST_PATH /usr CACHE PATH "Qt of the build machine, for its tools")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH
    "CMake packages of the build machine's Qt")
