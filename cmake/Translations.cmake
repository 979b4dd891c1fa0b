# The dialogue's translations: translations/seekpane_LANGUAGE.ts, built to .qm
# with Qt's lrelease (Debian's qt6-l10n-tools) and compiled into the library,
# which loads the one for the program's locale. The .qm files are installed
# too, for a program that installs its translators itself. The target
# translations-update reads the sources again with lupdate into the .ts files.

set(SEEKPANE_LANGUAGES de fr es)
set(SEEKPANE_QT_TOOLS_HINTS /usr/lib/qt6/bin /usr/lib/qt6/libexec)
find_program(SEEKPANE_LRELEASE NAMES lrelease lrelease-qt6 HINTS ${SEEKPANE_QT_TOOLS_HINTS}
  NO_CMAKE_FIND_ROOT_PATH)
find_program(SEEKPANE_LUPDATE NAMES lupdate lupdate-qt6 HINTS ${SEEKPANE_QT_TOOLS_HINTS}
  NO_CMAKE_FIND_ROOT_PATH)
if(NOT SEEKPANE_LRELEASE)
  message(FATAL_ERROR "Qt's lrelease is missing: install qt6-l10n-tools")
endif()

set(SEEKPANE_QM_DIR ${PROJECT_BINARY_DIR}/translations)
set(SEEKPANE_QM_FILES)
set(SEEKPANE_TS_FILES)
foreach(language ${SEEKPANE_LANGUAGES})
  set(ts ${PROJECT_SOURCE_DIR}/translations/seekpane_${language}.ts)
  set(qm ${SEEKPANE_QM_DIR}/seekpane_${language}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SEEKPANE_QM_DIR}
    COMMAND ${SEEKPANE_LRELEASE} -silent ${ts} -qm ${qm}
    DEPENDS ${ts} VERBATIM)
  list(APPEND SEEKPANE_QM_FILES ${qm})
  list(APPEND SEEKPANE_TS_FILES ${ts})
endforeach()

set(SEEKPANE_EMBEDDED_TRANSLATIONS ${PROJECT_BINARY_DIR}/embedded_translations.cpp)
add_custom_command(OUTPUT ${SEEKPANE_EMBEDDED_TRANSLATIONS}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${SEEKPANE_EMBEDDED_TRANSLATIONS}
    -DQM_DIR=${SEEKPANE_QM_DIR} "-DLANGUAGES=${SEEKPANE_LANGUAGES}"
    -P ${CMAKE_CURRENT_LIST_DIR}/EmbedTranslations.cmake
  DEPENDS ${SEEKPANE_QM_FILES} ${CMAKE_CURRENT_LIST_DIR}/EmbedTranslations.cmake VERBATIM)
target_sources(seekpane PRIVATE ${SEEKPANE_EMBEDDED_TRANSLATIONS})

# The dialogue's texts are those of DesignText and FormText, with the form's
# name as the context, and the runtime's own of QCoreApplication::translate.
if(SEEKPANE_LUPDATE)
  add_custom_target(translations-update
    COMMAND ${SEEKPANE_LUPDATE} -silent -locations none -no-obsolete
      -tr-function-alias QT_TRANSLATE_NOOP+=DesignText,translate+=FormText
      ${PROJECT_SOURCE_DIR}/seekpane ${PROJECT_SOURCE_DIR}/platform/form/qt
      ${PROJECT_SOURCE_DIR}/platform/text/qt
      ${PROJECT_SOURCE_DIR}/portal
      -ts ${SEEKPANE_TS_FILES}
    VERBATIM)
endif()
