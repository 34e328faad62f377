#include "ui/line_editor.h"

#include <algorithm>
#include <cstdint>

#include "console/console.h"
#include "ui/key_input.h"

namespace ui {

namespace {

// The old text is a copy of a Pascal string of at most 255 characters.
constexpr std::size_t kOldMax = 255;
// Ctrl+T deletes this many characters from the cursor on, not the whole rest.
constexpr std::size_t kClearToEndCount = 80;

class Editor {
 public:
  Editor(std::string& input, std::size_t capacity)
      : input_(input),
        capacity_(capacity),
        old_(input.substr(0, kOldMax)),
        x_(console::WhereX()),
        y_(console::WhereY()) {}

  EditEnd Run();

 private:
  // Acts on one key; true when the edit ends at once without a redraw.
  bool Handle(std::uint8_t ch);
  void InsertChar(char c);
  void RestoreText();
  void Redraw();
  std::size_t Length() const { return input_.size(); }

  std::string& input_;
  const std::size_t capacity_;
  const std::string old_;
  const int x_, y_;
  std::size_t cursor_ = 1;
  bool insert_mode_ = true;
};

bool EndsEdit(std::uint8_t code) {
  switch (code) {
    case key::kPageUp:
    case key::kPageDown:
    case key::kAltEquals:
    case key::kCtrlPageDown:
    case key::kUp:
    case key::kDown:
    case key::kCtrlLeft:
    case key::kF1:
      return true;
    default:
      return false;
  }
}

EditEnd Editor::Run() {
  console::Write(input_);
  console::GotoXY(x_, y_);
  for (;;) {
    const std::uint8_t ch = ReadEditorKey();
    // EndsEdit lets through only the codes that EditEnd names.
    if (Handle(ch)) return static_cast<EditEnd>(ch);
    Redraw();
    if (ch == key::kEnter) return EditEnd::kEnter;
    if (ch == key::kEsc) {
      // The field stays as last drawn; only the variable gets its old text.
      RestoreText();
      return EditEnd::kEsc;
    }
  }
}

bool Editor::Handle(std::uint8_t ch) {
  if (EndsEdit(ch)) return true;
  switch (ch) {
    case key::kInsert:
      insert_mode_ = !insert_mode_;
      break;
    case key::kBackspace:
      if (cursor_ > 1) {
        input_.erase(cursor_ - 2, 1);
        --cursor_;
      }
      break;
    case key::kLeft:
      if (cursor_ > 1) --cursor_;
      break;
    case key::kRight:
      if (cursor_ <= Length()) ++cursor_;
      break;
    case key::kHome:
      cursor_ = 1;
      break;
    case key::kEnd:
      cursor_ = Length() + 1;
      break;
    case key::kDelete:
      if (cursor_ <= Length()) input_.erase(cursor_ - 1, 1);
      break;
    case key::kCtrlRight:
      input_.clear();
      cursor_ = 1;
      break;
    case key::kCtrlEnd:
      if (cursor_ <= Length()) input_.erase(cursor_ - 1, kClearToEndCount);
      break;
    case key::kCtrlO:
      RestoreText();
      cursor_ = Length() + 1;
      break;
    default:
      if (ch >= 32) InsertChar(static_cast<char>(ch));
      break;
  }
  return false;
}

void Editor::InsertChar(char c) {
  if (insert_mode_) {
    input_.insert(cursor_ - 1, 1, c);
    if (Length() > capacity_) input_.pop_back();
  } else if (cursor_ <= Length()) {
    input_[cursor_ - 1] = c;
  } else if (Length() < capacity_) {
    input_.push_back(c);
  }
  ++cursor_;
  if (cursor_ > capacity_) cursor_ = std::max<std::size_t>(Length(), 1);
}

void Editor::RestoreText() { input_ = old_.substr(0, capacity_); }

void Editor::Redraw() {
  console::GotoXY(x_, y_);
  console::ClrEol();
  console::Write(input_);
  console::GotoXY(x_ + static_cast<int>(cursor_) - 1, y_);
}

}  // namespace

EditEnd Edit(std::string& input, std::size_t capacity) {
  if (input.size() > capacity) input.resize(capacity);
  return Editor(input, capacity).Run();
}

}  // namespace ui
