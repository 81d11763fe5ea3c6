# mombaro_cxx_string(OUT TEXT): OUT becomes a C++ string literal that holds
# TEXT byte for byte. Every byte is written as a \xNN escape, so no quote,
# backslash, semicolon, $(...) or line break in TEXT can end the literal or
# reach a command line: a setting given to CMake is taken as text, nothing else.
function(mombaro_cxx_string out text)
  string(HEX "${text}" hex)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  set(${out} "\"${escaped}\"" PARENT_SCOPE)
endfunction()
