# Checks of the gridlock program itself, run by CTest. Add yours with gridlock_program_test:
#   gridlock_program_test(NAME ARGS arg... [EXIT code] [EXPECT re...] [EXPECT_ONCE re...]
#                         [REJECT re...] [LOG_FILE path] [CLEAN_DIR path])
# Regular expressions are CMake's; they are matched against stdout and stderr together.

set(GRIDLOCK_PROGRAM_TEST_DATA "${CMAKE_BINARY_DIR}/test-data/program")

function(gridlock_program_test name)
  cmake_parse_arguments(T "" "EXIT;LOG_FILE;CLEAN_DIR" "ARGS;EXPECT;EXPECT_ONCE;REJECT" ${ARGN})
  if(NOT DEFINED T_EXIT)
    set(T_EXIT 0)
  endif()
  set(content "set(PROGRAM [==[$<TARGET_FILE:gridlock>]==])\nset(EXPECT_EXIT ${T_EXIT})\n")
  foreach(var ARGS EXPECT EXPECT_ONCE REJECT)
    string(APPEND content "set(${var}")
    foreach(item IN LISTS T_${var})
      string(APPEND content " [==[${item}]==]")
    endforeach()
    string(APPEND content ")\n")
  endforeach()
  string(APPEND content "set(LOG_FILE [==[${T_LOG_FILE}]==])\nset(CLEAN_DIR [==[${T_CLEAN_DIR}]==])\n")
  set(settings "${CMAKE_BINARY_DIR}/program-tests/${name}.cmake")
  file(GENERATE OUTPUT "${settings}" CONTENT "${content}")
  add_test(NAME program.${name}
    COMMAND ${CMAKE_COMMAND} -DSETTINGS=${settings} -P "${CMAKE_SOURCE_DIR}/tests/ProgramCheck.cmake")
  set_tests_properties(program.${name} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# The splash opens "Game" once, at 3 s of game time, and the run ends cleanly at 4 s.
gridlock_program_test(splash_switches_once
  ARGS --headless --seconds 4 --data-dir ${GRIDLOCK_PROGRAM_TEST_DATA}/splash
  CLEAN_DIR ${GRIDLOCK_PROGRAM_TEST_DATA}/splash
  LOG_FILE ${GRIDLOCK_PROGRAM_TEST_DATA}/splash/gridlock.log
  EXPECT_ONCE "scene \"Game\" loaded \\(frame 181, t=3\\.000 s\\)"
  EXPECT "stopped after 240 frames, t=4\\.0"
  REJECT "\\[error\\]")

gridlock_program_test(frames_limit
  ARGS --headless --frames 30 --data-dir ${GRIDLOCK_PROGRAM_TEST_DATA}/frames
  EXPECT "stopped after 30 frames, t=0\\.5"
  REJECT "scene \"Game\"")

gridlock_program_test(help
  ARGS --help
  EXPECT "--headless" "--seconds S" "--frames N" "--data-dir DIR" "--help")

# Each bad command line is refused with a message and exit code 2, before anything runs.
foreach(bad IN ITEMS
    "unknown|--bogus|unknown option '--bogus'"
    "missing_value|--frames|--frames needs N"
    "negative_seconds|--seconds;-1|'-1' is not a number of seconds"
    "not_a_number|--seconds;4s|'4s' is not a number of seconds"
    "fractional_frames|--frames;2.5|'2.5' is not a whole number")
  string(REPLACE "|" ";" parts "${bad}")
  list(GET parts 0 case)
  list(GET parts -1 message)
  list(REMOVE_AT parts 0 -1)
  gridlock_program_test(rejects_${case} ARGS ${parts} EXIT 2 EXPECT "${message}" REJECT "scene \"")
endforeach()
