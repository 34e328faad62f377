/*
 * Maps a word to its Kw through a hash table built at compile time from a sorted list. Both ways
 * in refuse lengths outside 2 to 16, then make a Key folded to lower case for Find: KeywordOf byte
 * by byte, as the table's own keys are made, KeywordOfPadded eight bytes at a time on
 * little-endian machines. Both must give the same Key for the same word, or Find would miss it.
 */
#include "structured/keywords.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace structured {

namespace {

struct Entry {
  std::string_view name;  // lower case
  Kw kw;
};

// Sorted by name, so that none is there twice.
constexpr Entry kEntries[] = {
    {"abstract", Kw::kAbstract},
    {"alias", Kw::kDirective},
    {"and", Kw::kAnd},
    {"array", Kw::kArray},
    {"as", Kw::kAs},
    {"asm", Kw::kAsm},
    {"assembler", Kw::kDirective},
    {"automated", Kw::kAutomated},
    {"begin", Kw::kBegin},
    {"case", Kw::kCase},
    {"cdecl", Kw::kDirective},
    {"class", Kw::kClass},
    {"compilerproc", Kw::kDirective},
    {"const", Kw::kConst},
    {"constructor", Kw::kConstructor},
    {"deprecated", Kw::kDirective},
    {"destructor", Kw::kDestructor},
    {"dispinterface", Kw::kDispinterface},
    {"div", Kw::kDiv},
    {"do", Kw::kDo},
    {"downto", Kw::kDownto},
    {"dynamic", Kw::kDirective},
    {"else", Kw::kElse},
    {"end", Kw::kEnd},
    {"except", Kw::kExcept},
    {"experimental", Kw::kDirective},
    {"export", Kw::kDirective},
    {"exports", Kw::kExports},
    {"external", Kw::kExternal},
    {"far", Kw::kDirective},
    {"file", Kw::kFile},
    {"final", Kw::kDirective},
    {"finalization", Kw::kFinalization},
    {"finally", Kw::kFinally},
    {"for", Kw::kFor},
    {"forward", Kw::kForward},
    {"function", Kw::kFunction},
    {"generic", Kw::kGeneric},
    {"goto", Kw::kGoto},
    {"hardfloat", Kw::kDirective},
    {"helper", Kw::kHelper},
    {"if", Kw::kIf},
    {"implementation", Kw::kImplementation},
    {"in", Kw::kIn},
    {"inherited", Kw::kInherited},
    {"initialization", Kw::kInitialization},
    {"inline", Kw::kDirective},
    {"interface", Kw::kInterface},
    {"internconst", Kw::kDirective},
    {"internproc", Kw::kDirective},
    {"interrupt", Kw::kDirective},
    {"iocheck", Kw::kDirective},
    {"is", Kw::kIs},
    {"label", Kw::kLabel},
    {"library", Kw::kLibrary},
    {"local", Kw::kDirective},
    {"message", Kw::kDirective},
    {"mod", Kw::kMod},
    {"ms_abi_default", Kw::kDirective},
    {"mwpascal", Kw::kDirective},
    {"near", Kw::kDirective},
    {"nil", Kw::kNil},
    {"noreturn", Kw::kDirective},
    {"nostackframe", Kw::kDirective},
    {"not", Kw::kNot},
    {"objccategory", Kw::kObjcClass},
    {"objcclass", Kw::kObjcClass},
    {"objcprotocol", Kw::kObjcClass},
    {"object", Kw::kObject},
    {"of", Kw::kOf},
    {"oldfpccall", Kw::kDirective},
    {"on", Kw::kOn},
    {"operator", Kw::kOperator},
    {"optional", Kw::kOptional},
    {"or", Kw::kOr},
    {"otherwise", Kw::kOtherwise},
    {"out", Kw::kOut},
    {"overload", Kw::kDirective},
    {"override", Kw::kDirective},
    {"package", Kw::kPackage},
    {"packed", Kw::kPacked},
    {"pascal", Kw::kDirective},
    {"platform", Kw::kDirective},
    {"private", Kw::kPrivate},
    {"procedure", Kw::kProcedure},
    {"program", Kw::kProgram},
    {"property", Kw::kProperty},
    {"protected", Kw::kProtected},
    {"public", Kw::kPublic},
    {"published", Kw::kPublished},
    {"raise", Kw::kRaise},
    {"record", Kw::kRecord},
    {"register", Kw::kDirective},
    {"reintroduce", Kw::kDirective},
    {"repeat", Kw::kRepeat},
    {"required", Kw::kOptional},
    {"resourcestring", Kw::kResourcestring},
    {"rtlproc", Kw::kDirective},
    {"safecall", Kw::kDirective},
    {"saveregisters", Kw::kDirective},
    {"sealed", Kw::kSealed},
    {"set", Kw::kSet},
    {"shl", Kw::kShl},
    {"shr", Kw::kShr},
    {"softfloat", Kw::kDirective},
    {"specialize", Kw::kSpecialize},
    {"static", Kw::kDirective},
    {"stdcall", Kw::kDirective},
    {"strict", Kw::kStrict},
    {"string", Kw::kString},
    {"sysv_abi_default", Kw::kDirective},
    {"then", Kw::kThen},
    {"threadvar", Kw::kThreadvar},
    {"to", Kw::kTo},
    {"try", Kw::kTry},
    {"type", Kw::kType},
    {"unimplemented", Kw::kDirective},
    {"unit", Kw::kUnit},
    {"until", Kw::kUntil},
    {"uses", Kw::kUses},
    {"var", Kw::kVar},
    {"varargs", Kw::kDirective},
    {"vectorcall", Kw::kDirective},
    {"virtual", Kw::kDirective},
    {"while", Kw::kWhile},
    {"winapi", Kw::kDirective},
    {"with", Kw::kWith},
    {"xor", Kw::kXor},
};

// The most that the two halves of a Key hold; a longer keyword needs a wider Key, not just a
// larger number here.
constexpr std::size_t kLongest = 16;

constexpr char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
}

