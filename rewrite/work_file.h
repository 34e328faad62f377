// The work file TEMP.PAS in the current directory, through which a source
// file is rewritten in place: the input is read while TEMP.PAS is written,
// and only after both are closed does TEMP.PAS take the input's place, in
// one rename, so that the input's name holds the whole old or the whole new
// text at every moment.
#pragma once

#include <string_view>

#include "dos/text_file.h"

inline constexpr const char* kWorkFile = "TEMP.PAS";

// Whether a name of the current directory's listing is the work file, in
// whatever case its letters are.
bool IsWorkFileName(std::string_view name);

// Creates TEMP.PAS as target.  Whatever holds that name already (a file the
// program did not create, a link, a pipe, a device, a directory) is never
// opened nor changed: the program ends with error 80 (file exists) before
// anything has changed.  A listing of the current directory names the
// candidates of the lookup of TEMP.PAS in any case (see ResolvePath).
void CreateWorkFile(dos::TextFile& target,
                    const dos::DirectoryListing* listing = nullptr);

// After the pass over source: copies what the pass did not read (text behind
// "END." or behind a Ctrl-Z) behind the rewritten lines, closes both files
// and puts TEMP.PAS, with the input's owner, group, permission bits,
// extended attributes and ACL, in the input's place under the name the
// directory holds for it.  Every step
// is checked and a failure is fatal; the input then stays as it was and
// TEMP.PAS is removed.
void PutWorkFileInPlace(dos::TextFile& source, dos::TextFile& target);
