# Text given to CMake, checked and escaped for each kind of file it is written
# into. Plain functions without side effects, so that the install script and
# the tests (cmake -P) use the same ones.

# mombaro_cxx_string(OUT TEXT): OUT becomes a C++ string literal that holds
# TEXT byte for byte. Every byte is written as a \xNN escape, so no quote,
# backslash, semicolon, $(...) or line break in TEXT can end the literal or
# reach a command line: a setting given to CMake is taken as text, nothing else.
function(mombaro_cxx_string out text)
  string(HEX "${text}" hex)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  set(${out} "\"${escaped}\"" PARENT_SCOPE)
endfunction()

# mombaro_check_url(VARIABLE KIND): stops the configuration unless the cache
# setting VARIABLE holds one address of KIND, written as a URL is written:
#   web      http:// or https://, a host name, then an optional path, query
#            and fragment
#   contact  mailto: and one e-mail address, then an optional query
# Only the characters RFC 3986 lets a URL hold are taken (letters, digits and
# - . _ ~ : / ? # @ ! $ & ' ( ) * + , ; = and %XX escapes): no space, no line
# break, no quote, angle bracket or backslash; anything else is written
# percent-encoded. What passes is one line that no file format reads as a
# separator, so each file still escapes only its own special characters.
function(mombaro_check_url variable kind)
  set(value "${${variable}}")
  if(kind STREQUAL "web")
    set(expected "an http:// or https:// address, such as https://example.org/game")
    set(shape "^https?://[A-Za-z0-9.-]+(:[0-9]+)?([/?#].*)?$")
  elseif(kind STREQUAL "contact")
    set(expected "a mailto: address of one e-mail address, such as mailto:someone@example.org")
    set(shape "^mailto:[A-Za-z0-9.!$&'*+=_~%-]+@[A-Za-z0-9.-]+(\\?.*)?$")
  else()
    message(FATAL_ERROR "mombaro_check_url: unknown kind '${kind}'")
  endif()
  # The escapes %XX taken out, a % left over is a broken one.
  string(REGEX REPLACE "%[0-9A-Fa-f][0-9A-Fa-f]" "" unescaped "${value}")
  if(NOT value MATCHES "^[A-Za-z0-9._~:/?#@!$&'()*+,;=%-]+$" OR unescaped MATCHES "%" OR NOT value MATCHES "${shape}")
    message(FATAL_ERROR
      "${variable} must be ${expected}, on one line, in the characters a URL allows "
      "(others percent-encoded); it is '${value}'.")
  endif()
endfunction()

# mombaro_xml_text(OUT TEXT): TEXT as XML character data or an attribute value.
function(mombaro_xml_text out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  string(REPLACE "'" "&apos;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# mombaro_roff_text(OUT TEXT): TEXT (an address or a path) as one
# word of a manual page, printed as it is: a backslash as itself, a hyphen as
# a hyphen (not a minus), never broken at a hyphenation point, and a leading
# dot or quote not taken for a request (the word starts with \%).
function(mombaro_roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "\\%${text}" PARENT_SCOPE)
endfunction()
