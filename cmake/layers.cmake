# One static library per folder of the tree, each linking only the folders
# below it.  A library sees the headers of its own folder and of the
# libraries it links, and no others: each folder's headers are reached
# through a directory of the build that holds nothing but a link to that
# folder, so that an include of a folder the library does not link fails to
# build.  A library links publicly (LINKS) only the folders its headers
# include, and the rest privately (PRIVATE_LINKS), so that what it uses
# inside is not seen by the folders above it.  Tests and benchmarks see the
# whole tree; cmake/layer_checks.cmake holds the build to this.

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
             DICTIONARY_SOURCES KEYWORD_FILE_SOURCES ENGINE_SOURCES
             REWRITE_SOURCES UI_SOURCES STARTUP_SOURCES
             ENGINE_REFERENCE_SOURCES READ_AHEAD_SOURCES WORDSTAR_SOURCES
             SETTINGS_SOURCES PROJECT_SOURCES LSP_SOURCES FORMATTER_SOURCES
             KAVENDOR_SOURCES STRUCTURED_SOURCES MORANDEX_SOURCES
             TEST_SOURCES WORDSTAR_TEST_SOURCES SETTINGS_TEST_SOURCES
             PROJECT_TEST_SOURCES LSP_TEST_SOURCES)
  list(TRANSFORM ${list} PREPEND ${CMAKE_SOURCE_DIR}/)
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/file_attributes.cmake)
find_package(Threads REQUIRED)

# From the bottom up.
kav_layer(text text SOURCES ${TEXT_SOURCES})
kav_layer(runtime runtime SOURCES ${RUNTIME_SOURCES})
kav_layer(dos dos SOURCES ${DOS_SOURCES} LINKS runtime
          PRIVATE_LINKS text file_attributes)
# Terminfo, for whether a terminal can show the screen (Debian:
# libncurses-dev).
find_library(TINFO_LIBRARY tinfo REQUIRED)
find_path(TERM_INCLUDE_DIR term.h REQUIRED)
kav_layer(console console SOURCES ${CONSOLE_SOURCES}
          PRIVATE_LINKS runtime text ${TINFO_LIBRARY})
kav_layer(dictionary dictionary SOURCES ${DICTIONARY_SOURCES} LINKS text)
kav_layer(keyword_file keyword_file SOURCES ${KEYWORD_FILE_SOURCES}
          LINKS dictionary dos runtime PRIVATE_LINKS text)
kav_layer(engine engine SOURCES ${ENGINE_SOURCES} LINKS dictionary text)
kav_layer(structured structured SOURCES ${STRUCTURED_SOURCES}
          LINKS dictionary engine)
kav_layer(rewrite rewrite SOURCES ${REWRITE_SOURCES}
          LINKS dictionary dos engine runtime PRIVATE_LINKS text)
kav_layer(ui ui SOURCES ${UI_SOURCES}
          LINKS console dictionary engine runtime text
          PRIVATE_LINKS dos keyword_file)
kav_layer(startup startup SOURCES ${STARTUP_SOURCES}
          LINKS dictionary runtime text
          PRIVATE_LINKS console dos keyword_file)
kav_layer(read_ahead read_ahead SOURCES ${READ_AHEAD_SOURCES}
          LINKS dos rewrite runtime PRIVATE_LINKS text Threads::Threads)
# The reference forms sit in the engine's folder and see what it sees.
add_library(engine_reference STATIC ${ENGINE_REFERENCE_SOURCES})
target_link_libraries(engine_reference PUBLIC engine text)

# The PDF of the listing: Cairo and Pango (Debian: libcairo2-dev,
# libpango1.0-dev).
find_package(PkgConfig REQUIRED)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
kav_layer(wordstar wordstar SOURCES ${WORDSTAR_SOURCES} LINKS text
          PRIVATE_LINKS runtime PkgConfig::PANGOCAIRO)

# TOML is read with a header-only Debian library (libtomlplusplus-dev).
find_path(TOMLPLUSPLUS_INCLUDE_DIR toml++/toml.h
          DOC "toml++ (Debian: libtomlplusplus-dev)" REQUIRED)
kav_layer(settings settings SOURCES ${SETTINGS_SOURCES}
          LINKS dictionary engine runtime structured
          PRIVATE_LINKS dos keyword_file startup text)
target_include_directories(settings SYSTEM PRIVATE ${TOMLPLUSPLUS_INCLUDE_DIR})

# The diffs are made with a header-only Debian library (libdtl-dev); the
# tests also run the programs patch and git.
find_path(DTL_INCLUDE_DIR dtl/dtl.hpp DOC "dtl (Debian: libdtl-dev)" REQUIRED)
kav_layer(project project SOURCES ${PROJECT_SOURCES} LINKS settings
          PRIVATE_LINKS text)
target_include_directories(project SYSTEM PRIVATE ${DTL_INCLUDE_DIR})

find_package(nlohmann_json 3 REQUIRED)
kav_layer(lsp lsp SOURCES ${LSP_SOURCES} LINKS nlohmann_json::nlohmann_json)

kav_layer(formatter formatter SOURCES ${FORMATTER_SOURCES}
          LINKS dictionary dos engine lsp project read_ahead rewrite runtime
                settings structured
          PRIVATE_LINKS startup Threads::Threads)
kav_layer(kavendor_lib kavendor SOURCES ${KAVENDOR_SOURCES}
          LINKS dictionary dos engine formatter rewrite runtime startup ui
          PRIVATE_LINKS console project read_ahead settings text
                        Threads::Threads)
kav_layer(morandex_lib morandex SOURCES ${MORANDEX_SOURCES}
          LINKS dictionary dos engine rewrite runtime settings startup text ui
                wordstar
          PRIVATE_LINKS console keyword_file)
