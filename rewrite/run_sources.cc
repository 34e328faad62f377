#include "rewrite/run_sources.h"

#include "dos/files.h"
#include "rewrite/source_rewrite.h"
#include "runtime/errors.h"

namespace rewrite {

namespace {

void CollectNames(const char* pattern, std::vector<std::string>& names,
                  std::vector<std::uint64_t>* sizes) {
  dos::SearchRec rec;
  for (int err = dos::FindFirst(pattern, 0, rec); err == runtime::kOk;
       err = dos::FindNext(rec)) {
    if (IsWorkFileName(rec.name)) continue;
    names.push_back(rec.name);
    if (sizes != nullptr) sizes->push_back(rec.size);
  }
}

}  // namespace

std::vector<std::string> RunSources(std::vector<std::uint64_t>* sizes) {
  std::vector<std::string> names;
  CollectNames("*.INC", names, sizes);
  CollectNames("*.PAS", names, sizes);
  return names;
}

}  // namespace rewrite