// A word of at most kLongest letters, folded to lower case and padded with
// zeros: two words of eight bytes each, compared at once.
struct Key {
  std::uint64_t lo = 0, hi = 0;
  std::size_t size = 0;

  // The first letter goes into the lowest byte, so "do" gives lo 0x6f64, hi 0 and size 2. The
  // caller keeps word within kLongest: a seventeenth byte would be shifted by 64 bits, which is
  // undefined.
  constexpr explicit Key(std::string_view word) : size(word.size()) {
    for (std::size_t i = 0; i < word.size(); ++i) {
      const std::uint64_t b = static_cast<unsigned char>(Lower(word[i]));
      if (i < 8)
        lo |= b << (8 * i);
      else
        hi |= b << (8 * (i - 8));
    }
  }
  // Takes halves already folded, with zeros behind the word: a stray byte there would keep the key
  // from matching.
  constexpr Key(std::uint64_t lo_bytes, std::uint64_t hi_bytes, std::size_t n)
      : lo(lo_bytes), hi(hi_bytes), size(n) {}
  constexpr bool operator==(const Key&) const = default;

  constexpr std::size_t Hash() const {
    const std::uint64_t h =
        (lo ^ (hi * 0x9e3779b97f4a7c15u) ^ size) * 0x9e3779b97f4a7c15u;
    // The top 9 bits, 0 to 511, index kSlots without a remainder; another kSlots needs another
    // shift.
    return static_cast<std::size_t>(h >> 55);
  }
};

struct Slot {
  Key key{std::string_view{}};
  Kw kw = Kw::kNone;
};

// Open addressing, probed onwards from a key's hash up to an empty slot (of
// size 0); a quarter of the slots full, so that few probe more than one.
constexpr std::size_t kSlots = 512;
static_assert(std::size(kEntries) * 4 <= kSlots);

