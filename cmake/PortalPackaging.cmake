# Installs seekpane-portal under libexec/, with the .portal file the frontend
# finds it by and the D-Bus service file that starts it on demand. The service
# file names the program by its installed path, so it is written at install
# time, for the prefix of that install.

if(NOT TARGET seekpane-portal)
  return()
endif()

if(BUILD_SHARED_LIBS)
  set_target_properties(seekpane-portal PROPERTIES
    INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
endif()
install(TARGETS seekpane-portal RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR})
install(FILES ${PROJECT_SOURCE_DIR}/portal/seekpane.portal
  DESTINATION ${CMAKE_INSTALL_DATADIR}/xdg-desktop-portal/portals)

set(SEEKPANE_PORTAL_SERVICE org.freedesktop.impl.portal.desktop.seekpane.service)
install(CODE "
  set(SEEKPANE_PORTAL_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/seekpane-portal\")
  set(service_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/dbus-1/services\")
  message(STATUS \"Installing: \${service_dir}/${SEEKPANE_PORTAL_SERVICE}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/portal/${SEEKPANE_PORTAL_SERVICE}.in\"
    \"\${service_dir}/${SEEKPANE_PORTAL_SERVICE}\" @ONLY)
")
