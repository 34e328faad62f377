#include "project/edit_script.h"

#include <dtl/dtl.hpp>

#include <cstdint>
#include <unordered_map>

namespace project {
namespace {

// Each text's lines as numbers, equal lines the same number, and for each
// number whether it stands in the old and in the new text.
struct Numbered {
  std::vector<std::uint32_t> old_ids;
  std::vector<std::uint32_t> new_ids;
  std::vector<bool> in_old;
  std::vector<bool> in_new;
};

Numbered Number(const std::vector<std::string_view>& old_lines,
                const std::vector<std::string_view>& new_lines) {
  Numbered n;
  std::unordered_map<std::string_view, std::uint32_t> ids;
  ids.reserve(old_lines.size() + new_lines.size());
  const auto number = [&](std::string_view line, std::vector<bool>& in) {
    const auto [it, added] =
        ids.emplace(line, static_cast<std::uint32_t>(ids.size()));
    if (added) {
      n.in_old.push_back(false);
      n.in_new.push_back(false);
    }
    in[it->second] = true;
    return it->second;
  };
  for (std::string_view line : old_lines) {
    n.old_ids.push_back(number(line, n.in_old));
  }
  for (std::string_view line : new_lines) {
    n.new_ids.push_back(number(line, n.in_new));
  }
  return n;
}

// The lines of one text that stand in the other too: their numbers, and
// where each lies in its text.
struct Shared {
  std::vector<std::uint32_t> ids;
  std::vector<std::size_t> at;
};

Shared SharedLines(const std::vector<std::uint32_t>& ids,
                   const std::vector<bool>& in_other) {
  Shared s;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (!in_other[ids[i]]) continue;
    s.ids.push_back(ids[i]);
    s.at.push_back(i);
  }
  return s;
}

// The places of the lines both texts keep, old and new, in order.
std::vector<std::pair<std::size_t, std::size_t>> KeptLines(
    const Shared& old_shared, const Shared& new_shared) {
  dtl::Diff<std::uint32_t> diff(old_shared.ids, new_shared.ids);
  diff.compose();
  std::vector<std::pair<std::size_t, std::size_t>> kept;
  for (const auto& [id, info] : diff.getSes().getSequence()) {
    if (info.type != dtl::SES_COMMON) continue;
    // dtl counts the elements of each sequence from 1.
    kept.emplace_back(
        old_shared.at[static_cast<std::size_t>(info.beforeIdx - 1)],
        new_shared.at[static_cast<std::size_t>(info.afterIdx - 1)]);
  }
  return kept;
}

}  // namespace

std::vector<std::string_view> DiffLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    const std::size_t length =
        lf == std::string_view::npos ? text.size() : lf + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

std::vector<Change> EditScript(const std::vector<std::string_view>& old_lines,
                               const std::vector<std::string_view>& new_lines) {
  const Numbered n = Number(old_lines, new_lines);
  std::vector<Change> changes;
  Change next;  // from the line behind the last kept pair
  const auto close_at = [&](std::size_t old_at, std::size_t new_at) {
    next.old_end = old_at;
    next.new_end = new_at;
    if (next.old_begin < old_at || next.new_begin < new_at)
      changes.push_back(next);
    next.old_begin = old_at + 1;
    next.new_begin = new_at + 1;
  };
  for (const auto& [old_at, new_at] :
       KeptLines(SharedLines(n.old_ids, n.in_new),
                 SharedLines(n.new_ids, n.in_old))) {
    close_at(old_at, new_at);
  }
  close_at(old_lines.size(), new_lines.size());
  return changes;
}

}  // namespace project
