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
