/*
 * Runs a formatter given as a template of words, without a shell, and hands back its text, its CPU
 * time and the reason where it failed. ParseCommand makes the Command; RunOn expands the places in
 * it, spawns the process with a pipe each for standard output and standard error, lets Drain read
 * both to their end, and only then waits for the process. Whether the template names the input and
 * output files decides what the process gets as standard input and where the result is read from.
 */
#include "bench/fidelity/command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace fidelity {
namespace {

constexpr std::string_view kIn = "{in}";
constexpr std::string_view kOut = "{out}";
constexpr std::size_t kErrorKept = 4096;

bool Names(const Command& command, std::string_view place) {
  for (const std::string& word : command.words) {
    if (word.find(place) != std::string::npos) return true;
  }
  return false;
}

void ReplaceAll(std::string& word, std::string_view place,
                const std::string& with) {
  // The search goes on behind the text just put in, so a path that itself contains the place is
  // not expanded again and the loop ends.
  for (std::size_t at = word.find(place); at != std::string::npos;
       at = word.find(place, at + with.size())) {
    word.replace(at, place.size(), with);
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
}

// The first line of what the process wrote on standard error.
std::string FirstLine(const std::string& error) {
  // Without an LF, find gives npos and the whole text is returned.
  return error.substr(0, error.find('\n'));
}

// Both pipes read to their end, or the process killed at the deadline;
// whether it was killed.
bool Drain(pid_t pid, int out_fd, int err_fd, std::chrono::seconds timeout,
           std::string& output, std::string& error) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::array<pollfd, 2> fds = {pollfd{out_fd, POLLIN, 0},
                               pollfd{err_fd, POLLIN, 0}};
  std::array<char, 65536> buffer;
  bool killed = false;
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The time left is held at 0 or above, because poll takes a negative timeout as no limit.
    // After the kill that is what is wanted: the rest of the output is read until the pipes end.
    const int ready = poll(fds.data(), fds.size(),
                           killed ? -1 : std::max<int>(0, left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0 && !killed) {
      kill(pid, SIGKILL);
      killed = true;
      continue;
    }
    for (std::size_t k = 0; k < fds.size(); ++k) {
      if (fds[k].fd < 0 || fds[k].revents == 0) continue;
      const ssize_t n = read(fds[k].fd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      // At the end of a pipe or on an error the descriptor becomes -1, which poll passes over and
      // the outer loop counts as finished.
      if (n <= 0) {
        close(fds[k].fd);
        fds[k].fd = -1;
        continue;
      }
      std::string& into = k == 0 ? output : error;
      // The limit is tested before the append, so error can exceed it by up to one read. Later
      // bytes are still read and dropped, since a full pipe would block the process.
      if (k == 0 || into.size() < kErrorKept)
        into.append(buffer.data(), static_cast<std::size_t>(n));
    }
  }
  return killed;
}

}  // namespace

Command ParseCommand(const std::string& text) {
  Command command;
  const std::size_t equals = text.find('=');
  // Only the first '=' parts name and template, so words may hold more of them: "s=format
  // --in={in}" gives the name "s" and the words "format" and "--in={in}".
  if (equals == 0 || equals == std::string::npos) return command;
  command.name = text.substr(0, equals);
  std::istringstream words(text.substr(equals + 1));
  for (std::string word; words >> word;) command.words.push_back(word);
  return command;
}

bool ReadsStandardInput(const Command& command) { return !Names(command, kIn); }
bool WritesStandardOutput(const Command& command) {
  return !Names(command, kOut);
}

std::vector<std::string> Expand(const Command& command,
                                const std::string& input,
                                const std::string& output) {
  // The places are filled after the template was split, so a path with blanks in it stays one
  // argument.
  std::vector<std::string> words = command.words;
  for (std::string& word : words) {
    ReplaceAll(word, kIn, input);
    ReplaceAll(word, kOut, output);
  }
  return words;
}

// The command needs at least one word, since argv[0] names the program. The pointers in argv lead
// into words, which must stay unchanged until the process is spawned.
RunResult RunOn(const Command& command, const std::string& input,
                const std::string& output, std::chrono::seconds timeout) {
  RunResult result;
  const std::vector<std::string> words = Expand(command, input, output);
  std::vector<char*> argv;
  for (const std::string& word : words)
    argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  // Close-on-exec, so that the children other threads start meanwhile do not
  // hold these pipes open.
  int out_pipe[2];
  int err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return {false, "", std::strerror(errno)};
  if (pipe2(err_pipe, O_CLOEXEC) != 0) {
    close(out_pipe[0]);
    close(out_pipe[1]);
    return {false, "", std::strerror(errno)};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(
      &actions, STDIN_FILENO,
      ReadsStandardInput(command) ? input.c_str() : "/dev/null", O_RDONLY, 0);
  // The copies made by dup2 are not close-on-exec, so the child keeps these two while the pipe's
  // own descriptors close.
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);
  pid_t pid = 0;
  const int spawned =
      posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held the write ends, Drain would never see the pipes end.
  close(out_pipe[1]);
  close(err_pipe[1]);
  // posix_spawnp returns the error number itself, so errno is not consulted here.
  if (spawned != 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    return {
        false, "",
        std::string("cannot run ") + argv[0] + ": " + std::strerror(spawned)};
  }

  std::string error;
  // Reading comes before waiting: a process that writes more than a pipe holds would otherwise
  // block and never exit.
  const bool killed =
      Drain(pid, out_pipe[0], err_pipe[0], timeout, result.output, error);
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, so runs on other threads do not mix into its time.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.cpu_seconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  // The file's text replaces whatever came on standard output, and the file is removed so that a
  // later run at the same path cannot pick it up.
  if (!WritesStandardOutput(command)) {
    result.output = ReadFile(output);
    unlink(output.c_str());
  }
  // This is asked first because the SIGKILL sent at the deadline would otherwise be reported as an
  // ordinary signal 9.
  if (killed) {
    result.why = "killed after " + std::to_string(timeout.count()) + " s";
  } else if (WIFSIGNALED(status)) {
    result.why = "killed by signal " + std::to_string(WTERMSIG(status));
  } else if (WEXITSTATUS(status) != 0) {
    result.why = "exit status " + std::to_string(WEXITSTATUS(status)) + ": " +
                 FirstLine(error);
  } else {
    result.ok = true;
  }
  return result;
}

}  // namespace fidelity
