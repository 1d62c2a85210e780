include(GoogleTest)

# suite_whole_run(NAME LABEL)
#   Each test of a GoogleTest program runs in a process of its own; the program also runs whole,
#   every test in one process, as NAME.whole. A test that leans on what an earlier one left in
#   the program's state fails there, whatever order ctest picks.
function(suite_whole_run name label)
  add_test(NAME ${name}.whole COMMAND ${name})
  set_tests_properties(${name}.whole PROPERTIES LABELS ${label} TIMEOUT 600
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# suite_plain_test(NAME SOURCES ... LIBS ...)
#   A GoogleTest program of Qt-free logic: labelled "plain", run by the sanitizer build.
function(suite_plain_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS plain)
  suite_whole_run(${name} plain)
endfunction()

# suite_gui_test(NAME SOURCES ... LIBS ...)
#   A GoogleTest program that needs Qt; its main (uikit_test_main) selects the
#   offscreen platform when no display is given. Labelled "gui".
function(suite_gui_test name)
  if(PLAIN_ONLY)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} uikit_test_main GTest::gtest)
  target_compile_definitions(${name} PRIVATE SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS gui ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  suite_whole_run(${name} gui)
endfunction()

# suite_bench(NAME SOURCES ... LIBS ...)
#   A Google Benchmark program; registered as a short smoke test labelled "bench".
function(suite_bench name)
  if(NOT BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME ${name}.smoke COMMAND ${name} --benchmark_min_time=0.01)
  # A benchmark whose own result check fails stops with SkipWithError, and the program still
  # exits 0: the smoke run fails on the error line the console reporter prints for it. The
  # checks compare a subject with its floor, so a smoke run has the machine to itself: tests
  # started beside it would slow the two unevenly (the formula and load benchmarks use several
  # cores).
  set_tests_properties(${name}.smoke PROPERTIES LABELS bench ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    FAIL_REGULAR_EXPRESSION "ERROR OCCURRED" RUN_SERIAL TRUE)
endfunction()

# suite_locale_runs(NAME)
#   Runs the GUI test program NAME once more under each system locale the programs must work
#   in (ru_RU.UTF-8, C.UTF-8): numbers are written and read the same under every one. The
#   Russian locale is generated into the build folder first (Debian "locales" holds its data);
#   the test main takes the locale from its --suite-locale argument.
function(suite_locale_runs name)
  if(PLAIN_ONLY OR NOT TARGET ${name})
    return()
  endif()
  if(NOT TEST locale_ru_RU_setup)
    set(dir ${CMAKE_BINARY_DIR}/locale)
    # Every test folder that runs under the locales has this setup, and ctest may start several
    # at once: each generates into a folder of its own and renames it into place, so a test never
    # sees a half-written locale; a rename that finds the locale already there is dropped.
    add_test(NAME locale_ru_RU_setup
      COMMAND sh -c "d='${dir}'; test -f \"$d/ru_RU.UTF-8/LC_NUMERIC\" && exit 0; mkdir -p \"$d\" && t=$(mktemp -d \"$d/.gen.XXXXXX\") || exit 1; localedef -i ru_RU -f UTF-8 \"$t/ru_RU.UTF-8\"; mv -T \"$t/ru_RU.UTF-8\" \"$d/ru_RU.UTF-8\" 2>/dev/null; rm -rf \"$t\"; test -f \"$d/ru_RU.UTF-8/LC_NUMERIC\"")
    set_tests_properties(locale_ru_RU_setup PROPERTIES FIXTURES_SETUP ru_locale LABELS gui TIMEOUT 300)
  endif()
  foreach(locale ru_RU.UTF-8 C.UTF-8)
    string(MAKE_C_IDENTIFIER ${locale} id)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      TEST_PREFIX "${locale}."
      TEST_LIST ${name}_${id}_TESTS
      EXTRA_ARGS --suite-locale=${locale}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES LABELS gui FIXTURES_REQUIRED ru_locale ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()

# suite_stand_in(TARGET SYMBOL ...)
#   A test's stand-in for a part it does not exercise: the calls other object files make of each
#   SYMBOL (a mangled function name) go to the test's own function __wrap_<SYMBOL> (declared
#   extern "C"), while the part itself stays linked. Programs link every callback library whole,
#   so a test cannot replace a function by defining it a second time.
function(suite_stand_in target)
  if(TARGET ${target})
    foreach(symbol ${ARGN})
      target_link_options(${target} PRIVATE "LINKER:--wrap=${symbol}")
    endforeach()
  endif()
endfunction()
