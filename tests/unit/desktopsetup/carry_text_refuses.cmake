# Runs the text step on a Hebrew line for Windows-1251 and on a Russian line for Windows-1252: both
# must fail, name the encoding, and leave no target. The same Russian line in Windows-1251 works.
foreach(arg ICONV CARRY WORK)
  if(NOT DEFINED ${arg})
    message(FATAL_ERROR "${arg} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/hebrew.txt" "InstallBtn התקנה\n")
file(WRITE "${WORK}/russian.txt" "InstallBtn Установить\n")

function(carry source encoding expect_success)
  set(target "${WORK}/${source}.${encoding}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DICONV=${ICONV} -DSOURCE=${WORK}/${source} -DTARGET=${target}
            -DENCODING=${encoding} -P "${CARRY}"
    RESULT_VARIABLE failed
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(expect_success)
    if(failed OR NOT EXISTS "${target}")
      message(FATAL_ERROR "${source} in ${encoding} should have been written: ${err}")
    endif()
    file(SIZE "${target}" size)
    if(NOT size EQUAL 23)  # 21 characters of one byte each, then CR LF
      message(FATAL_ERROR "${source} in ${encoding}: ${size} bytes")
    endif()
  else()
    if(NOT failed)
      message(FATAL_ERROR "${source} in ${encoding} was accepted")
    endif()
    # CMake wraps the message; any run of white space may stand between its words.
    if(NOT err MATCHES "cannot[ \t\r\n]+be[ \t\r\n]+written[ \t\r\n]+in[ \t\r\n]+${encoding}")
      message(FATAL_ERROR "${source} in ${encoding} failed for another reason: ${err}")
    endif()
    file(GLOB left "${WORK}/${source}.${encoding}*")
    if(left)
      message(FATAL_ERROR "${source} in ${encoding} left ${left} behind")
    endif()
  endif()
endfunction()

carry(hebrew.txt CP1251 FALSE)
carry(russian.txt CP1252 FALSE)
carry(russian.txt CP1251 TRUE)
message(STATUS "unrepresentable characters refused")
