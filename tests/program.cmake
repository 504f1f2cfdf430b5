# Checks of the gridlock program itself, run by CTest. Add yours with gridlock_program_test:
#   gridlock_program_test(NAME ARGS arg... [EXIT code] [EXPECT re...] [EXPECT_ONCE re...]
#                         [REJECT re...] [LOG_FILE path] [CLEAN_DIR path] [LABELS label...])
# The label "whole-catalogue" marks checks that run over all 24000 levels; the sanitizer
# preset leaves them out (the same code is covered there by the fixture tests).
# Regular expressions are CMake's; they are matched against stdout and stderr together.

set(GRIDLOCK_PROGRAM_TEST_DATA "${CMAKE_BINARY_DIR}/test-data/program")

function(gridlock_program_test name)
  cmake_parse_arguments(T "" "EXIT;LOG_FILE;CLEAN_DIR" "ARGS;EXPECT;EXPECT_ONCE;REJECT;LABELS" ${ARGN})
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
  if(T_LABELS)
    set_tests_properties(program.${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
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
  EXPECT "--headless" "--seconds S" "--frames N" "--data-dir DIR" "--seed N" "--help")

# Each bad command line is refused with a message and exit code 2, before anything runs.
foreach(bad IN ITEMS
    "unknown|--bogus|unknown option '--bogus'"
    "missing_value|--frames|--frames needs N"
    "negative_seconds|--seconds;-1|'-1' is not a number of seconds"
    "not_a_number|--seconds;4s|'4s' is not a number of seconds"
    "fractional_frames|--frames;2.5|'2.5' is not a whole number"
    "seed_too_large|--seed;4294967296|'4294967296' is not a seed"
    "input_script_missing|--input-script;/nonexistent/touches.txt|cannot read '/nonexistent/touches.txt'"
    "preview_unknown|--preview;shop|'shop' is not a screen"
    "pref_without_value|--pref;soundlevel|'soundlevel' is not KEY=VALUE")
  string(REPLACE "|" ";" parts "${bad}")
  list(GET parts 0 case)
  list(GET parts -1 message)
  list(REMOVE_AT parts 0 -1)
  gridlock_program_test(rejects_${case} ARGS ${parts} EXIT 2 EXPECT "${message}" REJECT "scene \"")
endforeach()

# gridlock solve: optimal and hint moves per board; 1 when a board has no solution, 2 for a bad one.
gridlock_program_test(solve_text
  ARGS solve "1,2,1,1,2 3,0,0,0,3"
  EXPECT "optimal: 2 moves, 6 steps" "move 1: vehicle 2 down 3" "move 2: vehicle 1 right 3"
         "hint solver: 2 moves, 3 steps")
gridlock_program_test(solve_json
  ARGS solve --json "1,2,1,1,2 3,0,0,0,3"
  EXPECT "\"solvable\":true,\"moves\":2,\"steps\":6,\"solution\":\\[\\{\"vehicle\":2,\"direction\":\"down\",\"distance\":3\\}")
gridlock_program_test(solve_unsolvable
  ARGS solve "0,2,1,1,2 3,2,1,0,3"
  EXIT 1 EXPECT "no solution")
gridlock_program_test(solve_malformed
  ARGS solve "1,2,1,1,2 0,x,0,0,2"
  EXIT 2 EXPECT "entry 2, field row: 'x' is not a decimal integer")
gridlock_program_test(solve_unknown_option
  ARGS solve --bogus
  EXIT 2 EXPECT "unknown option '--bogus'")

# The settings preview with stored values handed in: music off, German texts, no error.
gridlock_program_test(settings_preview
  ARGS --headless --preview settings --pref soundlevel=1 --pref LocalLanguage=German --frames 5
       --data-dir ${GRIDLOCK_PROGRAM_TEST_DATA}/preview
       --screenshot ${GRIDLOCK_PROGRAM_TEST_DATA}/preview/settings.png
  CLEAN_DIR ${GRIDLOCK_PROGRAM_TEST_DATA}/preview
  EXPECT "scene \"SettingsPreview\" loaded" "Loading Local Language: German" "screenshot written to [^\n]*settings\.png"
  REJECT "\\[error\\]")

# Screenshots: the sample scene headless and in a (dummy-driver) window; a screenshot that
# cannot be written fails the run.
gridlock_program_test(demo_screenshot_headless
  ARGS --headless --demo-sprites --frames 30 --screenshot ${GRIDLOCK_PROGRAM_TEST_DATA}/demo/headless.png
       --data-dir ${GRIDLOCK_PROGRAM_TEST_DATA}/demo
  CLEAN_DIR ${GRIDLOCK_PROGRAM_TEST_DATA}/demo
  EXPECT_ONCE "screenshot written to [^\n]*headless\\.png"
  EXPECT "scene \"DemoSprites\" loaded" "stopped after 30 frames"
  REJECT "\\[error\\]" "scene \"Splash\"")
gridlock_program_test(demo_screenshot_window
  ARGS --demo-sprites --frames 3 --size 270x480 --screenshot ${GRIDLOCK_PROGRAM_TEST_DATA}/demo-window/window.png
       --data-dir ${GRIDLOCK_PROGRAM_TEST_DATA}/demo-window
  CLEAN_DIR ${GRIDLOCK_PROGRAM_TEST_DATA}/demo-window
  EXPECT_ONCE "screenshot written to [^\n]*window\\.png"
  REJECT "\\[error\\]")
# The interface sample at a tall phone size: every clip and sprite it uses is found.
gridlock_program_test(demo_ui_screenshot
  ARGS --headless --demo-ui --frames 30 --size 1080x2340
       --screenshot ${GRIDLOCK_PROGRAM_TEST_DATA}/demo-ui/ui.png --data-dir ${GRIDLOCK_PROGRAM_TEST_DATA}/demo-ui
  CLEAN_DIR ${GRIDLOCK_PROGRAM_TEST_DATA}/demo-ui
  EXPECT_ONCE "screenshot written to [^\n]*ui\\.png"
  EXPECT "scene \"DemoUi\" loaded" "audio: output is SDL_mixer"
  REJECT "\\[error\\]" "\\[warning\\]")
# Without a usable sound library the game still plays a level, silently, with one warning. The
# folder searched first holds a file by the library's name that is not a library.
if(NOT EMSCRIPTEN)
  set(no_mixer "${GRIDLOCK_PROGRAM_TEST_DATA}/no-mixer-library")
  file(WRITE "${no_mixer}/libSDL2_mixer-2.0.so.0" "")
  gridlock_program_test(no_mixer_library
    ARGS --headless --level Easy 1 1 --frames 30 --data-dir ${GRIDLOCK_PROGRAM_TEST_DATA}/no-mixer
    CLEAN_DIR ${GRIDLOCK_PROGRAM_TEST_DATA}/no-mixer
    EXPECT_ONCE "\\[warning\\]" "audio: playing silently \\(cannot load libSDL2_mixer"
                "audio: output is silent" "Music: main"
    EXPECT "stopped after 30 frames"
    REJECT "\\[error\\]")
  set_tests_properties(program.no_mixer_library PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;LD_LIBRARY_PATH=${no_mixer}")
endif()
# The menu screens on their own: a drag over the paged select pages once, and a pack the coins do
# not pay for shows the warning; nothing is missing on the way.
gridlock_program_test(menu_screen_paged_swipe
  ARGS --headless --menu-screen paged-swipe --pref LocalLanguage=German --frames 40 --size 1080x2340
       --screenshot ${GRIDLOCK_PROGRAM_TEST_DATA}/menu-paged/paged.png --data-dir ${GRIDLOCK_PROGRAM_TEST_DATA}/menu-paged
  CLEAN_DIR ${GRIDLOCK_PROGRAM_TEST_DATA}/menu-paged
  EXPECT_ONCE "Scrollview shop Left " "screenshot written to [^\n]*paged\\.png"
  EXPECT "scene \"MenuScreenPreview\" loaded"
  REJECT "\\[error\\]" "\\[warning\\]")
gridlock_program_test(menu_screen_shop_warning
  ARGS --headless --menu-screen shop-warning --pref LocalLanguage=German --frames 20 --size 1536x2048
       --data-dir ${GRIDLOCK_PROGRAM_TEST_DATA}/menu-shop
  CLEAN_DIR ${GRIDLOCK_PROGRAM_TEST_DATA}/menu-shop
  EXPECT_ONCE "\\[ShopButton\\] Not enough coins for a pack of 100"
  REJECT "\\[error\\]" "\\[warning\\]")
gridlock_program_test(rejects_unknown_menu_screen ARGS --menu-screen store EXIT 2 EXPECT "'store' is not shop")
gridlock_program_test(rejects_unknown_level_select ARGS --level-select grid EXIT 2 EXPECT "'grid' is not lists or pages")
gridlock_program_test(screenshot_unwritable
  ARGS --headless --frames 1 --screenshot ${GRIDLOCK_PROGRAM_TEST_DATA}/no-such-folder/x/shot.png
       --data-dir ${GRIDLOCK_PROGRAM_TEST_DATA}/unwritable
  EXIT 1 EXPECT "was not written")
gridlock_program_test(rejects_bad_size ARGS --size 12 EXIT 2 EXPECT "'12' is not a size" REJECT "scene \"")

# The level statistics tools: a bad tool name is refused, and the sorting tools need the
# measurements of find-all-moves first.
gridlock_program_test(levels_unknown_tool
  ARGS levels sort-everything --data-dir ${GRIDLOCK_PROGRAM_TEST_DATA}/levels
  EXIT 2 EXPECT "unknown tool 'sort-everything'")
gridlock_program_test(levels_sort_needs_measurements
  ARGS levels sort-1000-hard --data-dir ${GRIDLOCK_PROGRAM_TEST_DATA}/levels-empty
  CLEAN_DIR ${GRIDLOCK_PROGRAM_TEST_DATA}/levels-empty
  EXIT 1 EXPECT "run 'gridlock levels find-all-moves' first")

# The committed puzzle catalogue keeps every rule it promises; the table shows the six tiers.
gridlock_program_test(catalogue_check
  ARGS catalogue check ${CMAKE_SOURCE_DIR}/assets/Boards/puzzles.json
  EXPECT "OK: 24001 records pass every rule" "Easy +4000 +1/" "God +4000 +2[5-9]/"
  REJECT "FAILED"
  LABELS whole-catalogue)

# A catalogue that breaks the rules fails with exit code 1 and says where; bad command lines
# of the catalogue tools exit with 2.
gridlock_program_test(catalogue_check_fails
  ARGS catalogue check ${CMAKE_SOURCE_DIR}/tests/catalogue/data/small_catalogue.json
  EXIT 1
  EXPECT "catalogue: 13 records, expected 24001" "FAILED")
gridlock_program_test(catalogue_rejects_unknown_option
  ARGS catalogue generate --out unused.json --bogus 1
  EXIT 2
  EXPECT "unknown option '--bogus'")
gridlock_program_test(catalogue_rejects_bad_threads
  ARGS catalogue generate --out unused.json --threads 0
  EXIT 2
  EXPECT "bad value '0' for --threads")
gridlock_program_test(catalogue_needs_out
  ARGS catalogue generate --seed 3
  EXIT 2
  EXPECT "--out FILE is required")
# find-all-moves over the packaged catalogue measures all 12000 levels it covers.
gridlock_program_test(levels_find_all_moves
  ARGS levels find-all-moves --data-dir ${GRIDLOCK_PROGRAM_TEST_DATA}/levels-measured
  CLEAN_DIR ${GRIDLOCK_PROGRAM_TEST_DATA}/levels-measured
  EXPECT "find-all-moves: 12000/12000 \\(100%\\)" "^12000 levels measured|\n12000 levels measured"
  REJECT "\\[error\\]"
  LABELS whole-catalogue)

# Every command answers --help (and -h) with its usage on standard output and exit code 0,
# wherever the option stands.
foreach(help IN ITEMS
    "solve|solve;--help|usage: gridlock solve"
    "solve_short|solve;-h|usage: gridlock solve"
    "catalogue|catalogue;--help|usage: gridlock catalogue generate"
    "catalogue_generate|catalogue;generate;--help|usage: gridlock catalogue generate --out FILE"
    "catalogue_generate_after_options|catalogue;generate;--seed;3;-h|usage: gridlock catalogue generate"
    "catalogue_check|catalogue;check;--help|gridlock catalogue check FILE"
    "catalogue_check_after_file|catalogue;check;some.json;--help|gridlock catalogue check FILE"
    "levels|levels;--help|usage: gridlock levels")
  string(REPLACE "|" ";" parts "${help}")
  list(GET parts 0 case)
  list(GET parts -1 message)
  list(REMOVE_AT parts 0 -1)
  gridlock_program_test(help_${case} ARGS ${parts} EXPECT "${message}" REJECT "needs a value" "unknown")
endforeach()

# A folder or a missing file given to the check says so, instead of checking an empty text.
gridlock_program_test(catalogue_check_folder
  ARGS catalogue check ${CMAKE_SOURCE_DIR}/tests/catalogue/data
  EXIT 1 EXPECT "tests/catalogue/data is a folder, not a catalogue file" REJECT "Empty")
gridlock_program_test(catalogue_check_missing
  ARGS catalogue check ${CMAKE_SOURCE_DIR}/tests/catalogue/data/no-such-catalogue.json
  EXIT 1 EXPECT "cannot read [^\n]*no-such-catalogue\\.json: No such file or directory")

# The tools' program loads no graphics libraries, and finds the game beside its real file.
add_test(NAME program.launcher
  COMMAND ${CMAKE_COMMAND} "-DPROGRAM=$<TARGET_FILE:gridlock>"
          "-DWORK_DIR=${GRIDLOCK_PROGRAM_TEST_DATA}/launcher" -P "${CMAKE_SOURCE_DIR}/tests/LauncherCheck.cmake")
