# What an installation holds beyond the programs and the keyword file (the
# manual pages, compressed as Debian wants them, the copyright and the shell
# completions), and the Debian package of it all:
#   cmake --build build --target package   writes build/kavendor_VERSION_ARCH.deb

# The version the programs print (startup/command_line.cc).
file(STRINGS ${CMAKE_SOURCE_DIR}/startup/command_line.cc version_line
     REGEX "kVersion = \"[^\"]+\"")
string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" KAV_VERSION "${version_line}")

# The pages are compressed when the tree is configured (again whenever one
# changes), so that an install after a build of the programs alone finds
# them.
set(man_out ${CMAKE_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${man_out})
foreach(page kavendor.1 morandex.1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_SOURCE_DIR}/man/${page})
  execute_process(COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/man/${page}
                  OUTPUT_FILE ${man_out}/${page}.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${man_out}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# Debian keeps a package's changelog compressed beside its copyright.
execute_process(COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/package/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/changelog.gz
                COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/package/changelog)
install(FILES package/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(${CMAKE_SOURCE_DIR}/completions/completions.cmake)
kav_completions(kavendor)
kav_completions(morandex)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavendor)
set(CPACK_PACKAGE_VERSION ${KAV_VERSION})
set(CPACK_PACKAGE_VENDOR "the kavendor developers")
set(CPACK_PACKAGE_CONTACT "kavendor developers <kavendor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "re-indent and normalise Turbo Pascal and Object Pascal sources")
set(CPACK_PACKAGE_DESCRIPTION
"kavendor rewrites the Pascal sources of a directory from a settings menu
on an 80 x 25 text screen, or any files and trees from the command line as
a formatter for shells, editors (a language server) and CI: indentation by
block nesting, letter case, the keyword file's spellings and blank
compaction, strings and comments left as they are.  morandex rewrites one
source and writes its numbered WordStar listing, which it prints to PDF or
shows in the terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The face morandex prints its PDF in, which no library brings along.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
