# Runs krtz_host offscreen on the simulated module: it shows the front panel, closes it after
# a while and exits. Checks the exit status, the printed close, that host and front panel share
# the run-time without a clash of callback names, the absence of warnings and the settings file
# the front panel wrote.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{KRTZ_DATA_HOME} ${SCRATCH})
execute_process(COMMAND ${HOST} --close-after 1500 --answer-popups
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 40)
message(STATUS "stdout:\n${out}\nstderr:\n${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "krtz_host ended with ${rc}")
endif()
if(NOT out MATCHES "(^|\n)close\n")
  message(FATAL_ERROR "krtz_host did not close the front panel")
endif()
# Host and front panel register their callbacks in the one run-time of the process: no name of
# one may be refused because the other took it.
if(err MATCHES "is registered already")
  message(FATAL_ERROR "a callback name of the front panel or the host was refused")
endif()
# The one popup allowed is the identification warning when the math library was not built.
get_filename_component(bin ${HOST} DIRECTORY)
if(EXISTS ${bin}/libvexnor_math.so)
  if(out MATCHES "popup: ")
    message(FATAL_ERROR "unexpected popup shown")
  endif()
else()
  string(REGEX REPLACE "popup: ВНИМАНИЕ![^\n]*\n[^\n]*не найден!\n" "" rest "${out}")
  if(rest MATCHES "popup: ")
    message(FATAL_ERROR "unexpected popup shown")
  endif()
endif()
if(NOT EXISTS ${SCRATCH}/Veltamer/KRTZ/krtz.ini)
  message(FATAL_ERROR "krtz.ini was not written")
endif()
file(READ ${SCRATCH}/Veltamer/KRTZ/krtz.ini ini)
if(NOT ini MATCHES "\"Russian\"")
  message(FATAL_ERROR "krtz.ini does not hold Russian: ${ini}")
endif()

# A mezzanine position that holds no module: krtz_init fails, the host says so and ends with 1.
execute_process(COMMAND ${HOST} --mezzanine 3 --close-after 1500 --answer-popups
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 40)
message(STATUS "stdout (no module):\n${out}\nstderr:\n${err}")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "krtz_host on an empty mezzanine position ended with ${rc}, expected 1")
endif()
# The message names the module, the failed call, the driver's reason and the status.
if(NOT out MATCHES "popup: Хост КРТЗ: Панель КРТЗ не открыла модуль на мезонине 3 \\(krtz_init\\): На указанной позиции носителя нет модуля\\.\nКод состояния -[0-9]+ \\(0x[0-9A-F]+\\)\\.")
  message(FATAL_ERROR "krtz_host did not report the failed krtz_init clearly")
endif()
if(out MATCHES "(^|\n)close\n")
  message(FATAL_ERROR "krtz_host closed a front panel that was never opened")
endif()
