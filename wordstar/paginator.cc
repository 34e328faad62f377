#include "wordstar/paginator.h"

#include <utility>
#include <vector>

#include "wordstar/text_decoder.h"

namespace wordstar {

namespace {

// The commands that set a number of the page set-up.
struct NumberCommand {
  std::string_view name;
  int PageSetup::*field;
};
constexpr NumberCommand kNumberCommands[] = {
    {"pl", &PageSetup::page_length},        {"mt", &PageSetup::top_margin},
    {"mb", &PageSetup::bottom_margin},      {"hm", &PageSetup::header_margin},
    {"fm", &PageSetup::footer_margin},      {"po", &PageSetup::page_offset},
    {"pc", &PageSetup::page_number_column},
};

// A header or footer command: its text, or none when it has no text.
std::optional<std::string> MarginText(std::string_view argument) {
  if (argument.empty()) return std::nullopt;
  return std::string(argument);
}

void Append(std::vector<Row>& rows, std::vector<Row> more) {
  for (Row& row : more) rows.push_back(std::move(row));
}

}  // namespace

void Paginator::TakeLine(std::string_view line) {
  if (IsDotCommand(line)) {
    Take(ParseDotCommand(line));
    return;
  }
  const PageSetup now = Normalized(setup_);
  for (StyledText& row :
       SplitLineIntoRows(DecodeText(line), TextColumns(now))) {
    TakeTextRow(std::move(row), now.page_offset);
  }
}

void Paginator::Take(const DotCommand& command) {
  const std::string& name = command.name;
  const std::optional<int> number = NumberOf(command.argument);
  if (name == "pa") {
    if (open_) ClosePage();
  } else if (name == "cp") {
    if (number && open_ && TextLines(page_setup_) - text_rows_ < *number) {
      ClosePage();
    }
  } else if (name == "he") {
    header_ = MarginText(command.argument);
  } else if (name == "fo") {
    footer_ = MarginText(command.argument);
  } else if (name == "pn") {
    if (number) {
      next_number_ = *number;
      number_given_ = true;
    }
  } else if (name == "op" || name == "pg") {
    setup_.page_numbers = name == "pg";
  } else {
    for (const NumberCommand& c : kNumberCommands) {
      if (c.name == name && number) setup_.*c.field = *number;
    }
  }
}

void Paginator::TakeTextRow(StyledText text, int offset) {
  if (!open_) OpenPage();
  page_.rows.push_back(Row{page_setup_.top_margin + text_rows_ + 1, offset,
                           RowKind::kText, std::move(text)});
  if (++text_rows_ == TextLines(page_setup_)) ClosePage();
}

void Paginator::OpenPage() {
  page_setup_ = Normalized(setup_);
  page_ =
      Page{next_number_, page_setup_.page_length, TextColumns(page_setup_), {}};
  number_given_ = false;
  if (header_) {
    page_.rows = HeaderRows(*header_, page_.number, page_setup_, fit_);
  }
  text_rows_ = 0;
  open_ = true;
}

void Paginator::ClosePage() {
  std::string footer;
  if (footer_) {
    footer = *footer_;
  } else if (page_setup_.page_numbers) {
    footer = PageNumberFooter(page_setup_);
  }
  Append(page_.rows, FooterRows(footer, page_.number, page_setup_, fit_));
  sink_.TakePage(page_);
  ++pages_;
  if (!number_given_) next_number_ = page_.number + 1;
  open_ = false;
}

void Paginator::Finish() {
  if (!open_ && pages_ == 0) OpenPage();
  if (open_) ClosePage();
}

}  // namespace wordstar
