# Checks of the gridlock launcher that the output of one run cannot show (see program.cmake):
#   PROGRAM  the gridlock program;  WORK_DIR  a scratch folder of this check.
# 1. The tools start without the graphics, audio and windowing libraries: the program's own
#    list of needed libraries names none of them (and does name the C library, so a failed
#    listing cannot pass).
# 2. The game program is found beside the real file, not through how gridlock was called: a
#    symbolic link to it in another folder still starts the game.
# 3. A copy without the game program beside it still solves, and says why it cannot play.
set(failures "")

execute_process(COMMAND ldd "${PROGRAM}" RESULT_VARIABLE rc OUTPUT_VARIABLE libraries ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT libraries MATCHES "libc\\.so")
  string(APPEND failures "ldd ${PROGRAM} failed (${rc}): ${err}\n")
endif()
foreach(graphics IN ITEMS libSDL2 libX11 libxcb libasound libpulse libharfbuzz libfontconfig libfreetype libsqlite3)
  if(libraries MATCHES "${graphics}")
    string(APPEND failures "gridlock needs ${graphics}\n")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(CREATE_LINK "${PROGRAM}" "${WORK_DIR}/gridlock" SYMBOLIC)
execute_process(COMMAND "${WORK_DIR}/gridlock" --help
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "--headless")
  string(APPEND failures "a link to gridlock did not start the game (${rc}):\n${out}${err}\n")
endif()

file(MAKE_DIRECTORY "${WORK_DIR}/alone")
file(COPY "${PROGRAM}" DESTINATION "${WORK_DIR}/alone")
get_filename_component(name "${PROGRAM}" NAME)
execute_process(COMMAND "${WORK_DIR}/alone/${name}" solve "1,2,1,1,2 3,0,0,0,3"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "optimal: 2 moves, 6 steps")
  string(APPEND failures "a lone gridlock did not solve (${rc}):\n${out}${err}\n")
endif()
execute_process(COMMAND "${WORK_DIR}/alone/${name}" --headless --frames 1
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 1 OR NOT err MATCHES "gridlock: cannot start .*gridlock-game: No such file")
  string(APPEND failures "a lone gridlock did not report the missing game (${rc}):\n${out}${err}\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}--- libraries ---\n${libraries}")
endif()
