#include "menu/menue.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "format/edit.h"
#include "format/hervorheben.h"
#include "format/tasten.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"

namespace {

constexpr std::uint8_t kSchwarz = 0;
constexpr std::uint8_t kHellgruen = 10;
constexpr std::uint8_t kHellcyan = 11;
constexpr std::uint8_t kWeiss = 15;
constexpr std::uint8_t kGelb = 14;

// The window of rows 19-23 that lists the subdirectories and key files.
constexpr int kListeOben = 19;
constexpr int kListeUnten = 23;
constexpr int kEingabezeile = 23;
constexpr std::size_t kNamensfeld = 13;

void Say(int X, int Y, const Str40& S) {
  crt::GotoXY(X, Y);
  Hervorheben(Str80(S.view()));
}

void Write_String(const Str40& S) {
  crt::TextColor(kHellgruen);
  crt::Write(S.view());
  crt::TextColor(kHellcyan);
}

void Ja_Nein(bool B) {
  crt::Write(" ");
  crt::TextColor(kHellgruen);
  crt::Write(B ? "  Ja" : "Nein");
  crt::TextColor(kHellcyan);
}

std::string_view Wahlname(char C) {
  switch (C) {
    case 'U':
      return "Unver\x84ndert lassen";
    case 'K':
      return "In Kleinbuchstaben umwandeln";
    case 'G':
      return "In Gro\xE1" "buchstaben umwandeln";
    case 'N':
      return "Normieren (1 Buchstabe gro\xE1, Rest klein)";
    default:
      return "";
  }
}

void Write_Wahl(char C) {
  crt::Write(" ");
  crt::TextColor(kHellgruen);
  crt::Write(Wahlname(C));
  crt::TextColor(kHellcyan);
}

void Loesche_Zeile_25(const Str40& Message) {
  crt::GotoXY(1, kEingabezeile);
  crt::Write(Message.view());
  crt::Write(" : ? ");
}

// Every name the search finds, right-aligned in a field of 13 characters
// (a longer name is written whole), one after the other: the window wraps and
// scrolls the output.
void Namen_Auflisten(std::string_view Muster) {
  dos::SearchRec Dname;
  for (int fehler = dos::FindFirst(Muster, dos::kAttrDirectory, Dname);
       fehler == dos::kOk; fehler = dos::FindNext(Dname)) {
    const std::string name = crt::cp437::FromHostName(Dname.Name);
    if (name.size() < kNamensfeld) {
      crt::Write(std::string(kNamensfeld - name.size(), ' '));
    }
    crt::Write(name);
  }
}

char Wahl_Eingeben() {
  crt::GotoXY(1, kEingabezeile);
  crt::Write("Normierungsmodus (G,K,N,U) ? ");
  for (;;) {
    const char c = Inkey();
    if (c == 'G' || c == 'K' || c == 'N' || c == 'U') return c;
  }
}

void Titelbild(const Menuekontext& k) {
  const Einstellungen& e = k.Einst;
  crt::TextBackground(kSchwarz);
  crt::TextColor(kGelb);
  crt::ClrScr();
  crt::Write(k.Texte.Banner);
  crt::TextColor(kHellcyan);
  Say(1, 3, "#D#irektionary  : ");
  Write_String(Str40(crt::cp437::FromHostName(e.Dir.view())));
  Say(1, 5, "#A#utomatische Neustrukturierung");
  Ja_Nein(e.Schachtelflag);
  Say(1, 7, "#O#ptimieren");
  Ja_Nein(e.Optimize);
  Say(1, 9, "#N#ormierungsmodus");
  Write_Wahl(e.Bearbeit);
  Say(1, 11, Str40(k.Texte.Strukturiere));
  Say(1, 13, "Umlaute von #C#PC umwandeln");
  Ja_Nein(e.Deutschflag);
  Say(1, 15, "#ESC# Beende KAVENDOR");
  Say(1, 17, "#L#ade Schl\x81sselworte");
  Ja_Nein(e.Geladen);

  crt::Window(1, kListeOben, crt::kSpalten, kListeUnten);
  crt::TextColor(kWeiss);
  Namen_Auflisten("*.   ");
  crt::TextColor(kHellgruen);
  Namen_Auflisten("TP?.KEY");
  crt::Window(1, 1, crt::kSpalten, crt::kZeilen);
  crt::TextColor(kHellcyan);
}

Str80 Aktuelles_Verzeichnis() { return Str80(dos::GetDir()); }

void Verzeichnis_Waehlen(Einstellungen& e) {
  // The field holds the path as the screen shows it, in the codes a typed
  // name has; the lookup finds each name so.
  e.Dir = Str80(crt::cp437::FromHostName(dos::GetDir()));
  Loesche_Zeile_25("Neues Dir");
  Edit(e.Dir);
  // However the edit ended, the text is where to go; a failure leaves the
  // program where it was, and the screen shows where it really is.
  (void)dos::ChDir(e.Dir.view());
  e.Dir = Aktuelles_Verzeichnis();
}

[[noreturn]] void Beenden() {
  crt::TextColor(kWeiss);
  crt::TextBackground(kSchwarz);
  crt::ClrScr();
  crt::Restore();
  std::exit(0);
}

bool IstMenuetaste(char c) {
  switch (c) {
    case taste::Esc:
    case 'A':
    case 'C':
    case 'D':
    case 'L':
    case 'N':
    case 'O':
    case 'S':
      return true;
    default:
      return false;
  }
}

char Menuetaste() {
  for (;;) {
    const char c = Inkey();
    if (IstMenuetaste(c)) return c;
  }
}

}  // namespace

void Menue(const Menuekontext& k) {
  Einstellungen& e = k.Einst;
  Titelbild(k);
  for (;;) {
    switch (Menuetaste()) {
      case 'S':
        if (e.Geladen) return;
        break;
      case 'N':
        e.Bearbeit = Wahl_Eingeben();
        break;
      case 'O':
        e.Optimize = !e.Optimize;
        break;
      case 'A':
        e.Schachtelflag = !e.Schachtelflag;
        break;
      case 'C':
        e.Deutschflag = !e.Deutschflag;
        break;
      case 'L':
        // A file that cannot be opened changes nothing; the row of L tells.
        (void)Lese_Schluessel(k.Wb, "tp.key", e.Geladen, k.Schluesseldir);
        break;
      case 'D':
        Verzeichnis_Waehlen(e);
        break;
      case static_cast<char>(taste::Esc):
        Beenden();
    }
    Titelbild(k);
  }
}
