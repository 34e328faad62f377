# Tests that hold the layers of cmake/layers.cmake: a source of a layer is
# compiled with that layer's include directories, so that an include of a
# folder it does not link (directly, or publicly through one it links) must
# fail to build, and one of a folder it links must build.

# Each case: the layer, the header one of its sources includes, and whether
# the build refuses it or sees it.
set(kav_layer_cases
  "engine dos/disk.h refused"
  "engine keyword_file/keyword_file.h refused"
  "engine dictionary/dictionary.h seen"
  "engine engine/pipeline.h seen"
  "dictionary dos/disk.h refused"
  "dictionary runtime/status.h refused"
  "structured rewrite/source_rewrite.h refused"
  "lsp engine/pipeline.h refused"
  "project dos/disk.h refused"
  "project settings/given_settings.h seen"
  "formatter console/console.h refused"
  "ui keyword_file/keyword_file.h seen"
  "kavendor_lib keyword_file/keyword_file.h refused"
  "kavendor_lib console/console.h seen"
  "kavendor_lib morandex/morandex.h refused"
  "morandex_lib formatter/formatter.h refused"
)

foreach(case ${kav_layer_cases})
  separate_arguments(case)
  list(GET case 0 layer)
  list(GET case 1 header)
  list(GET case 2 expect)
  set(includes ${CMAKE_BINARY_DIR}/layers/${layer}.includes)
  if(NOT layer IN_LIST kav_layers_listed)
    file(GENERATE OUTPUT ${includes} CONTENT
      "$<JOIN:$<TARGET_PROPERTY:${layer},INCLUDE_DIRECTORIES>,\n>\n")
    list(APPEND kav_layers_listed ${layer})
  endif()
  add_test(NAME "Layers.${layer}_${expect}_${header}"
           COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER}
                   -DINCLUDES=${includes} -DHEADER=${header} -DEXPECT=${expect}
                   -DPROBE_DIR=${CMAKE_BINARY_DIR}/layers/probes
                   -P ${CMAKE_SOURCE_DIR}/cmake/layer_probe.cmake)
endforeach()
