// The console:: interface: one screen model, the keyboard source and the
// display behind it, and the ways out of the program (break, end of input).
#include "console/console.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "console/display.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/snapshot.h"
#include "console/terminal_display.h"
#include "console/terminal_keys.h"
#include "console/terminal_mode.h"
#include "runtime/errors.h"
#include "runtime/program_exit.h"
#include "runtime/signals.h"

namespace console {

namespace {

struct Console {
  ScreenModel screen;
  bool check_break = true;
  std::unique_ptr<KeySource> keys;
  std::function<void()> on_scripted_end;
  std::unique_ptr<Display> display;
  bool initialised = false;
};

// Never destroyed: Restore may run from atexit after static destructors.
Console& State() {
  static Console* console = new Console;
  return *console;
}

void Show(Display::Moment moment) {
  Console& c = State();
  if (c.display) c.display->Show(c.screen, moment);
}

void RestoreAtExit() { Restore(); }

// From inside a signal handler, before the program ends at once or stops.
// The mode first: once the normal screen shows, keys typed are echoed.
void GiveBackFromSignal() {
  terminal_mode::SuspendFromSignal();
  TerminalDisplay::SuspendFromSignal();
}

// After SIGCONT; the signal asks for the whole screen to be drawn again.
void TakeAgainFromSignal() {
  terminal_mode::ResumeFromSignal();
  TerminalDisplay::ResumeFromSignal();
}

bool AttributesWanted() {
  const char* value = std::getenv("DOSCONSOLE_ATTRS");
  return value != nullptr && std::string_view(value) == "1";
}

std::unique_ptr<KeySource> KeyboardOfThisProcess() {
  if (terminal_mode::EnterRaw(STDIN_FILENO)) {
    return std::make_unique<TerminalKeys>(STDIN_FILENO,
                                          [] { return State().check_break; });
  }
  return std::make_unique<StreamKeys>(STDIN_FILENO);
}

std::unique_ptr<Display> DisplayOfThisProcess() {
  if (isatty(STDOUT_FILENO)) {
    return std::make_unique<TerminalDisplay>(STDOUT_FILENO);
  }
  return std::make_unique<SnapshotDisplay>(STDOUT_FILENO, AttributesWanted(),
                                           State().screen);
}

[[noreturn]] void EndOfInput() {
  Console& c = State();
  if (c.on_scripted_end) {
    c.on_scripted_end();
    std::abort();  // the script's end handler must not come back
  }
  Restore();
  runtime::Exit(0);
}

}  // namespace

void Init() {
  Console& c = State();
  if (c.initialised) return;
  c.initialised = true;
  runtime::signals::Install();
  runtime::signals::SetTerminalHandlers(GiveBackFromSignal,
                                        TakeAgainFromSignal);
  if (!c.keys) c.keys = KeyboardOfThisProcess();
  c.display = DisplayOfThisProcess();
  std::atexit(RestoreAtExit);
  runtime::SetExitHook([] { Restore(); });
}

void Restore() {
  Console& c = State();
  if (c.display) {
    c.display->Close(c.screen);
    c.display.reset();
  }
  terminal_mode::Leave();
}

void ClrScr() { State().screen.ClrScr(); }
void ClrEol() { State().screen.ClrEol(); }
void GotoXY(int x, int y) { State().screen.GotoXY(x, y); }
int WhereX() { return State().screen.WhereX(); }
int WhereY() { return State().screen.WhereY(); }
void Window(int x1, int y1, int x2, int y2) {
  State().screen.Window(x1, y1, x2, y2);
}

std::uint8_t TextAttr() { return State().screen.TextAttr(); }
void SetTextAttr(std::uint8_t attr) { State().screen.SetTextAttr(attr); }
void TextColor(std::uint8_t colour) { State().screen.TextColor(colour); }
void TextBackground(std::uint8_t colour) {
  State().screen.TextBackground(colour);
}

void Write(std::string_view text) {
  State().screen.Write(text);
  Show(Display::Moment::kWritten);
}

void WriteLn() { Write("\r\n"); }

void Flush() { Show(Display::Moment::kFlush); }

int ReadKey() {
  Console& c = State();
  if (!c.keys) c.keys = std::make_unique<StreamKeys>(STDIN_FILENO);
  for (;;) {
    HonourBreak();
    Show(Display::Moment::kWaitingForKey);
    const int key = c.keys->Next();
    // While the terminal is too small for the screen, a key would act on
    // what nobody sees: it is dropped (the break still ends the program).
    if (key >= 0 && c.display && !c.display->ScreenSeen()) continue;
    if (key >= 0) return key;
    if (key == KeySource::kEndOfInput) EndOfInput();
  }
}

void SetCheckBreak(bool on) { State().check_break = on; }
bool CheckBreak() { return State().check_break; }

bool BreakPending() { return runtime::signals::PendingBreak() != 0; }

void HonourBreak() {
  Console& c = State();
  if (c.keys) c.keys->Poll();
  const int status = runtime::signals::PendingBreak();
  if (status == 0) return;
  Restore();
  runtime::Exit(status);
}

void RequestBreak(int exit_status) {
  runtime::signals::RequestBreak(exit_status);
}

Cell ScreenCell(int x, int y) {
  if (x < 1 || x > kColumns || y < 1 || y > kRowCount) return Cell{};
  return State().screen.At(x, y);
}

std::string ScreenRow(int y) {
  std::string row;
  if (y < 1 || y > kRowCount) return row;
  row.reserve(kColumns);
  for (int x = 1; x <= kColumns; ++x) {
    row.push_back(static_cast<char>(State().screen.At(x, y).ch));
  }
  return row;
}

void UseScriptedKeys(std::string keys, std::function<void()> on_end) {
  Console& c = State();
  c.keys = std::make_unique<ScriptedKeys>(std::move(keys));
  c.on_scripted_end = std::move(on_end);
}

void UseKeyboard() {
  Console& c = State();
  c.on_scripted_end = nullptr;
  // Before Init the choice is left to Init (or to the first key read).
  c.keys = c.initialised ? KeyboardOfThisProcess() : nullptr;
}

void ResetScreen() { State().screen.Reset(); }

}  // namespace console
