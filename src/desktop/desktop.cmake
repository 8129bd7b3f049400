# The desktop program's own build steps: the host bridge script becomes a header.
set(VORLIN_DESKTOP_GENERATED "${CMAKE_BINARY_DIR}/generated")
set(VORLIN_BRIDGE_HEADER "${VORLIN_DESKTOP_GENERATED}/desktop/host_bridge_script.h")
add_custom_command(
  OUTPUT "${VORLIN_BRIDGE_HEADER}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${VORLIN_DESKTOP_GENERATED}/desktop"
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_SOURCE_DIR}/src/desktop/host_bridge.js
          -DOUTPUT=${VORLIN_BRIDGE_HEADER} -DNAME=kHostBridgeScript
          -P ${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake
  DEPENDS "${CMAKE_SOURCE_DIR}/src/desktop/host_bridge.js" "${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake"
  COMMENT "Embedding the host bridge script"
  VERBATIM)
target_sources(vorlin PRIVATE "${VORLIN_BRIDGE_HEADER}")
target_include_directories(vorlin PRIVATE "${VORLIN_DESKTOP_GENERATED}")

# The window's own icon, for runs where the icon theme does not have it (the build tree).
set(VORLIN_WINDOW_ICONS "${CMAKE_SOURCE_DIR}/icons/48x48.png" "${CMAKE_SOURCE_DIR}/icons/128x128.png")
set(VORLIN_WINDOW_ICON_HEADER "${VORLIN_DESKTOP_GENERATED}/desktop/window_icon_png.h")
add_custom_command(
  OUTPUT "${VORLIN_WINDOW_ICON_HEADER}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${VORLIN_DESKTOP_GENERATED}/desktop"
  COMMAND ${CMAKE_COMMAND} "-DINPUTS=${VORLIN_WINDOW_ICONS}" -DOUTPUT=${VORLIN_WINDOW_ICON_HEADER}
          -DNAME=kWindowIconPngs -P ${CMAKE_SOURCE_DIR}/cmake/embed_bytes.cmake
  DEPENDS ${VORLIN_WINDOW_ICONS} "${CMAKE_SOURCE_DIR}/cmake/embed_bytes.cmake"
  COMMENT "Embedding the window icon"
  VERBATIM)
target_sources(vorlin PRIVATE "${VORLIN_WINDOW_ICON_HEADER}")
