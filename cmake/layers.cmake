# One static library per folder of the tree, each linking only the folders
# below it.  A library sees the headers of its own folder and of the
# libraries it links, and no others: each folder's headers are reached
# through a directory of the build that holds nothing but a link to that
# folder, so that an include of a folder the library does not link fails to
# build.  Tests and benchmarks see the whole tree.

# kav_layer(TARGET FOLDER SOURCES ... [LINKS ...] [PRIVATE_LINKS ...])
function(kav_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 LAYER "" "" "SOURCES;LINKS;PRIVATE_LINKS")
  add_library(${target} STATIC ${LAYER_SOURCES})
  set(view ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${view})
  if(NOT IS_SYMLINK ${view}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${view})
  target_link_libraries(${target} PUBLIC ${LAYER_LINKS}
                        PRIVATE ${LAYER_PRIVATE_LINKS})
endfunction()

foreach(list TEXT_SOURCES RUNTIME_SOURCES DOS_SOURCES CONSOLE_SOURCES
             DICTIONARY_SOURCES ENGINE_SOURCES REWRITE_SOURCES UI_SOURCES
             STARTUP_SOURCES ENGINE_REFERENCE_SOURCES READ_AHEAD_SOURCES
             KAVENDOR_SOURCES STRUCTURED_SOURCES
             MORANDEX_SOURCES TEST_SOURCES)
  list(TRANSFORM ${list} PREPEND ${CMAKE_SOURCE_DIR}/)
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/file_attributes.cmake)
find_package(Threads REQUIRED)

# From the bottom up.
kav_layer(text text SOURCES ${TEXT_SOURCES})
kav_layer(runtime runtime SOURCES ${RUNTIME_SOURCES})
kav_layer(dos dos SOURCES ${DOS_SOURCES} LINKS runtime text
          PRIVATE_LINKS file_attributes)
# Terminfo, for whether a terminal can show the screen (Debian:
# libncurses-dev).
find_library(TINFO_LIBRARY tinfo REQUIRED)
find_path(TERM_INCLUDE_DIR term.h REQUIRED)
kav_layer(console console SOURCES ${CONSOLE_SOURCES} LINKS runtime text
          PRIVATE_LINKS ${TINFO_LIBRARY})
kav_layer(dictionary dictionary SOURCES ${DICTIONARY_SOURCES}
          LINKS dos runtime text)
kav_layer(engine engine SOURCES ${ENGINE_SOURCES} LINKS dictionary text)
kav_layer(structured structured SOURCES ${STRUCTURED_SOURCES}
          LINKS dictionary engine text)
kav_layer(rewrite rewrite SOURCES ${REWRITE_SOURCES}
          LINKS dos engine runtime text)
kav_layer(ui ui SOURCES ${UI_SOURCES}
          LINKS console dictionary dos engine runtime text)
kav_layer(startup startup SOURCES ${STARTUP_SOURCES}
          LINKS console dictionary dos runtime text)
kav_layer(read_ahead read_ahead SOURCES ${READ_AHEAD_SOURCES}
          LINKS dos rewrite runtime text Threads::Threads)
# The reference forms sit in the engine's folder and see what it sees.
add_library(engine_reference STATIC ${ENGINE_REFERENCE_SOURCES})
target_link_libraries(engine_reference PUBLIC engine text)
