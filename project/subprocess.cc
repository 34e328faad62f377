#include "project/subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

extern char** environ;

namespace project {
namespace {

std::string_view NameOf(std::string_view entry) {
  return entry.substr(0, entry.find('='));
}

std::vector<std::string> EnvironmentWith(
    const std::vector<std::string>& overrides) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view name = NameOf(*e);
    const bool overridden =
        std::any_of(overrides.begin(), overrides.end(),
                    [name](const std::string& o) { return NameOf(o) == name; });
    if (!overridden) env.emplace_back(*e);
  }
  env.insert(env.end(), overrides.begin(), overrides.end());
  return env;
}

// The null-terminated vector of pointers that the exec functions take.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Both ends of a pipe, closed with it.
class Pipe {
 public:
  Pipe() {
    if (::pipe2(fds_.data(), O_CLOEXEC) != 0) fds_ = {-1, -1};
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  bool ok() const { return fds_[0] >= 0; }
  int read_end() const { return fds_[0]; }
  int write_end() const { return fds_[1]; }
  void CloseRead() { Close(fds_[0]); }
  void CloseWrite() { Close(fds_[1]); }

 private:
  static void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  std::array<int, 2> fds_;
};

class SpawnSetup {
 public:
  SpawnSetup(const Pipe& out, const Pipe& err) {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null",
                                       O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions_, out.write_end(),
                                       STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions_, err.write_end(),
                                       STDERR_FILENO);
    // The program starts with no signal blocked and SIGPIPE as the system
    // sets it, whatever this process holds back or ignores meanwhile.
    ::posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::posix_spawnattr_setsigdefault(&attributes_, &pipe);
    ::posix_spawnattr_setflags(&attributes_,
                               POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSetup() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// Reads what the program writes on both pipes until it closes them, so
// that neither fills while the other is read.  False on a read error.
bool ReadBoth(Pipe& out, Pipe& err, ProgramResult& result) {
  std::array<pollfd, 2> fds = {
      {{out.read_end(), POLLIN, 0}, {err.read_end(), POLLIN, 0}}};
  std::array<std::string*, 2> into = {&result.out, &result.err};
  std::array<char, 65536> buffer;
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
      if (n > 0) {
        into[i]->append(buffer.data(), static_cast<std::size_t>(n));
      } else if (n == 0) {
        fds[i].fd = -1;  // poll passes over a negative descriptor
      } else if (errno != EINTR) {
        return false;
      }
    }
  }
  return true;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

std::string StartFailure(const std::string& program, int error) {
  if (error == ENOENT) return program + ": not found on PATH";
  return "cannot run " + program + ": " + std::strerror(error);
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& argv,
                         const std::vector<std::string>& overrides) {
  ProgramResult result;
  if (argv.empty()) {
    result.failure = "no program named";
    return result;
  }
  Pipe out;
  Pipe err;
  if (!out.ok() || !err.ok()) {
    result.failure = StartFailure(argv[0], errno);
    return result;
  }
  std::vector<std::string> args = argv;
  std::vector<std::string> env = EnvironmentWith(overrides);
  const SpawnSetup setup(out, err);
  pid_t pid = 0;
  const int spawned =
      ::posix_spawnp(&pid, argv[0].c_str(), setup.actions(), setup.attributes(),
                     Pointers(args).data(), Pointers(env).data());
  out.CloseWrite();
  err.CloseWrite();
  if (spawned != 0) {
    result.failure = StartFailure(argv[0], spawned);
    return result;
  }
  const bool read = ReadBoth(out, err, result);
  const int read_error = errno;
  // A program still writing when reading failed gets EPIPE, not a wait.
  out.CloseRead();
  err.CloseRead();
  const int status = WaitFor(pid);
  if (!read) {
    result.failure = "cannot read the output of " + argv[0] + ": " +
                     std::strerror(read_error);
  } else if (WIFEXITED(status)) {
    result.exit_status = WEXITSTATUS(status);
  } else {
    result.failure =
        argv[0] + " was ended by signal " + std::to_string(WTERMSIG(status));
  }
  return result;
}

}  // namespace project
