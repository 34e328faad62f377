// morandex, the interactive structurer: the user picks one source file,
// which is rewritten in place, then a keyword file, and gets a WordStar
// listing of the file next to it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "dictionary/dictionary.h"
#include "dos/dir_lock.h"
#include "dos/disk.h"
#include "dos/files.h"
#include "dos/text_file.h"
#include "engine/settings.h"
#include "rewrite/source_rewrite.h"
#include "runtime/status.h"
#include "text/bounded_string.h"
#include "ui/settings_menu.h"

namespace morandex {

inline constexpr std::size_t kMorandexCapacity = 1000;

// What the program keeps for the whole run.
struct Morandex {
  // On the host's disk, or on the disk given, which must outlive it.
  explicit Morandex(dos::Disk& on = dos::HostDisk())
      : disk(on), source(on), target(on) {}

  dos::Disk& disk;
  engine::Settings settings;
  ui::MenuState menu;
  dictionary::Dictionary dictionary{kMorandexCapacity};
  text::Str80 keyword_dir;      // the directory of the keyword file loaded last
  text::Filename file_name;     // the chosen source, upper case, as typed
  text::Filename spelling;      // the same as typed: what the file is found by
  text::Filename keyword_name;  // the keyword file typed for the listing
  // The rewrite of the chosen source, from its open to its commit.
  std::unique_ptr<rewrite::SourceRewrite> rewrite;
  // The rewritten source read again for the listing, and the listing.
  dos::TextFile source;
  dos::TextFile target;
  // Held from the creation of a work file until it has taken its original's
  // place; never while the program waits for a key.
  dos::DirectoryLocks locks;
  // The date the listing's footer carries.
  std::function<dos::Date()> today = dos::GetDate;
};

// The dictionary from TP.KEY of the start directory or the fallback, then the
// change to the start directory (every failure there silent but a keyword
// file's once it was open, which comes back).
runtime::Status StartMorandex(Morandex& program);

// One run after the menu: the file choice, the rewrite through TEMP.PAS, the
// keyword choice, the listing, and the reload of TP.KEY from the keyword
// directory.  Returns early, with nothing more done, when the user gives no
// file name or the rewritten file cannot be opened again.  A failure comes
// back about the file it concerns, with the rest undone, for the program to
// end with.
runtime::Status RunOnce(Morandex& program);

// A failure of the rewrite of the chosen source, about the source as the
// user typed it and its work file TEMP.PAS as the disk spells it.
runtime::Status AboutTheRewrite(const Morandex& program,
                                runtime::Status status);

// The menu cycle; ends only through the menu's Esc or with the fatal report
// of a failure.
[[noreturn]] void MainLoop(Morandex& program);

}  // namespace morandex
