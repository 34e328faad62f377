# Compiles a source that includes HEADER with the include directories listed
# in INCLUDES, one a line, and fails unless the result is EXPECT: "refused"
# (the header is not found) or "seen" (the source compiles).
#   cmake -DCOMPILER=c++ -DINCLUDES=FILE -DHEADER=dir/x.h -DEXPECT=refused
#         -DPROBE_DIR=DIR -P layer_probe.cmake
file(STRINGS ${INCLUDES} directories)
set(flags)
foreach(directory ${directories})
  list(APPEND flags -I${directory})
endforeach()
get_filename_component(name_only ${INCLUDES} NAME_WE)
string(MAKE_C_IDENTIFIER "${name_only}_${HEADER}" name)
set(probe ${PROBE_DIR}/${name}.cc)
file(WRITE ${probe} "#include \"${HEADER}\"\n")
execute_process(
  COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} ${probe}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "refused")
  if(result EQUAL 0)
    message(FATAL_ERROR "${HEADER} builds where it must be refused")
  endif()
  string(FIND "${output}" "${HEADER}: No such file or directory" missing)
  if(missing EQUAL -1)
    message(FATAL_ERROR "${HEADER} fails for another reason:\n${output}")
  endif()
elseif(EXPECT STREQUAL "seen")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${HEADER} does not build:\n${output}")
  endif()
else()
  message(FATAL_ERROR "EXPECT is refused or seen, not ${EXPECT}")
endif()
