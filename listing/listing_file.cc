#include "listing/listing_file.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "platform/work_files.h"

namespace {

// The listing's name ends in ".TXT"; its work file ends in ".$$$" instead.
std::string Arbeitsname(const std::string& Zielname) {
  return Zielname.substr(0, Zielname.size() - 4) + ".$$$";
}

// What holds the listing's name now: nothing (false), or an ordinary file
// other than the source, whose status is put in vorhanden.  Anything else
// is refused.
bool Vorhandene_Liste(const std::string& Zielname, const dos::TextFile& Quelle,
                      std::string& host, struct stat& vorhanden,
                      const char* step) {
  dos::Check(dos::ResolvePath(Zielname, host), step);
  if (::lstat(host.c_str(), &vorhanden) != 0) {
    if (errno == ENOENT) return false;
    dos::Fatal(dos::FromErrno(errno, dos::kAccessDenied), step);
  }
  const struct stat& quelle = Quelle.Opened();
  if (!S_ISREG(vorhanden.st_mode) || (vorhanden.st_dev == quelle.st_dev &&
                                      vorhanden.st_ino == quelle.st_ino)) {
    dos::Fatal(dos::kAccessDenied, step);
  }
  return true;
}

}  // namespace

void Liste_Anlegen(const std::string& Zielname, const dos::TextFile& Quelle,
                   dos::TextFile& Ziel, dos::Textpuffer& Puffer,
                   const char* step) {
  std::string host;
  struct stat vorhanden;
  // A new listing gets the permission bits any new file gets; one that
  // replaces another takes over that one's at the end.
  const unsigned mode =
      Vorhandene_Liste(Zielname, Quelle, host, vorhanden, step) ? 0600 : 0666;
  Ziel.Assign(Arbeitsname(Zielname), Puffer);
  dos::Check(Ziel.CreateNew(mode), step);
}

void Liste_Einsetzen(const std::string& Zielname, const dos::TextFile& Quelle,
                     dos::TextFile& Ziel, const char* step) {
  std::string host;
  struct stat vorhanden;
  if (Vorhandene_Liste(Zielname, Quelle, host, vorhanden, step)) {
    dos::Check(Ziel.Close(vorhanden), step);
  } else {
    dos::Check(Ziel.Close(), step);
  }
  dos::RenameOver(Ziel, host, step);
}
