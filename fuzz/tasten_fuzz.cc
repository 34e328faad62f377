// The terminal key decoder on any byte stream.
//
// What must always hold: no crash or sanitizer report; every key is a byte;
// no more keys come out than bytes went in; once the waiting time has passed
// nothing is held back; the same bytes give the same keys whether they come
// in one piece or byte by byte (as long as no time passes between them);
// bytes that come each after the waiting time give the keys that each of
// them gives alone; and a stream without Esc, DEL and bytes of 0x80 or above
// comes out as it went in.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/key_decoder.h"

namespace {

void Pruefe(bool ok, const char* was) {
  if (!ok) {
    std::fprintf(stderr, "%s\n", was);
    std::abort();
  }
}

void Abholen(crt::KeyDecoder& d, crt::KeyDecoder::Millis jetzt,
             std::string& keys) {
  for (int k = d.Next(jetzt); k >= 0; k = d.Next(jetzt)) {
    Pruefe(k <= 0xFF, "key out of range");
    keys.push_back(static_cast<char>(k));
  }
}

std::string Ausklingen(crt::KeyDecoder& d, crt::KeyDecoder::Millis jetzt) {
  std::string keys;
  Abholen(d, jetzt, keys);
  // Everything still held back is decided after the waiting time.
  for (int runde = 0; runde < 4 && d.WaitMs(jetzt) >= 0; ++runde) {
    jetzt += crt::KeyDecoder::kEscapeWait;
    Abholen(d, jetzt, keys);
  }
  Pruefe(d.WaitMs(jetzt) < 0, "bytes held back after the waiting time");
  Pruefe(d.Next(jetzt) < 0, "key left after the end");
  return keys;
}

// A run of parameter bytes longer than any sequence the decoder waits for
// ends a sequence by its length, which depends on how much came at once.
bool Ueberlange_Folge(std::string_view bytes) {
  std::size_t lauf = 0;
  for (char c : bytes) {
    lauf = (c >= 0x20 && c <= 0x3F) ? lauf + 1 : 0;
    if (lauf >= 28) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  crt::KeyDecoder ganz;
  ganz.Feed(bytes, 1000);
  const std::string keys_ganz = Ausklingen(ganz, 1000);
  Pruefe(keys_ganz.size() <= bytes.size(), "more keys than bytes");

  if (!Ueberlange_Folge(bytes)) {
    crt::KeyDecoder einzeln;
    std::string keys_einzeln;
    for (char c : bytes) {
      einzeln.Feed(std::string_view(&c, 1), 1000);
      Abholen(einzeln, 1000, keys_einzeln);
    }
    keys_einzeln += Ausklingen(einzeln, 1000);
    Pruefe(keys_einzeln == keys_ganz, "keys depend on how the bytes came");
  }

  // Each byte after the waiting time: nothing of one byte may be kept for
  // the next.
  crt::KeyDecoder langsam;
  std::string keys_langsam;
  std::string keys_allein;
  crt::KeyDecoder::Millis jetzt = 1000;
  for (char c : bytes) {
    langsam.Feed(std::string_view(&c, 1), jetzt);
    keys_langsam += Ausklingen(langsam, jetzt);
    jetzt += 10 * crt::KeyDecoder::kEscapeWait;
    crt::KeyDecoder allein;
    allein.Feed(std::string_view(&c, 1), 0);
    keys_allein += Ausklingen(allein, 0);
  }
  Pruefe(keys_langsam == keys_allein, "a byte decoded after the waiting time "
                                      "depends on the bytes before it");

  bool schlicht = true;
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u == 0x1B || u >= 0x7F) schlicht = false;
  }
  if (schlicht) Pruefe(keys_ganz == bytes, "plain bytes changed");

  // A Ctrl-Break typed ahead is taken out of the keys that wait; the other
  // keys stay, second codes of two-code keys included.
  crt::KeyDecoder vorab;
  vorab.Feed(bytes, 1000);
  crt::KeyDecoder zaehler;
  zaehler.Feed(bytes, 1000);
  std::string wartend;
  Abholen(zaehler, 1000, wartend);
  while (vorab.TakeKey(3)) {
  }
  std::string erwartet;
  for (std::size_t i = 0; i < wartend.size(); ++i) {
    if (wartend[i] == 0 && i + 1 < wartend.size()) {
      erwartet += wartend.substr(i, 2);
      ++i;
    } else if (wartend[i] != 3) {
      erwartet.push_back(wartend[i]);
    }
  }
  erwartet += keys_ganz.substr(wartend.size());
  Pruefe(Ausklingen(vorab, 1000) == erwartet, "TakeKey took the wrong keys");
  return 0;
}
