# The embedded web file tables: a generator tool compresses a folder of built web files into a
# C++ source, compiled into a small library that defines vorlin::assets::embedded_table().
#   vorlin_embedded       from VORLIN_CLIENT_DIST, linked by the program
#   vorlin_test_embedded  from tests/data/web, linked by the tests

add_executable(vorlin_embed_assets ${VORLIN_TOOL_SOURCES})
target_link_libraries(vorlin_embed_assets PRIVATE PkgConfig::BROTLI PkgConfig::SODIUM
  Threads::Threads)

function(vorlin_add_embedded_table target folder)
  # The glob is checked again at every build. The list's hash goes to a file that is touched
  # only when it differs, so a removed file regenerates the table as well.
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS LIST_DIRECTORIES false "${folder}/*")
  set(output "${CMAKE_BINARY_DIR}/generated/${target}.cpp")
  set(input_list "${CMAKE_BINARY_DIR}/generated/${target}.inputs")
  string(SHA256 inputs_hash "${inputs}")
  file(CONFIGURE OUTPUT "${input_list}" CONTENT "${inputs_hash}\n")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/generated"
    COMMAND vorlin_embed_assets "${folder}" "${output}"
    DEPENDS vorlin_embed_assets "${input_list}" ${inputs}
    COMMENT "Embedding the web files of ${folder}"
    VERBATIM)
  # Only built when something links it: the program needs the client build, the tests do not.
  add_library(${target} STATIC EXCLUDE_FROM_ALL "${output}")
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/src")
  # The data are long string literals, which is what compiles fastest.
  target_compile_options(${target} PRIVATE -Wno-overlength-strings)
endfunction()

vorlin_add_embedded_table(vorlin_embedded "${VORLIN_CLIENT_DIST}")
vorlin_add_embedded_table(vorlin_test_embedded "${CMAKE_SOURCE_DIR}/tests/data/web")
