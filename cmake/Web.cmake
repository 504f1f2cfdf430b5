# The browser build (emscripten, the "wasm" preset). Included by the root CMakeLists.txt in
# place of the desktop's library search: the libraries come from the prefix that
# scripts/build-web-libs makes from Debian's source packages, under the same target names the
# desktop uses, so the layers above are declared once for both. gridlock_web_finish() at the
# end of the root file then adds the browser's platform sources and the page.
#
# The prefix: -DGRIDLOCK_WEB_LIBS=DIR, else the one scripts/build-web-libs reports.

set(GRIDLOCK_WEB_LIBS "" CACHE PATH "Prefix of the libraries built by scripts/build-web-libs")
if(NOT GRIDLOCK_WEB_LIBS)
  execute_process(COMMAND "${CMAKE_SOURCE_DIR}/scripts/build-web-libs" --print
    OUTPUT_VARIABLE _prefix OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(GRIDLOCK_WEB_LIBS "${_prefix}" CACHE PATH "" FORCE)
endif()
if(NOT EXISTS "${GRIDLOCK_WEB_LIBS}/.complete")
  message(FATAL_ERROR "The browser libraries are not built (looked in ${GRIDLOCK_WEB_LIBS}): "
    "run scripts/build-web-libs, or scripts/build-web which runs it.")
endif()

# No benchmarks, no fontconfig, no threads in the browser; exceptions are off unless asked for.
set(GRIDLOCK_BENCHMARKS OFF CACHE BOOL "" FORCE)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(_web_lib "${GRIDLOCK_WEB_LIBS}/lib")
set(_web_inc "${GRIDLOCK_WEB_LIBS}/include")

function(_gridlock_web_import name)
  cmake_parse_arguments(ARG "" "" "ARCHIVES;INCLUDES;LINKS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(archives "")
  foreach(archive IN LISTS ARG_ARCHIVES)
    list(APPEND archives "${_web_lib}/${archive}")
  endforeach()
  target_link_libraries(${name} INTERFACE ${archives} ${ARG_LINKS})
  if(ARG_INCLUDES)
    target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
  endif()
endfunction()

# SDL2 and its satellites, in link order (each before what it needs).
_gridlock_web_import(PkgConfig::SDL2
  ARCHIVES libSDL2_ttf.a libSDL2_image.a libSDL2_mixer.a libfreetype.a libharfbuzz.a libSDL2.a
  INCLUDES "${_web_inc}/SDL2" "${_web_inc}/freetype2" "${_web_inc}")
_gridlock_web_import(PkgConfig::HARFBUZZ ARCHIVES libharfbuzz.a INCLUDES "${_web_inc}/harfbuzz")
_gridlock_web_import(SQLite::SQLite3 ARCHIVES libsqlite3.a INCLUDES "${_web_inc}")
_gridlock_web_import(simdjson::simdjson ARCHIVES libsimdjson.a INCLUDES "${_web_inc}")
_gridlock_web_import(pugixml::pugixml ARCHIVES libpugixml.a INCLUDES "${_web_inc}")
_gridlock_web_import(glm::glm INCLUDES "${_web_inc}")
_gridlock_web_import(Fontconfig::Fontconfig)
_gridlock_web_import(Threads::Threads)
_gridlock_web_import(GTest::gtest ARCHIVES libgtest.a INCLUDES "${_web_inc}")
_gridlock_web_import(GTest::gtest_main ARCHIVES libgtest_main.a)
_gridlock_web_import(GTest::gmock ARCHIVES libgmock.a)

# What runs under node (the tests, the build-time sound generator) sees the real file system.
set(GRIDLOCK_WEB_NODE_LINK_OPTIONS -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -sTOTAL_STACK=8MB)

# Desktop-only sources: the blocking frame loop, the fontconfig lookup and the xdg-open handler.
# The browser's own versions are in src/web.
set_source_files_properties(
  "${CMAKE_SOURCE_DIR}/src/engine/app/AppLoop.cpp"
  "${CMAKE_SOURCE_DIR}/src/engine/app/SystemHandler.cpp"
  "${CMAKE_SOURCE_DIR}/src/engine/text/FontFiles.cpp"
  PROPERTIES HEADER_FILE_ONLY ON)

# Test programs that run under node: the layers without the engine. The others (engine, game
# and the checks of the desktop program) stay desktop-only.
set(GRIDLOCK_WEB_TEST_PROGRAMS test_common test_solver test_catalogue)

# The fonts the page embeds, as the table of src/web/WebFontFiles.cpp names them: the interface
# families as they are, the fallbacks cut down by src/web/subset-font.py (DejaVu Sans to the
# European alphabets and symbols, the CJK family to the characters of the game's texts).
set(GRIDLOCK_WEB_FONTS
  /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf
  /usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Regular.ttf
  /usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)
set(GRIDLOCK_WEB_SUBSET_FONTS
  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf|DejaVuSans.ttf|symbols"
  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf|DejaVuSans-Bold.ttf|symbols"
  "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc|WenQuanYiMicroHei-Subset.ttf|cjk")

function(gridlock_web_finish)
  # The browser platform belongs to the engine layer.
  file(GLOB web_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/web/*.cpp")
  target_sources(gridlock_engine PRIVATE ${web_sources})
  # EM_ASM's JavaScript names its arguments $0, $1...
  set_source_files_properties(${web_sources} PROPERTIES COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)

  # In the page the assets sit at /assets (the packaged data), whatever the build folder.
  foreach(property COMPILE_DEFINITIONS INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(defs gridlock_engine ${property})
    if(defs)
      list(TRANSFORM defs REPLACE "^(GRIDLOCK_ASSETS_[A-Z]+_DIR)=.*" "\\1=\"/assets\"")
      set_target_properties(gridlock_engine PROPERTIES ${property} "${defs}")
    endif()
  endforeach()

  set(font_dir "${CMAKE_BINARY_DIR}/web/fonts")
  set(font_outputs "")
  foreach(font IN LISTS GRIDLOCK_WEB_FONTS)
    get_filename_component(name "${font}" NAME)
    add_custom_command(OUTPUT "${font_dir}/${name}"
      COMMAND ${CMAKE_COMMAND} -E copy "${font}" "${font_dir}/${name}" DEPENDS "${font}" VERBATIM)
    list(APPEND font_outputs "${font_dir}/${name}")
  endforeach()
  file(GLOB_RECURSE text_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*.json"
    "${CMAKE_SOURCE_DIR}/assets/*.xml" "${CMAKE_SOURCE_DIR}/assets/*.txt" "${CMAKE_SOURCE_DIR}/assets/*.csv")
  list(FILTER text_assets EXCLUDE REGEX "/Boards/")
  foreach(entry IN LISTS GRIDLOCK_WEB_SUBSET_FONTS)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 font)
    list(GET entry 1 name)
    list(GET entry 2 mode)
    add_custom_command(OUTPUT "${font_dir}/${name}"
      COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/src/web/subset-font.py" "${font}" "${font_dir}/${name}"
              "${CMAKE_SOURCE_DIR}/assets" ${mode}
      DEPENDS "${font}" "${CMAKE_SOURCE_DIR}/src/web/subset-font.py" ${text_assets}
      COMMENT "Cutting ${name} down for the page" VERBATIM)
    list(APPEND font_outputs "${font_dir}/${name}")
  endforeach()
  add_custom_target(gridlock_web_fonts DEPENDS ${font_outputs})

  # The sounds as Ogg Vorbis (a tenth of the WAV files' size; the clip loader takes either).
  set(audio_dir "${CMAKE_BINARY_DIR}/web/audio")
  add_custom_command(OUTPUT "${audio_dir}/.encoded"
    COMMAND ${CMAKE_COMMAND} -E remove_directory "${audio_dir}/Audio"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${audio_dir}/Audio"
    COMMAND sh -c "for f in \"$1\"/*.wav; do oggenc -Q -q 3 -o \"$2/Audio/$(basename \"$f\" .wav).ogg\" \"$f\" || exit 1; done"
            encode "${GRIDLOCK_ASSETS_BUILD_DIR}/Audio" "${audio_dir}"
    COMMAND ${CMAKE_COMMAND} -E touch "${audio_dir}/.encoded"
    # A new or changed clip means a new generator: encode again whenever it is rebuilt.
    DEPENDS gridlock_audio_assets gridlock_synth
    COMMENT "Encoding the sound clips as Ogg Vorbis" VERBATIM)
  add_custom_target(gridlock_web_audio DEPENDS "${audio_dir}/.encoded")

  # The page: gridlock.html, .js, .wasm and .data (assets, sounds, fonts).
  set_target_properties(gridlock PROPERTIES SUFFIX ".html")
  add_dependencies(gridlock gridlock_web_fonts gridlock_web_audio)
  set(page "${CMAKE_SOURCE_DIR}/src/web/page")
  # The link optimises too (binaryen's wasm-opt, the JavaScript minifier): for size.
  target_link_options(gridlock PRIVATE -Oz
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=2MB
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1 -lidbfs.js
    # SDL's audio resumes the browser's audio context with these (a file: "$" survives no shell).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/library-functions.json"
    -sMINIFY_HTML=0 -sENVIRONMENT=web -sEXIT_RUNTIME=0
    "--shell-file=${page}/shell.html" "--pre-js=${page}/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${GRIDLOCK_ASSETS_BUILD_DIR}@/assets"
    "SHELL:--preload-file ${audio_dir}/Audio@/assets/Audio"
    "SHELL:--exclude-file *.wav" "SHELL:--exclude-file .encoded"
    "SHELL:--preload-file ${font_dir}@/fonts"
    "SHELL:--exclude-file *.py")
  # The data package is written by the link: it must run again when anything packed changes.
  file(GLOB_RECURSE packed_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  set_property(TARGET gridlock APPEND PROPERTY LINK_DEPENDS "${page}/shell.html" "${page}/pre.js"
    "${page}/library-functions.json" "${audio_dir}/.encoded" ${font_outputs} ${packed_assets})

  foreach(target gridlock_synth ${GRIDLOCK_WEB_TEST_PROGRAMS})
    if(TARGET ${target})
      target_link_options(${target} PRIVATE ${GRIDLOCK_WEB_NODE_LINK_OPTIONS})
    endif()
  endforeach()

  # Only the node-run test programs build and register; the rest of the suite is the desktop's.
  # (The wasm test preset runs the GoogleTest cases, named Suite.Case, and the sound clip check;
  # checks registered elsewhere, such as the art and program checks, are desktop-only.)
  foreach(target test_engine test_game)
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
  endforeach()
  get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  list(FILTER includes EXCLUDE REGEX "/test_(engine|game)\\[")
  set_property(DIRECTORY PROPERTY TEST_INCLUDE_FILES ${includes})
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    if(NOT test STREQUAL "synth.clips_are_clean")
      set_tests_properties(${test} PROPERTIES DISABLED ON)
    endif()
  endforeach()
endfunction()
