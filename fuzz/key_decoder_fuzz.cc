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

#include "console/key_decoder.h"

namespace {

void ExpectCase(bool ok, const char* was) {
  if (!ok) {
    std::fprintf(stderr, "%s\n", was);
    std::abort();
  }
}

void Collect(console::KeyDecoder& d, console::KeyDecoder::Millis now,
             std::string& keys) {
  for (int k = d.Next(now); k >= 0; k = d.Next(now)) {
    ExpectCase(k <= 0xFF, "key out of range");
    keys.push_back(static_cast<char>(k));
  }
}

std::string Drain(console::KeyDecoder& d, console::KeyDecoder::Millis now) {
  std::string keys;
  Collect(d, now, keys);
  // Everything still held back is decided after the waiting time.
  for (int round = 0; round < 4 && d.WaitMs(now) >= 0; ++round) {
    now += console::KeyDecoder::kEscapeWait;
    Collect(d, now, keys);
  }
  ExpectCase(d.WaitMs(now) < 0, "bytes held back after the waiting time");
  ExpectCase(d.Next(now) < 0, "key left after the end");
  return keys;
}

// A run of parameter bytes longer than any sequence the decoder waits for
// ends a sequence by its length, which depends on how much came at once.
bool OverlongSequence(std::string_view bytes) {
  std::size_t run = 0;
  for (char c : bytes) {
    run = (c >= 0x20 && c <= 0x3F) ? run + 1 : 0;
    if (run >= 28) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  console::KeyDecoder whole;
  whole.Feed(bytes, 1000);
  const std::string keys_whole = Drain(whole, 1000);
  ExpectCase(keys_whole.size() <= bytes.size(), "more keys than bytes");

  if (!OverlongSequence(bytes)) {
    console::KeyDecoder single;
    std::string keys_single;
    for (char c : bytes) {
      single.Feed(std::string_view(&c, 1), 1000);
      Collect(single, 1000, keys_single);
    }
    keys_single += Drain(single, 1000);
    ExpectCase(keys_single == keys_whole, "keys depend on how the bytes came");
  }

  // Each byte after the waiting time: nothing of one byte may be kept for
  // the next.
  console::KeyDecoder slow;
  std::string keys_slow;
  std::string keys_alone;
  console::KeyDecoder::Millis now = 1000;
  for (char c : bytes) {
    slow.Feed(std::string_view(&c, 1), now);
    keys_slow += Drain(slow, now);
    now += 10 * console::KeyDecoder::kEscapeWait;
    console::KeyDecoder alone;
    alone.Feed(std::string_view(&c, 1), 0);
    keys_alone += Drain(alone, 0);
  }
  ExpectCase(keys_slow == keys_alone,
             "a byte decoded after the waiting time "
             "depends on the bytes before it");

  bool plain = true;
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u == 0x1B || u >= 0x7F) plain = false;
  }
  if (plain) ExpectCase(keys_whole == bytes, "plain bytes changed");

  // A Ctrl-Break typed ahead is taken out of the keys that wait; the other
  // keys stay, second codes of two-code keys included.
  console::KeyDecoder ahead;
  ahead.Feed(bytes, 1000);
  console::KeyDecoder counter;
  counter.Feed(bytes, 1000);
  std::string waiting;
  Collect(counter, 1000, waiting);
  while (ahead.TakeKey(3)) {
  }
  std::string expected;
  for (std::size_t i = 0; i < waiting.size(); ++i) {
    if (waiting[i] == 0 && i + 1 < waiting.size()) {
      expected += waiting.substr(i, 2);
      ++i;
    } else if (waiting[i] != 3) {
      expected.push_back(waiting[i]);
    }
  }
  expected += keys_whole.substr(waiting.size());
  ExpectCase(Drain(ahead, 1000) == expected, "TakeKey took the wrong keys");
  return 0;
}
