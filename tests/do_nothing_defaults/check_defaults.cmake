# Reads the do-nothing defaults a shipped program still holds (the functions in its section
# "do_nothing_defaults") and fails unless they are exactly the names the README lists for it
# under "What the system does not do", in the line "- `<LABEL>`: `Name`, `Name`, ...".
#   BINARY  the program or library     LABEL   its name in the README     README  the README
find_program(OBJDUMP objdump REQUIRED)
execute_process(COMMAND ${OBJDUMP} -t -C ${BINARY} OUTPUT_VARIABLE table RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${BINARY}")
endif()
string(REGEX MATCHALL "[^\n]*do_nothing_defaults[^\n]*" lines "${table}")
set(linked)
foreach(line ${lines})
  # "... F do_nothing_defaults  <size>  ns::Name(args)": the name without namespace or arguments.
  if(line MATCHES "([A-Za-z_][A-Za-z0-9_]*)\\(")
    list(APPEND linked ${CMAKE_MATCH_1})
  endif()
endforeach()
list(REMOVE_DUPLICATES linked)
list(SORT linked)

file(READ ${README} readme)
string(FIND "${readme}" "## What the system does not do" start)
if(start LESS 0)
  message(FATAL_ERROR "README.md has no section \"What the system does not do\"")
endif()
string(SUBSTRING "${readme}" ${start} -1 section)
# The program's line and its continuation lines (indented, starting with a name).
string(REPLACE "." "\\." label "${LABEL}")
string(REGEX MATCH "\n *- `${label}`:[^\n]*(\n    +`[^\n]*)*" block "${section}")
if(block STREQUAL "")
  message(FATAL_ERROR "README.md lists no do-nothing defaults for `${LABEL}`")
endif()
string(REGEX REPLACE "^\n *- `${label}`:" "" block "${block}")
string(REGEX MATCHALL "`[A-Za-z_][A-Za-z0-9_]*`" listed "${block}")
string(REPLACE "`" "" listed "${listed}")
list(REMOVE_DUPLICATES listed)
list(SORT listed)

if(NOT "${linked}" STREQUAL "${listed}")
  set(built ${listed})
  list(REMOVE_ITEM built ${linked})
  set(missing ${linked})
  list(REMOVE_ITEM missing ${listed})
  message(FATAL_ERROR "${LABEL}: the README's list of do-nothing defaults differs from the program.\n"
                      "  built now (remove from the README): ${built}\n"
                      "  still a default (add to the README): ${missing}")
endif()
list(LENGTH linked n)
message(STATUS "${LABEL}: ${n} do-nothing defaults, as the README lists them")
