#include "startup/keyword_search.h"

#include "startup/installed_files.h"

namespace startup {

void SearchKeywordFile(
    const std::function<bool(const std::string& name, bool installed)>& take) {
  if (take("TP.KEY", false) || take("C:\\tp\\daten\\tp.key", false)) return;
  const std::string installed = InstalledKeywordFile();
  if (!installed.empty()) take(installed, true);
}

}  // namespace startup
