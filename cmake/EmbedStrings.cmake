# cmake -DIN=file.strings -DOUT=out.cpp -DMODULE=Name -P EmbedStrings.cmake
file(READ ${IN} text)
string(FIND "${text}" ")OXASTR\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the embedding delimiter")
endif()
file(WRITE ${OUT} "// Generated from ${IN}; edit that file.
#include \"OxaRmStrings.h\"

namespace {

const char kStrings[] = R\"OXASTR(${text})OXASTR\";

struct Registrar {
    Registrar() { OxaRm::registerModule(L\"${MODULE}\", kStrings); }
    ~Registrar() { OxaRm::unregisterModule(L\"${MODULE}\"); }
} registrar;

} // namespace
")
