# The source files of every build, relative to the top of the tree, a list
# for each folder: one library each (cmake/layers.cmake).  The main build,
# the fuzz build and the benchmarks take them from here.

set(TEXT_SOURCES
  text/cp437.cc
  text/strings.cc
  text/utf8.cc
)

set(RUNTIME_SOURCES
  runtime/cores.cc
  runtime/errors.cc
  runtime/failure_advice.cc
  runtime/program_exit.cc
  runtime/signals.cc
  runtime/standard_streams.cc
  runtime/status.cc
)

set(DOS_SOURCES
  dos/dir_lock.cc
  dos/dir_search.cc
  dos/disk.cc
  dos/dos_path.cc
  dos/files.cc
  dos/full_directory.cc
  dos/missing_path.cc
  dos/name_list.cc
  dos/path.cc
  dos/text_file.cc
  dos/work_files.cc
)

set(CONSOLE_SOURCES
  console/console.cc
  console/io.cc
  console/key_decoder.cc
  console/keys.cc
  console/screen.cc
  console/snapshot.cc
  console/terminal_display.cc
  console/terminal_keys.cc
  console/terminal_mode.cc
  console/terminal_type.cc
)

set(DICTIONARY_SOURCES
  dictionary/dictionary.cc
  dictionary/key_index.cc
  dictionary/key_sort.cc
  dictionary/keys_advice.cc
)

set(ENGINE_SOURCES
  engine/comment_scan.cc
  engine/line_pass.cc
  engine/masking.cc
  engine/nesting.cc
  engine/pipeline.cc
  engine/rewrite_pass.cc
  engine/rewritten_line.cc
  engine/word_scan.cc
)

# The structured style's engine: the reading of a whole source and its
# layout.
set(STRUCTURED_SOURCES
  structured/house_style.cc
  structured/indenter.cc
  structured/reader.cc
  structured/reader_declarations.cc
  structured/reader_statements.cc
  structured/keywords.cc
  structured/layout.cc
  structured/partial_run.cc
  structured/reserved_case.cc
  structured/structured_style.cc
  structured/tokenizer.cc
)

set(REWRITE_SOURCES
  rewrite/file_pass.cc
  rewrite/rewrite_advice.cc
  rewrite/run_sources.cc
  rewrite/source_encoding.cc
  rewrite/source_rewrite.cc
)

set(UI_SOURCES
  ui/highlight.cc
  ui/key_input.cc
  ui/line_count.cc
  ui/line_editor.cc
  ui/settings_menu.cc
)

set(STARTUP_SOURCES
  startup/command_line.cc
  startup/console_defaults.cc
  startup/installed_files.cc
  startup/keyword_search.cc
  startup/startup.cc
)

# The plain reference forms of the engine's stages, which only the tests,
# benchmarks and fuzz targets link.
set(ENGINE_REFERENCE_SOURCES
  engine/reference/compaction.cc
  engine/reference/letter_case.cc
  engine/reference/masking.cc
  engine/reference/nesting.cc
  engine/reference/pipeline.cc
  engine/reference/spelling.cc
  engine/reference/strings.cc
)

# The formatter for editors and CI, which kavendor runs with arguments, and
# its server of the editor protocol.
set(FORMATTER_SOURCES
  formatter/document_formatter.cc
  formatter/formatter.cc
  formatter/language_server.cc
  formatter/print_config.cc
  formatter/source_text.cc
  formatter/sources.cc
)

set(KAVENDOR_SOURCES
  kavendor/batch_run.cc
  kavendor/command_line.cc
  kavendor/deferred_close.cc
  kavendor/descriptor_shares.cc
  kavendor/prefetch.cc
  kavendor/text_ring.cc
)

set(MORANDEX_SOURCES
  morandex/command_line.cc
  morandex/document_file.cc
  morandex/file_names.cc
  morandex/file_run.cc
  morandex/listing_advice.cc
  morandex/listing_commands.cc
  morandex/listing_file.cc
  morandex/listing_line.cc
  morandex/listing_output.cc
  morandex/morandex.cc
  morandex/open_again.cc
  morandex/open_files.cc
  morandex/pager.cc
)

# Every library below the programs, in the order the layers build on each
# other, for the fuzz build.
set(CORE_SOURCES
  ${TEXT_SOURCES}
  ${RUNTIME_SOURCES}
  ${DOS_SOURCES}
  ${CONSOLE_SOURCES}
  ${DICTIONARY_SOURCES}
  ${ENGINE_SOURCES}
  ${STRUCTURED_SOURCES}
  ${REWRITE_SOURCES}
  ${UI_SOURCES}
  ${STARTUP_SOURCES}
)

set(TEST_SOURCES
  console/console_pty_test.cc
  console/console_test.cc
  console/key_decoder_test.cc
  console/screen_test.cc
  console/snapshot_test.cc
  console/terminal_display_test.cc
  dictionary/dictionary_fault_test.cc
  dictionary/dictionary_test.cc
  dictionary/key_index_test.cc
  dictionary/key_sort_test.cc
  dos/full_directory_test.cc
  dos/dir_search_test.cc
  dos/dos_path_test.cc
  dos/disk_test.cc
  dos/files_test.cc
  dos/name_list_test.cc
  dos/path_test.cc
  dos/text_file_test.cc
  engine/compaction_test.cc
  engine/letter_case_test.cc
  engine/reference/reference_comparison_test.cc
  engine/reference/strings_test.cc
  engine/markers_test.cc
  engine/masking_test.cc
  engine/nesting_test.cc
  engine/spelling_test.cc
  engine/word_scan_test.cc
  formatter/document_formatter_test.cc
  formatter/ordered_pool_test.cc
  kavendor/batch_read_ahead_test.cc
  kavendor/batch_run_attributes_test.cc
  kavendor/batch_run_fault_test.cc
  kavendor/batch_run_test.cc
  kavendor/deferred_close_test.cc
  kavendor/text_ring_test.cc
  morandex/file_names_test.cc
  morandex/listing_commands_test.cc
  morandex/listing_file_test.cc
  morandex/listing_line_test.cc
  morandex/run_test.cc
  rewrite/source_encoding_test.cc
  rewrite/source_rewrite_test.cc
  runtime/errors_test.cc
  runtime/signals_test.cc
  startup/console_defaults_test.cc
  startup/startup_test.cc
  structured/structured_style_test.cc
  tests/command_line_test.cc
  tests/completions_test.cc
  tests/eglot_test.cc
  tests/formatter_test.cc
  tests/hostile_input_test.cc
  tests/kavendor_test.cc
  tests/language_server_test.cc
  tests/morandex_test.cc
  tests/neovim_test.cc
  tests/process_test.cc
  tests/safe_defaults_test.cc
  tests/workflow_test.cc
  text/cp437_test.cc
  text/strings_test.cc
  text/utf8_test.cc
  ui/highlight_test.cc
  ui/key_input_test.cc
  ui/line_editor_test.cc
  ui/settings_menu_test.cc
)
