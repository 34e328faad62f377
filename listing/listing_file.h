// The listing NAME.TXT beside the source.  It is written to the work file
// NAME.$$$ beside it, which replaces it once complete: so the listing is
// never written through a link, onto a pipe or a device, nor onto the
// source, and a failure leaves the listing that was there before.
#pragma once

#include <string>

#include "platform/text_file.h"

// Creates the work file of the listing Zielname as Ziel.  Refused, with
// error 5 at step, when Zielname is held by anything but an ordinary file
// other than the source (open as Quelle): a link, a pipe, a device, a
// directory, the source itself.  An existing work file is error 80.
void Liste_Anlegen(const std::string& Zielname, const dos::TextFile& Quelle,
                   dos::TextFile& Ziel, dos::Textpuffer& Puffer,
                   const char* step);

// Closes the complete work file and puts it in the place of Zielname, with
// the owner, group and permission bits of the listing it replaces.  Zielname
// is looked at again right before: what holds it then is refused as above.
void Liste_Einsetzen(const std::string& Zielname, const dos::TextFile& Quelle,
                     dos::TextFile& Ziel, const char* step);
