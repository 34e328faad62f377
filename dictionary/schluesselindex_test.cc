// The hash index against the binary search it stands in for: the same answer
// for every word, on dictionaries in load order and on ones in any other
// order (for which the index defers to the binary search).
#include "dictionary/schluesselindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Zufallswort(std::mt19937& rng) {
  const std::size_t laenge = std::uniform_int_distribution<std::size_t>(0, 23)(rng);
  std::string w;
  for (std::size_t i = 0; i < laenge; ++i) {
    w.push_back("ABCDE_09Z"[std::uniform_int_distribution<int>(0, 8)(rng)]);
  }
  return w;
}

Woerterbuch Mit_Schluesseln(const std::vector<std::string>& keys) {
  Woerterbuch wb(keys.size() + 1);
  for (const std::string& k : keys) {
    ++wb.Maxi;
    wb.Keys[wb.Maxi] = k;
    wb.Neu[wb.Maxi] = k;
  }
  return wb;
}

TEST(Schluesselindex, AnswersAsTheBinarySearchInAnyKeyOrder) {
  std::mt19937 rng(7);
  for (int runde = 0; runde < 300; ++runde) {
    std::vector<std::string> keys;
    const int anzahl = std::uniform_int_distribution<int>(0, 60)(rng);
    for (int i = 0; i < anzahl; ++i) keys.push_back(Zufallswort(rng).substr(0, 21));
    const int ordnung = runde % 3;
    if (ordnung != 2) {
      std::sort(keys.begin(), keys.end());
      // 0: strictly ascending, as a load leaves them; 1: with duplicates.
      if (ordnung == 0) keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    }
    const Woerterbuch wb = Mit_Schluesseln(keys);
    const Schluesselindex index(wb);
    std::vector<std::string> proben = keys;
    for (int i = 0; i < 200; ++i) proben.push_back(Zufallswort(rng));
    for (const std::string& w : proben) {
      ASSERT_EQ(index.Suche(w), Suche_Schluessel(wb, w))
          << "word '" << w << "', order " << ordnung << ", keys " << keys.size();
    }
  }
}

}  // namespace
