# Fails unless the binary BINARY takes the user-interface run-time from libuikit.so: the library
# is among its needed libraries and the run-time's calls (DisplayPanel, RunUserInterface) are
# undefined in it. A copy of the run-time linked into the front panel or the host would give
# the process two event loops, two sets of panel handles and two callback registries.
find_program(NM nm REQUIRED)
find_program(READELF readelf REQUIRED)
get_filename_component(file ${BINARY} NAME)
execute_process(COMMAND ${READELF} -d ${BINARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${BINARY}")
endif()
if(NOT dynamic MATCHES "NEEDED[^\n]*\\[libuikit\\.so\\]")
  message(FATAL_ERROR "${file} does not need libuikit.so")
endif()
execute_process(COMMAND ${NM} -C ${BINARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  execute_process(COMMAND ${NM} -C -D ${BINARY} OUTPUT_VARIABLE symbols)
endif()
foreach(call DisplayPanel RunUserInterface)
  if(symbols MATCHES "[0-9a-f]+ [TtWw] ${call}\\(")
    message(FATAL_ERROR "${file} holds its own copy of the run-time (${call} is defined in it)")
  endif()
endforeach()
