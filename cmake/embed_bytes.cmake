# cmake -DINPUTS=a.png;b.png -DOUTPUT=header -DNAME=kName -P embed_bytes.cmake
# Writes a header holding each file's bytes as one std::string_view in an array.
set(items "")
set(count 0)
foreach(input IN LISTS INPUTS)
  file(READ "${input}" hex HEX)
  string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
  file(SIZE "${input}" size)
  string(APPEND items "    std::string_view(\"${escaped}\", ${size}),\n")
  math(EXPR count "${count} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
  "#pragma once\n#include <array>\n#include <string_view>\nnamespace vorlin::desktop {\n"
  "inline constexpr std::array<std::string_view, ${count}> ${NAME} = {\n${items}};\n"
  "}  // namespace vorlin::desktop\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
