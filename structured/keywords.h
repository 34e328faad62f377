// The words the reader tells apart: the reserved words, the words that are
// keywords only where they play that part, the visibility words and the
// directives that may follow a routine's header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace structured {

enum class Kw : std::uint8_t {
  kNone,
  // Reserved wherever they stand (but behind '.', or escaped with '&').
  kAnd,
  kArray,
  kAs,
  kAsm,
  kBegin,
  kCase,
  kClass,
  kConst,
  kConstructor,
  kDestructor,
  kDispinterface,
  kDiv,
  kDo,
  kDownto,
  kElse,
  kEnd,
  kExcept,
  kExports,
  kFile,
  kFinalization,
  kFinally,
  kFor,
  kFunction,
  kGoto,
  kIf,
  kImplementation,
  kIn,
  kInherited,
  kInitialization,
  kInterface,
  kIs,
  kLabel,
  kLibrary,
  kMod,
  kNil,
  kNot,
  kOf,
  kOr,
  kPacked,
  kProcedure,
  kProgram,
  kRaise,
  kRecord,
  kRepeat,
  kResourcestring,
  kSet,
  kShl,
  kShr,
  kString,
  kThen,
  kThreadvar,
  kTo,
  kTry,
  kType,
  kUnit,
  kUntil,
  kUses,
  kVar,
  kWhile,
  kWith,
  kXor,
  kSpecialize,
  // Keywords only in their place.
  kOn,
  kOut,
  kObject,
  kProperty,
  kOperator,
  kGeneric,
  kOtherwise,
  kPackage,
  // Never reserved, but read.
  kPrivate,
  kProtected,
  kPublic,
  kPublished,
  kAutomated,
  kStrict,
  kForward,
  kExternal,
  kHelper,
  kAbstract,
  kSealed,
  kDirective,
  kObjcClass,  // objcclass, objcprotocol, objccategory
  kOptional,   // optional, required
};

// The first of the words that are only keywords in their place.
inline constexpr Kw kFirstContextual = Kw::kOn;
inline constexpr Kw kFirstUnreserved = Kw::kPrivate;

// The keyword a word may be, by its letters in any case; kNone for others.
Kw KeywordOf(std::string_view word);

// The same for the size bytes at word, behind which the memory holds at
// least kKeywordSlack - size more bytes that may be read: the word is read
// eight bytes at a time.
inline constexpr std::size_t kKeywordSlack = 16;
Kw KeywordOfPadded(const char* word, std::size_t size);

inline bool AlwaysReserved(Kw kw) {
  return kw != Kw::kNone && kw < kFirstContextual;
}

// A directive that may stand behind a routine's header, ';' between.
inline bool IsRoutineDirective(Kw kw) {
  return kw == Kw::kForward || kw == Kw::kExternal || kw == Kw::kAbstract ||
         kw == Kw::kDirective || kw == Kw::kPublic || kw == Kw::kLibrary;
}

inline bool IsVisibility(Kw kw) {
  return kw == Kw::kPrivate || kw == Kw::kProtected || kw == Kw::kPublic ||
         kw == Kw::kPublished || kw == Kw::kAutomated || kw == Kw::kStrict;
}

inline bool IsRoutineWord(Kw kw) {
  return kw == Kw::kProcedure || kw == Kw::kFunction ||
         kw == Kw::kConstructor || kw == Kw::kDestructor || kw == Kw::kOperator;
}

inline bool IsSectionWord(Kw kw) {
  return kw == Kw::kType || kw == Kw::kConst || kw == Kw::kVar ||
         kw == Kw::kLabel || kw == Kw::kUses || kw == Kw::kResourcestring ||
         kw == Kw::kThreadvar || kw == Kw::kExports;
}

}  // namespace structured
