#include "format/edit.h"

#include <algorithm>
#include <cstdint>

#include "format/tasten.h"
#include "platform/console.h"

char E_Bewegung = 0;

namespace {

// Old is a copy of a Pascal string of at most 255 characters.
constexpr std::size_t kOldMax = 255;
// Ctrl+T deletes this many characters from the cursor on, not the whole rest.
constexpr std::size_t kClrendAnzahl = 80;

class Editor {
 public:
  Editor(std::string& eingabe, std::size_t kapazitaet)
      : Eingabe(eingabe),
        Kapazitaet(kapazitaet),
        Old(eingabe.substr(0, kOldMax)),
        Xp(crt::WhereX()),
        Yp(crt::WhereY()) {}

  void Laufen();

 private:
  // Acts on one key; true when the edit ends at once without a redraw.
  bool Handeln(std::uint8_t Zeichen);
  void Zeichen_Eintragen(char c);
  void Wiederherstellen();
  void Bildaufbau();
  std::size_t Laenge() const { return Eingabe.size(); }

  std::string& Eingabe;
  const std::size_t Kapazitaet;
  const std::string Old;
  const int Xp, Yp;
  std::size_t Zeiger = 1;
  bool Einfueg = true;
};

bool EndetEdit(std::uint8_t code) {
  switch (code) {
    case taste::Pos1:
    case taste::Posend:
    case taste::Pageup:
    case taste::Pagedn:
    case taste::Up:
    case taste::Down:
    case taste::Clrline:
    case taste::Help:
      return true;
    default:
      return false;
  }
}

void Editor::Laufen() {
  crt::Write(Eingabe);
  crt::GotoXY(Xp, Yp);
  for (;;) {
    const std::uint8_t Zeichen = Taste();
    if (Handeln(Zeichen)) {
      E_Bewegung = static_cast<char>(Zeichen);
      return;
    }
    Bildaufbau();
    if (Zeichen == taste::Cr) return;
    if (Zeichen == taste::Esc) {
      // The field stays as last drawn; only the variable gets its old text.
      Wiederherstellen();
      E_Bewegung = static_cast<char>(taste::Esc);
      return;
    }
  }
}

bool Editor::Handeln(std::uint8_t Zeichen) {
  if (EndetEdit(Zeichen)) return true;
  switch (Zeichen) {
    case taste::Ins:
      Einfueg = !Einfueg;
      break;
    case taste::Del:
      if (Zeiger > 1) {
        Eingabe.erase(Zeiger - 2, 1);
        --Zeiger;
      }
      break;
    case taste::Left:
      if (Zeiger > 1) --Zeiger;
      break;
    case taste::Right:
      if (Zeiger <= Laenge()) ++Zeiger;
      break;
    case taste::Start:
      Zeiger = 1;
      break;
    case taste::Ende:
      Zeiger = Laenge() + 1;
      break;
    case taste::Clr:
      if (Zeiger <= Laenge()) Eingabe.erase(Zeiger - 1, 1);
      break;
    case taste::Loesche:
      Eingabe.clear();
      Zeiger = 1;
      break;
    case taste::Clrend:
      if (Zeiger <= Laenge()) Eingabe.erase(Zeiger - 1, kClrendAnzahl);
      break;
    case taste::Restore:
      Wiederherstellen();
      Zeiger = Laenge() + 1;
      break;
    default:
      if (Zeichen >= 32) Zeichen_Eintragen(static_cast<char>(Zeichen));
      break;
  }
  return false;
}

void Editor::Zeichen_Eintragen(char c) {
  if (Einfueg) {
    Eingabe.insert(Zeiger - 1, 1, c);
    if (Laenge() > Kapazitaet) Eingabe.pop_back();
  } else if (Zeiger <= Laenge()) {
    Eingabe[Zeiger - 1] = c;
  } else if (Laenge() < Kapazitaet) {
    Eingabe.push_back(c);
  }
  ++Zeiger;
  if (Zeiger > Kapazitaet) Zeiger = std::max<std::size_t>(Laenge(), 1);
}

void Editor::Wiederherstellen() { Eingabe = Old.substr(0, Kapazitaet); }

void Editor::Bildaufbau() {
  crt::GotoXY(Xp, Yp);
  crt::ClrEol();
  crt::Write(Eingabe);
  crt::GotoXY(Xp + static_cast<int>(Zeiger) - 1, Yp);
}

}  // namespace

void Edit(std::string& Eingabe, std::size_t Kapazitaet) {
  if (Eingabe.size() > Kapazitaet) Eingabe.resize(Kapazitaet);
  E_Bewegung = 0;
  Editor(Eingabe, Kapazitaet).Laufen();
}
