// The pager that shows text in the terminal: $PAGER, as git and man start
// it, else less -R (which shows the text's bold and underline).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace morandex {

inline constexpr const char* kDefaultPager = "less -R";

// The pager's command line: $PAGER, kDefaultPager where it is not set;
// nullopt where it is set but empty, which asks for no pager (as git reads
// it).
std::optional<std::string> PagerCommand();

// Writes all of text to fd, again after a signal; 0, or the errno of the
// write that failed.
int WriteAll(int fd, std::string_view text);

// How the pager ended, told from its wait status (Pager::Wait).
enum class PagerEnd {
  // It ended well, or was ended early: the user quit it, or a signal that
  // asks a program to end (Ctrl-C, Ctrl-\, SIGTERM, SIGHUP, a pipe that
  // closed) ended it or the shell that ran it.
  kDone,
  kNotFound,  // the shell found no such command
  kNotRun,    // the shell found it but could not run it
  kFailed,    // any other exit status but 0, or a crash signal
};
PagerEnd PagerEndOf(int wait_status);

// A pager running as sh -c COMMAND, with a pipe on its standard input and
// the program's standard output and error.  The command is a line for the
// user's shell, with arguments, quoting and all ("less -RS", "most"), as
// git and man take $PAGER: it comes from the user's own environment, so the
// shell is no door to anyone else.  While it runs this program ignores
// SIGINT and SIGQUIT, which the terminal sends the pager too (less reads
// them as keys), and SIGPIPE: a pager that quit makes a write fail instead.
class Pager {
 public:
  explicit Pager(const std::string& command);
  ~Pager();  // closes the pipe and waits for the pager, if not yet done
  Pager(const Pager&) = delete;
  Pager& operator=(const Pager&) = delete;

  // 0 when the pager runs, else the errno of its start.
  int StartError() const { return start_error_; }
  // False once the pager has quit (the user left it before the end of the
  // text): the rest would be read by no one.
  bool Write(std::string_view text);
  // Closes the pipe and waits for the pager to end; its wait status.
  int Wait();

 private:
  pid_t pid_ = -1;
  int pipe_ = -1;
  int start_error_ = 0;
};

}  // namespace morandex
