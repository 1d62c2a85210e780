# Reads every #include "folder/..." line of the editor's sources and fails on one that points
# up: a file may include its own folder and the folders below it, never one above.
#   cmake -DEDITOR=<source>/wavsmith -P check_editor_includes.cmake

# The editor's folders, bottom first: ui the resource (control ids, pictures); state the signal,
# its limits, the segment and the composer's counters, the panel handles and the callback list;
# formula, composer and files the tools; shell the menus, panels, view and toolbars; app the
# program.
set(layers ui state formula composer files shell app)

# Includes against the direction that are still in the code, each "file -> include" under a
# comment giving its reason. There are none: an include against the direction fails unless it is
# listed here, and a listed one that goes must leave the list too, so the list stays true.
set(known_upward)

if(NOT EDITOR OR NOT IS_DIRECTORY "${EDITOR}")
  message(FATAL_ERROR "EDITOR must name the editor's source folder (got '${EDITOR}')")
endif()

file(GLOB_RECURSE sources RELATIVE "${EDITOR}" "${EDITOR}/*.h" "${EDITOR}/*.cpp" "${EDITOR}/*.cc")
list(SORT sources)
set(upward)
set(unknown_folders)
foreach(src IN LISTS sources)
  string(REGEX MATCH "^[^/]+" from "${src}")
  list(FIND layers "${from}" from_rank)
  if(from_rank EQUAL -1)
    list(APPEND unknown_folders "${from}")
    continue()
  endif()
  file(STRINGS "${EDITOR}/${src}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" inc "${line}")
    if(NOT inc MATCHES "/")
      continue()  # a file of the same folder
    endif()
    string(REGEX MATCH "^[^/]+" to "${inc}")
    list(FIND layers "${to}" to_rank)
    if(to_rank EQUAL -1)
      continue()  # platform: uikit, sys, analysis
    endif()
    if(to_rank GREATER from_rank)
      list(APPEND upward "${src} -> ${inc}")
    endif()
  endforeach()
endforeach()

set(failures)
if(unknown_folders)
  list(REMOVE_DUPLICATES unknown_folders)
  list(JOIN unknown_folders ", " names)
  list(APPEND failures "folder without a layer (add it to the list of layers): ${names}")
endif()
foreach(entry IN LISTS upward)
  list(FIND known_upward "${entry}" at)
  if(at EQUAL -1)
    list(APPEND failures "include against the direction: ${entry}")
  endif()
endforeach()
foreach(entry IN LISTS known_upward)
  list(FIND upward "${entry}" at)
  if(at EQUAL -1)
    list(APPEND failures "no longer in the code, remove it from known_upward: ${entry}")
  endif()
endforeach()

list(LENGTH upward count)
list(LENGTH known_upward known)
if(failures)
  list(JOIN failures "\n  " text)
  list(JOIN layers " < " order)
  message(FATAL_ERROR "editor include directions (${order}):\n  ${text}")
endif()
message(STATUS "editor include directions hold; ${known} known includes against them remain")
