# The Debian package (`make package`): the program, its desktop entry and its icons in the
# hicolor theme. Its version is the one compiled into the program.
file(STRINGS "${CMAKE_SOURCE_DIR}/src/config/app_config.cpp" vorlin_version_line
     REGEX "kVersionText = \"[^\"]+\"")
string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" VORLIN_VERSION "${vorlin_version_line}")
if(NOT VORLIN_VERSION)
  message(FATAL_ERROR "no kVersionText in src/config/app_config.cpp")
endif()

set(VORLIN_ICON_NAME "com.velmora.vorlin")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/vorlin.desktop" DESTINATION share/applications)
foreach(size IN ITEMS 32 128 256)
  install(FILES "${CMAKE_SOURCE_DIR}/icons/${size}x${size}.png"
          DESTINATION "share/icons/hicolor/${size}x${size}/apps"
          RENAME "${VORLIN_ICON_NAME}.png")
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlin)
set(CPACK_PACKAGE_VERSION "${VORLIN_VERSION}")
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Velmora <support@velmora.dev>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "VORLIN desktop app — Projects + Docs")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Installing updates asks for administrator rights through pkexec.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pkexec")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Keeps the Markdown documentation of several projects at hand\n Browse, edit, search and export the Markdown documents of registered project\n folders, with their link graph, diagrams and code references.")
include(CPack)
