# gridlock_library(NAME DIRS dir... [EXCLUDE file...] SEES folder... LINKS target...)
# A static library of every .cpp under the given folders (less the EXCLUDE files, which
# belong to another target); an interface library while a layer has no sources yet, so the
# targets above it still link.
#
# The layers are enforced by what a library can see: its include root is a view of src/ that
# holds only the top folders named in SEES (symbolic links in the build folder), and the same
# view is what it passes on to the targets that link it. A wrong-way include such as
# "engine/..." in a solver file is then a missing file, and the build stops there. The same
# table feeds the layers.includes test, which also covers headers no source of their own
# library includes.
set_property(GLOBAL PROPERTY GRIDLOCK_LAYER_TABLE "")
function(gridlock_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;SEES;LINKS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_SOURCE_DIR}/${file}")
    set_property(GLOBAL APPEND PROPERTY GRIDLOCK_LAYER_TABLE "! ${file}\n")
  endforeach()

  set(view "${CMAKE_BINARY_DIR}/include-views/${name}")
  file(REMOVE_RECURSE "${view}")
  file(MAKE_DIRECTORY "${view}")
  # A folder a layer may see but that has no sources yet still gets its link.
  foreach(folder IN LISTS ARG_SEES)
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${view}/${folder}" SYMBOLIC)
  endforeach()
  string(REPLACE ";" " " seen "${ARG_SEES}")
  foreach(dir IN LISTS ARG_DIRS)
    set_property(GLOBAL APPEND PROPERTY GRIDLOCK_LAYER_TABLE "${dir} ${seen}\n")
  endforeach()

  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${view}")
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${view}")
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# gridlock_layer_test(): registers layers.includes, which reads every source and header of
# every library and fails on an include of a folder its library may not see. The table it
# checks against is the SEES lists above, one line per folder: "src/solver common solver";
# a line "! src/app/main.cpp" leaves out a file another target builds.
function(gridlock_layer_test)
  get_property(table GLOBAL PROPERTY GRIDLOCK_LAYER_TABLE)
  string(REPLACE ";" "" table "${table}")
  set(table_file "${CMAKE_BINARY_DIR}/layers.txt")
  file(WRITE "${table_file}" "${table}")
  add_test(NAME layers.includes
    COMMAND ${CMAKE_COMMAND} "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}" "-DTABLE=${table_file}"
            -P "${CMAKE_SOURCE_DIR}/cmake/LayerCheck.cmake")
endfunction()

# gridlock_tests(NAME [DIRS dir...] LINKS target...)
# One GoogleTest program test_NAME from tests/NAME (or the given folders), registered with CTest.
function(gridlock_tests name)
  cmake_parse_arguments(ARG "" "" "DIRS;LINKS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS "tests/${name}")
  endif()
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_include_directories(test_${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(test_${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(test_${name} PRIVATE
    GRIDLOCK_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" GRIDLOCK_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# Compile definitions seen by a library and everything that links it, whatever its kind.
function(gridlock_public_definitions name)
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_compile_definitions(${name} INTERFACE ${ARGN})
  else()
    target_compile_definitions(${name} PUBLIC ${ARGN})
  endif()
endfunction()
