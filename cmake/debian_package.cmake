# The Debian package (`make package`): the program, its desktop entry, AppStream metainfo, man
# page, icons in the hicolor theme, copyright and changelog. Its version is the one compiled into
# the program.
file(STRINGS "${CMAKE_SOURCE_DIR}/src/config/app_config.cpp" vorlin_version_line
     REGEX "kVersionText = \"[^\"]+\"")
string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" VORLIN_VERSION "${vorlin_version_line}")
if(NOT VORLIN_VERSION)
  message(FATAL_ERROR "no kVersionText in src/config/app_config.cpp")
endif()
set(VORLIN_MAINTAINER "Velmora <support@velmora.dev>")

set(VORLIN_ICON_NAME "com.velmora.vorlin")
set(VORLIN_PACKAGING_OUT "${CMAKE_BINARY_DIR}/packaging")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/vorlin.desktop" DESTINATION share/applications)
foreach(size IN ITEMS 32 48 128 256)
  install(FILES "${CMAKE_SOURCE_DIR}/icons/${size}x${size}.png"
          DESTINATION "share/icons/hicolor/${size}x${size}/apps"
          RENAME "${VORLIN_ICON_NAME}.png")
endforeach()
install(FILES "${CMAKE_SOURCE_DIR}/icons/scalable.svg" DESTINATION share/icons/hicolor/scalable/apps
        RENAME "${VORLIN_ICON_NAME}.svg")

# The metainfo's release is the version's, dated by the last commit (the build's day without one).
execute_process(COMMAND git log -1 --format=%cs WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
                OUTPUT_VARIABLE VORLIN_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET RESULT_VARIABLE git_failed)
if(git_failed OR NOT VORLIN_RELEASE_DATE)
  string(TIMESTAMP VORLIN_RELEASE_DATE "%Y-%m-%d" UTC)
endif()
set(VERSION "${VORLIN_VERSION}")
set(DATE "${VORLIN_RELEASE_DATE}")
configure_file("${CMAKE_SOURCE_DIR}/packaging/com.velmora.vorlin.metainfo.xml"
               "${VORLIN_PACKAGING_OUT}/com.velmora.vorlin.metainfo.xml" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/packaging/vorlin.1" "${VORLIN_PACKAGING_OUT}/vorlin.1" @ONLY)
install(FILES "${VORLIN_PACKAGING_OUT}/com.velmora.vorlin.metainfo.xml" DESTINATION share/metainfo)

# The changelog is written from the history when the package is made; both go in compressed.
install(CODE "
  execute_process(COMMAND \"${CMAKE_SOURCE_DIR}/scripts/make-changelog\" \"${VORLIN_VERSION}\"
                          \"${VORLIN_MAINTAINER}\" \"${VORLIN_PACKAGING_OUT}/changelog\"
                  COMMAND_ERROR_IS_FATAL ANY)
  foreach(file changelog vorlin.1)
    execute_process(COMMAND gzip -9nf -k \"${VORLIN_PACKAGING_OUT}/\${file}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
")
install(FILES "${VORLIN_PACKAGING_OUT}/vorlin.1.gz" DESTINATION share/man/man1)
install(FILES "${VORLIN_PACKAGING_OUT}/changelog.gz" "${CMAKE_SOURCE_DIR}/packaging/copyright"
        DESTINATION share/doc/vorlin)
# Stripped as dh_strip does: without the compiler's notes.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/vorlin\" COMMAND_ERROR_IS_FATAL ANY)
  endif()
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlin)
set(CPACK_PACKAGE_VERSION "${VORLIN_VERSION}")
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "${VORLIN_MAINTAINER}")
# Debian's summary: no package name at its start and no full stop at its end.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Markdown documentation of several projects: read, edit, search")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Installing updates asks for administrator rights through pkexec.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pkexec")
# CPack puts one space before each line: none of its own, or a line is shown verbatim.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vorlin keeps the Markdown documentation of several projects at hand.\nBrowse, edit, search and export the Markdown documents of registered project\nfolders, with their link graph, diagrams and code references.")
include(CPack)
