# cmake -DINPUT=file -DOUTPUT=header -DNAME=kName -P embed_text.cmake
# Writes a header holding the file's text as one std::string_view constant.
file(READ "${INPUT}" content)
set(delimiter "vorlin_text")
string(FIND "${content}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} contains the raw string delimiter")
endif()
file(WRITE "${OUTPUT}.tmp"
  "#pragma once\n#include <string_view>\nnamespace vorlin::desktop {\n"
  "inline constexpr std::string_view ${NAME} = R\"${delimiter}(${content})${delimiter}\";\n"
  "}  // namespace vorlin::desktop\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
