// What the tests see of a PDF, through Debian's poppler-utils: its pages'
// sizes (pdfinfo), its text and where each word stands (pdftotext), its
// fonts (pdffonts) and its pixels (pdftoppm).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace wordstar::testing {

// What the command writes on standard output.
inline std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    out.append(buffer, got);
  }
  ::pclose(pipe);
  return out;
}

// The tests need the tools; without them they fail, naming the package.
inline void ExpectPoppler() {
  ASSERT_EQ(std::system("command -v pdfinfo pdftotext pdffonts pdftoppm "
                        ">/dev/null"),
            0)
      << "the PDF tests need Debian's poppler-utils";
}

// Each page's size in points, "612 x 792".
inline std::vector<std::string> PageSizes(const std::string& pdf) {
  const std::string info =
      Output("pdfinfo -f 1 -l 100000 '" + pdf + "' 2>/dev/null");
  std::vector<std::string> sizes;
  const std::regex size(R"(Page +\d+ size: +([0-9.]+ x [0-9.]+) pts)");
  for (std::sregex_iterator i(info.begin(), info.end(), size), end; i != end;
       ++i) {
    sizes.push_back((*i)[1]);
  }
  return sizes;
}

// The text of one page (from 1), laid out as it stands.
inline std::string PageText(const std::string& pdf, int page) {
  const std::string p = std::to_string(page);
  return Output("pdftotext -layout -f " + p + " -l " + p + " '" + pdf +
                "' - 2>/dev/null");
}

// The names of the fonts, without the prefix of their subsets, each once,
// in order.
inline std::set<std::string> FontsOf(const std::string& pdf) {
  const std::string list = Output("pdffonts '" + pdf + "' 2>/dev/null");
  std::set<std::string> fonts;
  const std::regex name(R"((?:^|\n)(?:[A-Z]{6}\+)?(\S+) )");
  for (std::sregex_iterator i(list.begin(), list.end(), name), end; i != end;
       ++i) {
    const std::string font = (*i)[1];
    if (font != "name" && font.find("---") == std::string::npos) {
      fonts.insert(font);
    }
  }
  return fonts;
}

struct Word {
  int page;
  double x_min, y_min, x_max, y_max;
  std::string text;
};

// Every word with its box in points from the page's top left corner.
inline std::vector<Word> WordsOf(const std::string& pdf) {
  const std::string html =
      Output("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
  std::vector<Word> words;
  const std::regex item(
      R"re(<page |<word xMin="([0-9.-]+)" yMin="([0-9.-]+)" )re"
      R"re(xMax="([0-9.-]+)" yMax="([0-9.-]+)">([^<]*)</word>)re");
  int page = 0;
  for (std::sregex_iterator i(html.begin(), html.end(), item), end; i != end;
       ++i) {
    if ((*i)[1].length() == 0) {
      ++page;
      continue;
    }
    words.push_back(Word{page, std::stod((*i)[1]), std::stod((*i)[2]),
                         std::stod((*i)[3]), std::stod((*i)[4]), (*i)[5]});
  }
  return words;
}

// The first word of that text, or one of page 0 when there is none.
inline Word Find(const std::vector<Word>& words, const std::string& text) {
  for (const Word& w : words) {
    if (w.text == text) return w;
  }
  return Word{0, 0, 0, 0, 0, text};
}

// The sheets, in points, as pdfinfo gives them.
inline const std::string kA4Size = "595.276 x 841.89";
inline const std::string kLetterSize = "612 x 792";

// Where the columns and lines of a WordStar page stand on a sheet: the page
// 8.5 inches wide and `lines` lines at six an inch high, ten millimetres of
// paper kept around it, scaled evenly as far as that needs, centred.
struct Grid {
  double left, top, scale;
  // The left edge of a column, the top of a line (both from 0), in points.
  double X(double column) const { return left + scale * column * 7.2; }
  double Y(double line) const { return top + scale * line * 12; }
};

inline Grid GridOn(double sheet_width, double sheet_height, int lines) {
  const double margin = 10 * 72 / 25.4;
  const double width = 612;
  const double height = lines * 12.0;
  double scale = (sheet_width - 2 * margin) / width;
  if ((sheet_height - 2 * margin) / height < scale) {
    scale = (sheet_height - 2 * margin) / height;
  }
  if (scale > 1) scale = 1;
  return Grid{(sheet_width - scale * width) / 2,
              (sheet_height - scale * height) / 2, scale};
}

inline Grid A4Grid(int lines) { return GridOn(595.2756, 841.8898, lines); }
inline Grid LetterGrid(int lines) { return GridOn(612, 792, lines); }

}  // namespace wordstar::testing

namespace wordstar::testing {

// The pixels of the page (from 1) darker than middle grey in the box
// [left, right) x [top, bottom) in points, the page rendered at 144 dpi.
inline int DarkPixels(const std::string& pdf, int page, double left, double top,
                      double right, double bottom) {
  constexpr int kDpi = 144;
  const std::string p = std::to_string(page);
  const std::string image =
      Output("pdftoppm -gray -r " + std::to_string(kDpi) + " -f " + p + " -l " +
             p + " -singlefile '" + pdf + "' 2>/dev/null");
  // P5, width, height, 255, then a byte a pixel.
  const std::regex header(R"(^P5\s+(\d+)\s+(\d+)\s+255\s)");
  std::smatch m;
  if (!std::regex_search(image, m, header)) return -1;
  const int width = std::stoi(m[1]);
  const int height = std::stoi(m[2]);
  const std::size_t start = static_cast<std::size_t>(m[0].length());
  const auto px = [](double points) {
    return static_cast<int>(points * kDpi / 72);
  };
  int dark = 0;
  for (int y = px(top); y < px(bottom) && y < height; ++y) {
    for (int x = px(left); x < px(right) && x < width; ++x) {
      const std::size_t at = start + static_cast<std::size_t>(y) * width + x;
      if (at < image.size() && static_cast<unsigned char>(image[at]) < 128) {
        ++dark;
      }
    }
  }
  return dark;
}

}  // namespace wordstar::testing
