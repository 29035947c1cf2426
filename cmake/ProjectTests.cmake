# Registers the tests of this project, so that every test runs the same way:
# offscreen, with SDL's dummy audio driver, whatever the calling shell exports.
include(GoogleTest)

# Set on every test, not taken from the shell: ctest run by hand must behave
# as ./test does, and a test must not pass only because its caller happened
# to export these variables.
set(PROJECT_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy")

# add_project_test(<name>
#     SOURCES <file>... [LIBS <target>...] [DEFINITIONS <def>...] [INCLUDES <dir>...]
#     [GTEST] [PREFIX <prefix>] [TEST_NAME <name>] [ARGS <arg>...]
#     [PROPERTIES <property> <value>...])
# add_project_test(<name> COMMAND <command> <arg>... [PROPERTIES <property> <value>...])
#
# The first form builds the test program <name> from SOURCES, linked to LIBS.
# A GoogleTest program (GTEST) becomes one test per TEST, TEST_F or TEST_P of
# its sources, named <prefix><Suite>.<Test>: they are read from the sources
# when CMake runs, since gtest_discover_tests of CMake 3.25 would pass on only
# the first variable of a list-valued ENVIRONMENT. Any other program (Qt Test,
# a plain main) is one test, named TEST_NAME or else <prefix><name>, run with
# ARGS. The second form runs a command as the test <name>.
# Either way every test gets PROJECT_TEST_ENVIRONMENT, then PROPERTIES.
function(add_project_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "GTEST" "PREFIX;TEST_NAME"
                        "SOURCES;LIBS;DEFINITIONS;INCLUDES;ARGS;COMMAND;PROPERTIES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "add_project_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(arg_COMMAND AND arg_SOURCES)
    message(FATAL_ERROR "add_project_test(${name}): give SOURCES or COMMAND, not both")
  endif()

  if(arg_COMMAND)
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
    set(tests ${name})
  elseif(arg_SOURCES)
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LIBS})
    if(arg_DEFINITIONS)
      target_compile_definitions(${name} PRIVATE ${arg_DEFINITIONS})
    endif()
    if(arg_INCLUDES)
      target_include_directories(${name} PRIVATE ${arg_INCLUDES})
    endif()
    if(arg_GTEST)
      gtest_add_tests(TARGET ${name} SOURCES ${arg_SOURCES} TEST_PREFIX "${arg_PREFIX}"
                      EXTRA_ARGS ${arg_ARGS} TEST_LIST tests)
      if(NOT tests)
        message(FATAL_ERROR "add_project_test(${name}): no TEST found in ${arg_SOURCES}")
      endif()
    else()
      set(tests ${arg_TEST_NAME})
      if(NOT tests)
        set(tests ${arg_PREFIX}${name})
      endif()
      add_test(NAME ${tests} COMMAND ${name} ${arg_ARGS})
    endif()
  else()
    message(FATAL_ERROR "add_project_test(${name}): give SOURCES or COMMAND")
  endif()

  set_tests_properties(${tests} PROPERTIES ENVIRONMENT "${PROJECT_TEST_ENVIRONMENT}")
  if(arg_PROPERTIES)
    set_tests_properties(${tests} PROPERTIES ${arg_PROPERTIES})
  endif()
  set_property(GLOBAL APPEND PROPERTY PROJECT_TESTS ${tests})
endfunction()

# check_project_tests(): stops the configuration when a test of any folder
# was registered other than with add_project_test (add_test,
# gtest_discover_tests), since it would run with whatever display and sound
# driver its caller has. Called last, once every folder is added.
function(check_project_tests)
  get_property(registered GLOBAL PROPERTY PROJECT_TESTS)
  set(folders ${PROJECT_SOURCE_DIR})
  set(strays "")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(tests DIRECTORY ${folder} PROPERTY TESTS)
    foreach(test IN LISTS tests)
      if(NOT test IN_LIST registered)
        list(APPEND strays "${test}")
      endif()
    endforeach()
    get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${children})
  endwhile()
  if(strays)
    list(JOIN strays ", " strays)
    message(FATAL_ERROR "Tests not registered with add_project_test (cmake/ProjectTests.cmake): ${strays}")
  endif()
endfunction()