constexpr std::array<Slot, kSlots> MakeTable() {
  std::array<Slot, kSlots> table{};
  // Only the size of a slot is looked at, so a name given twice would take a second slot that Find
  // never reaches; the strict order Valid asks for rules that out.
  for (const Entry& e : kEntries) {
    const Key key(e.name);
    std::size_t at = key.Hash();
    while (table[at].key.size != 0) at = (at + 1) % kSlots;
    table[at] = Slot{key, e.kw};
  }
  return table;
}

constexpr std::array<Slot, kSlots> kTable = MakeTable();

// Equal neighbours fail the strict order, and the lower-case test makes that enough against
// duplicates: "Begin" and "begin" are in order but fold to one Key.
constexpr bool Valid() {
  for (std::size_t i = 1; i < std::size(kEntries); ++i)
    if (!(kEntries[i - 1].name < kEntries[i].name)) return false;
  for (const Entry& e : kEntries) {
    if (e.name.size() < 2 || e.name.size() > kLongest) return false;
    for (const char c : e.name)
      if (c != Lower(c)) return false;
  }
  return true;
}
static_assert(
    Valid(),
    "a keyword out of order, too short, too long or not in lower case");

Kw Find(const Key& key) {
  // Ends at the word or at the first empty slot, and the table always has empty ones; the step
  // from 511 back to 0 must match the one in MakeTable.
  for (std::size_t at = key.Hash();; at = (at + 1) % kSlots) {
    const Slot& slot = kTable[at];
    if (slot.key == key) return slot.kw;
    if (slot.key.size == 0) return Kw::kNone;
  }
}

// Eight bytes in the order Key gives them, the letters A to Z of each folded
// to lower case, every other byte as it is.
std::uint64_t LowerBytes(const char* p) {
  std::uint64_t x;
  std::memcpy(&x, p, sizeof x);
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHigh = kOnes * 0x80;
  const std::uint64_t low7 = x & ~kHigh;
  // Adding 0x3f takes 'A' (0x41) to 0x80 but '@' only to 0x7f; with the high bits cleared first,
  // no sum exceeds 0xbe, so no byte carries into the next.
  const std::uint64_t from_a = low7 + kOnes * (0x80 - 'A');  // high bit: >= 'A'
  const std::uint64_t past_z =
      low7 + kOnes * (0x80 - 'Z' - 1);  // high bit: > 'Z'
  // ~x leaves out bytes such as 0xc1, whose low seven bits look like 'A'. The 0x80 left for a
  // capital, moved down by two, is the 0x20 that turns 0x41 into 0x61.
  return x | ((from_a & ~past_z & ~x & kHigh) >> 2);
}

std::uint64_t Low(std::size_t bytes) {
  // Low(3) is 0xffffff; eight or more is a case of its own because a shift by 64 is undefined.
  return bytes >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
}

}  // namespace

Kw KeywordOf(std::string_view word) {
  if (word.size() < 2 || word.size() > kLongest) return Kw::kNone;
  return Find(Key(word));
}

Kw KeywordOfPadded(const char* word, std::size_t size) {
  // Loaded on a big-endian machine, the first letter would land in the highest byte, unlike in
  // Key, so there the word goes byte by byte.
  if constexpr (std::endian::native != std::endian::little) {
    return KeywordOf(std::string_view(word, size));
  } else {
    if (size < 2 || size > kLongest) return Kw::kNone;
    // For size 10, lo keeps all eight bytes and hi its lowest two; up to size 8 the second half is
    // not read at all.
    const std::uint64_t lo = LowerBytes(word) & Low(size);
    const std::uint64_t hi =
        size > 8 ? LowerBytes(word + 8) & Low(size - 8) : 0;
    return Find(Key(lo, hi, size));
  }
}

}  // namespace structured
