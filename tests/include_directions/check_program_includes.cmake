# Reads the #include "..." lines of the two programs and of the platform libraries and fails
# when one of them reaches into a program's folder that is not its own:
#   - a file of krtz/ includes a header of wavsmith/ (e.g. "files/...", "composer/..."),
#   - a file of wavsmith/ includes a header of krtz/ (e.g. "krtz.h", "ui/krtz_uir.h"),
#   - a file of platform/ includes a header of either program.
# A quoted include names a header of the folder that can supply it: the including file's own
# folder first, then the program's folder and its sub-folders (the programs' include paths);
# an include that no folder of its own supplies but the other program's folder does is a
# reach across.
#   cmake -DROOT=<source tree> -P check_program_includes.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT (the source tree to check) is not set")
endif()

set(programs krtz wavsmith)

# Sub-folders of a folder, one level down.
function(subfolders base out)
  set(result "")
  if(IS_DIRECTORY ${base})
    file(GLOB entries LIST_DIRECTORIES true ${base}/*)
    foreach(e ${entries})
      if(IS_DIRECTORY ${e})
        list(APPEND result ${e})
      endif()
    endforeach()
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Whether the header `inc` is found in the folder `base` (the folder itself or one level below),
# or named with the folder's own name in front ("krtz/krtz.h").
function(found_in base inc out)
  get_filename_component(name ${base} NAME)
  set(found FALSE)
  if(EXISTS ${base}/${inc} AND NOT IS_DIRECTORY ${base}/${inc})
    set(found TRUE)
  elseif(inc MATCHES "^${name}/" AND EXISTS ${ROOT}/${inc})
    set(found TRUE)
  else()
    subfolders(${base} subs)
    foreach(s ${subs})
      if(EXISTS ${s}/${inc} AND NOT IS_DIRECTORY ${s}/${inc})
        set(found TRUE)
        break()
      endif()
    endforeach()
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(faults "")
set(checked 0)
foreach(area krtz wavsmith platform)
  if(area STREQUAL "platform")
    set(others ${programs})
  else()
    set(others ${programs})
    list(REMOVE_ITEM others ${area})
  endif()
  file(GLOB_RECURSE sources ${ROOT}/${area}/*.h ${ROOT}/${area}/*.hpp ${ROOT}/${area}/*.cpp ${ROOT}/${area}/*.cc)
  foreach(src ${sources})
    math(EXPR checked "${checked} + 1")
    get_filename_component(dir ${src} DIRECTORY)
    file(STRINGS ${src} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
      # The including file's own folder, then its own area.
      if(EXISTS ${dir}/${inc} AND NOT IS_DIRECTORY ${dir}/${inc})
        continue()
      endif()
      found_in(${ROOT}/${area} ${inc} own)
      if(own)
        continue()
      endif()
      foreach(other ${others})
        found_in(${ROOT}/${other} ${inc} across)
        if(across)
          file(RELATIVE_PATH rel ${ROOT} ${src})
          list(APPEND faults "${rel} includes \"${inc}\" from ${other}/")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no source files found under ${ROOT}/krtz, ${ROOT}/wavsmith or ${ROOT}/platform")
endif()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes across the programs' folders:\n  ${text}")
endif()
message(STATUS "${checked} files checked: no include crosses between krtz/, wavsmith/ and platform/")
