#include "project/line_ranges.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <system_error>
#include <utility>

namespace project {
namespace {

constexpr char kCtrlZ = '\x1A';

std::string Refusal(std::string_view value, std::string_view why) {
  std::string message = "line range \"";
  message.append(value);
  message += "\" ";
  message.append(why);
  return message;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(),
                                   [](char c) { return c >= '0' && c <= '9'; });
}

// A string of digits as a number; false when it does not fit.
bool ToNumber(std::string_view digits, long long& number) {
  const auto [end, ec] =
      std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return ec == std::errc() && end == digits.data() + digits.size();
}

// The next line of the original with its line end, as the pass reads it;
// empty once the text has ended (at its end or at a Ctrl-Z).
std::string_view NextDosLine(std::string_view text, std::size_t& pos) {
  if (pos == text.size() || text[pos] == kCtrlZ) return {};
  const std::size_t start = pos;
  // A plain loop: find_first_of looks each byte up in the set of three.
  std::size_t stop = start;
  while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n' &&
         text[stop] != kCtrlZ) {
    ++stop;
  }
  if (stop == text.size() || text[stop] == kCtrlZ) {
    pos = stop;
  } else if (text[stop] == '\r' && stop + 1 < text.size() &&
             text[stop + 1] == '\n') {
    pos = stop + 2;
  } else {
    pos = stop + 1;
  }
  return text.substr(start, pos - start);
}

// The next line of the formatted text with its line end: every line the
// pass wrote ends with an LF.  False when there is none.
bool NextFormattedLine(std::string_view text, std::size_t& pos,
                       std::string_view& line) {
  const std::size_t lf = text.find('\n', pos);
  if (lf == std::string_view::npos) return false;
  line = text.substr(pos, lf + 1 - pos);
  pos = lf + 1;
  return true;
}

}  // namespace

ParsedLineRange ParseLineRange(std::string_view value) {
  ParsedLineRange parsed;
  const std::size_t colon = value.find(':');
  const std::string_view first = value.substr(0, colon);
  const std::string_view last = colon == std::string_view::npos
                                    ? std::string_view()
                                    : value.substr(colon + 1);
  if (!AllDigits(first) || !AllDigits(last)) {
    parsed.error = Refusal(value, "is not FIRST:LAST");
  } else if (!ToNumber(first, parsed.range.first) ||
             !ToNumber(last, parsed.range.last)) {
    parsed.error = Refusal(value, "holds a number too large");
  } else if (parsed.range.first < 1) {
    parsed.error = Refusal(value, "starts before line 1");
  } else if (parsed.range.last < parsed.range.first) {
    parsed.error = Refusal(value, "ends before it begins");
  }
  return parsed;
}

std::vector<LineRange> MergeLineRanges(std::vector<LineRange> ranges) {
  std::sort(
      ranges.begin(), ranges.end(),
      [](const LineRange& a, const LineRange& b) { return a.first < b.first; });
  std::vector<LineRange> merged;
  for (const LineRange& r : ranges) {
    // last + 1 without overflow: a range up to the largest line touches all.
    if (!merged.empty() && r.first - 1 <= merged.back().last) {
      merged.back().last = std::max(merged.back().last, r.last);
    } else {
      merged.push_back(r);
    }
  }
  return merged;
}

namespace {

// The original with the lines inside ranges taken from formatted, whose
// lines next_formatted reads; line_count lines of both.
template <typename NextFormatted>
std::optional<std::string> Splice(std::string_view original,
                                  std::string_view formatted,
                                  long long line_count,
                                  std::vector<LineRange> ranges,
                                  NextFormatted next_formatted) {
  ranges = MergeLineRanges(std::move(ranges));
  auto range = ranges.cbegin();
  std::string result;
  result.reserve(original.size());
  std::size_t at_original = 0;
  std::size_t at_formatted = 0;
  for (long long n = 1; n <= line_count; ++n) {
    const std::string_view old_line = NextDosLine(original, at_original);
    std::string_view new_line;
    if (old_line.empty() ||
        !next_formatted(formatted, at_formatted, new_line)) {
      return std::nullopt;
    }
    while (range != ranges.cend() && range->last < n) ++range;
    const bool inside = range != ranges.cend() && range->first <= n;
    result.append(inside ? new_line : old_line);
  }
  result.append(original.substr(at_original));
  return result;
}

}  // namespace

std::optional<std::string> SpliceLineRanges(std::string_view original,
                                            std::string_view formatted,
                                            long long line_count,
                                            std::vector<LineRange> ranges) {
  return Splice(original, formatted, line_count, std::move(ranges),
                NextFormattedLine);
}

long long LineCount(std::string_view text) {
  long long count = 0;
  for (std::size_t at = 0; !NextDosLine(text, at).empty();) ++count;
  return count;
}

std::optional<std::string> SpliceKeptLines(std::string_view original,
                                           std::string_view formatted,
                                           std::vector<LineRange> ranges) {
  const long long line_count = LineCount(original);
  if (LineCount(formatted) != line_count) return std::nullopt;
  return Splice(
      original, formatted, line_count, std::move(ranges),
      [](std::string_view text, std::size_t& pos, std::string_view& line) {
        line = NextDosLine(text, pos);
        return !line.empty();
      });
}

}  // namespace project
