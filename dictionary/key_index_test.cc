// The hash index against the binary search it stands in for: the same answer
// for every word, on dictionaries in load order and on ones in any other
// order (for which the index defers to the binary search).
#include "dictionary/key_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace dictionary {

namespace {

std::string RandomWord(std::mt19937& rng) {
  const std::size_t length =
      std::uniform_int_distribution<std::size_t>(0, 23)(rng);
  std::string w;
  for (std::size_t i = 0; i < length; ++i) {
    w.push_back("ABCDE_09Z"[std::uniform_int_distribution<int>(0, 8)(rng)]);
  }
  return w;
}

Dictionary WithKeys(const std::vector<std::string>& keys) {
  Dictionary dictionary(keys.size() + 1);
  for (const std::string& k : keys) {
    ++dictionary.count;
    dictionary.keys[dictionary.count] = k;
    dictionary.spellings[dictionary.count] = k;
  }
  return dictionary;
}

TEST(KeyIndex, AnswersAsTheBinarySearchInAnyKeyOrder) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> keys;
    const int count = std::uniform_int_distribution<int>(0, 60)(rng);
    for (int i = 0; i < count; ++i)
      keys.push_back(RandomWord(rng).substr(0, 21));
    const int order = round % 3;
    if (order != 2) {
      std::sort(keys.begin(), keys.end());
      // 0: strictly ascending, as a load leaves them; 1: with duplicates.
      if (order == 0)
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    }
    const Dictionary dictionary = WithKeys(keys);
    const KeyIndex index(dictionary);
    std::vector<std::string> samples = keys;
    for (int i = 0; i < 200; ++i) samples.push_back(RandomWord(rng));
    for (const std::string& w : samples) {
      ASSERT_EQ(index.Find(w), FindKey(dictionary, w))
          << "word '" << w << "', order " << order << ", keys " << keys.size();
    }
  }
}

}  // namespace

}  // namespace dictionary
