# Writes one carried text: the UTF-8 source with CR LF line ends, in the encoding the installer
# carries it in, optionally behind a byte-order mark.
#   cmake -DICONV=<iconv> -DSOURCE=<utf-8 file> -DTARGET=<file> -DENCODING=<iconv name> [-DBOM=ON] -P carry_text.cmake
# A character the encoding cannot hold fails the step: a question mark in a license or a button
# would go unnoticed until a user saw it.
foreach(arg ICONV SOURCE TARGET ENCODING)
  if(NOT DEFINED ${arg})
    message(FATAL_ERROR "carry_text.cmake: ${arg} is not set")
  endif()
endforeach()

file(READ "${SOURCE}" text)
string(ASCII 239 187 191 utf8_bom)
string(FIND "${text}" "${utf8_bom}" bom_at)
if(bom_at EQUAL 0)
  string(SUBSTRING "${text}" 3 -1 text)
endif()

# Whatever the checkout did to the line ends, the carried file has CR LF.
string(REPLACE "\r\n" "\n" text "${text}")
string(FIND "${text}" "\r" lone_cr)
if(NOT lone_cr EQUAL -1)
  message(FATAL_ERROR "${SOURCE}: a CR without LF at byte ${lone_cr}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
# The UTF-8 mark becomes FF FE in UTF-16LE.
if(BOM)
  set(text "${utf8_bom}${text}")
endif()

set(staged "${TARGET}.utf8")
set(converted "${TARGET}.part")
file(WRITE "${staged}" "${text}")
execute_process(
  COMMAND "${ICONV}" -f UTF-8 -t "${ENCODING}" "${staged}"
  OUTPUT_FILE "${converted}"
  ERROR_VARIABLE problem
  RESULT_VARIABLE failed)
file(REMOVE "${staged}")
if(failed)
  file(REMOVE "${converted}")
  string(STRIP "${problem}" problem)
  message(FATAL_ERROR "${SOURCE}: cannot be written in ${ENCODING}: ${problem}")
endif()
# Only a complete file takes the target's name, so a failed step never leaves half a text behind.
file(RENAME "${converted}" "${TARGET}")
