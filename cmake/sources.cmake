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
  dos/memory_text.cc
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

# The dictionary and its lookup, which the engine sees.
set(DICTIONARY_SOURCES
  dictionary/dictionary.cc
  dictionary/key_index.cc
)

# The keyword file a dictionary is loaded from and written back to, which
# the start-up, the settings and the menus see.
set(KEYWORD_FILE_SOURCES
  keyword_file/key_sort.cc
  keyword_file/keys_advice.cc
  keyword_file/keyword_file.cc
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
  rewrite/made_ahead.cc
  rewrite/rewrite_advice.cc
  rewrite/run_sources.cc
  rewrite/source_encoding.cc
  rewrite/source_rewrite.cc
  rewrite/text_transform.cc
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

# The read-ahead of kavendor's runs, the menu's batch run and the
# formatter's: workers that read and transform the next files in memory
# while the run takes one after another in order.
set(READ_AHEAD_SOURCES
  read_ahead/deferred_close.cc
  read_ahead/descriptor_shares.cc
  read_ahead/directories.cc
  read_ahead/jobs.cc
  read_ahead/read_ahead.cc
  read_ahead/text_ring.cc
)

# The reader of WordStar dot-command documents and its two renderers: the
# pages as a PDF and as text for the terminal, which morandex's --pdf and
# --view link it for.
set(WORDSTAR_SOURCES
  wordstar/dot_command.cc
  wordstar/margin_text.cc
  wordstar/page.cc
  wordstar/page_setup.cc
  wordstar/paginator.cc
  wordstar/pdf_renderer.cc
  wordstar/sheet.cc
  wordstar/terminal_encoding.cc
  wordstar/terminal_renderer.cc
  wordstar/text_decoder.cc
)

# The settings of both programs' formatting: the list of the settings, the
# settings each place gives and their merge, the options of the settings,
# the settings files of a tree (kavendor.toml) and their lookup, the
# exclude globs they hold, and the keyword files the settings name.
set(SETTINGS_SOURCES
  settings/config_text.cc
  settings/exclude_glob.cc
  settings/given_settings.cc
  settings/keyword_files.cc
  settings/setting_kinds.cc
  settings/settings_file.cc
  settings/settings_lookup.cc
  settings/settings_options.cc
  settings/setup_check.cc
  settings/style_rules.cc
)

# The formatter in a project tree: the walk over its sources under the
# settings of the tree, line ranges, the lines git reports changed and the
# unified diff of a file's new text.
set(PROJECT_SOURCES
  project/changed_lines.cc
  project/diff_colour.cc
  project/edit_script.cc
  project/git.cc
  project/git_ignores.cc
  project/line_ranges.cc
  project/source_walk.cc
  project/subprocess.cc
  project/unified_diff.cc
)

# The editor protocol: the framing of messages, JSON-RPC dispatch, the open
# documents and the text edits of formatting, for a formatter given from
# outside.  It needs nothing of the rest of the tree.
set(LSP_SOURCES
  lsp/byte_stream.cc
  lsp/documents.cc
  lsp/formatting.cc
  lsp/framing.cc
  lsp/initialize.cc
  lsp/json_rpc.cc
  lsp/message_json.cc
  lsp/params.cc
  lsp/positions.cc
  lsp/server.cc
  lsp/text_edits.cc
  lsp/uri.cc
)

# The indentation fidelity measure, which bench/indent-fidelity runs: a
# scan of Pascal text of its own, linking nothing of the formatter it
# measures.
set(FIDELITY_SOURCES
  bench/fidelity/command.cc
  bench/fidelity/file_measure.cc
  bench/fidelity/line_match.cc
  bench/fidelity/pascal_scan.cc
)

# The formatter for editors and CI, which kavendor runs with arguments, and
# its server of the editor protocol.
set(FORMATTER_SOURCES
  formatter/binary_source.cc
  formatter/document_formatter.cc
  formatter/formatter.cc
  formatter/language_server.cc
  formatter/print_config.cc
  formatter/run_summary.cc
  formatter/source_jobs.cc
  formatter/source_text.cc
  formatter/sources.cc
)

set(KAVENDOR_SOURCES
  kavendor/batch_run.cc
  kavendor/command_line.cc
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
  ${KEYWORD_FILE_SOURCES}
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
  dictionary/key_index_test.cc
  dos/full_directory_test.cc
  dos/memory_text_test.cc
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
  formatter/run_summary_test.cc
  formatter/source_text_test.cc
  kavendor/batch_read_ahead_test.cc
  kavendor/batch_run_attributes_test.cc
  kavendor/batch_run_fault_test.cc
  kavendor/batch_run_test.cc
  keyword_file/key_sort_test.cc
  keyword_file/keyword_file_fault_test.cc
  keyword_file/keyword_file_test.cc
  morandex/file_names_test.cc
  morandex/listing_commands_test.cc
  morandex/listing_file_test.cc
  morandex/listing_line_test.cc
  morandex/run_test.cc
  read_ahead/deferred_close_test.cc
  read_ahead/read_ahead_test.cc
  read_ahead/text_ring_test.cc
  rewrite/source_encoding_test.cc
  rewrite/source_rewrite_test.cc
  runtime/errors_test.cc
  runtime/signals_test.cc
  startup/console_defaults_test.cc
  startup/startup_test.cc
  structured/keywords_test.cc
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

# The tests of the folders that have test programs of their own, each
# linking only its folder's library.
set(WORDSTAR_TEST_SOURCES
  wordstar/paginator_test.cc
  wordstar/pdf_renderer_test.cc
  wordstar/sheet_test.cc
  wordstar/terminal_renderer_test.cc
  wordstar/text_decoder_test.cc
)

set(SETTINGS_TEST_SOURCES
  settings/exclude_glob_test.cc
  settings/setting_kinds_test.cc
  settings/settings_file_test.cc
  settings/settings_lookup_test.cc
  settings/style_rules_test.cc
)

set(PROJECT_TEST_SOURCES
  project/changed_lines_test.cc
  project/diff_colour_test.cc
  project/edit_script_test.cc
  project/line_ranges_test.cc
  project/source_walk_test.cc
  project/subprocess_test.cc
  project/unified_diff_test.cc
)

set(LSP_TEST_SOURCES
  lsp/byte_stream_test.cc
  lsp/framing_test.cc
  lsp/server_test.cc
  lsp/text_edits_test.cc
  lsp/uri_test.cc
)

set(FIDELITY_TEST_SOURCES
  bench/fidelity/command_test.cc
  bench/fidelity/file_measure_test.cc
  bench/fidelity/line_match_test.cc
  bench/fidelity/pascal_scan_test.cc
)
