// The round trip of textDocument/formatting through kavendor --lsp, driven
// as an editor drives it: the program started with pipes for its standard
// input and output, initialized, a generated document of 10,000 lines
// opened, then the request sent and its whole answer read, again and again.
// Three texts of the document: the generated text without its indentation
// (nearly every line changes: one edit of the whole text), the text as
// formatted with every second line's indentation taken off (hundreds of
// edits, the lines between them being short), and the text as formatted
// (none).  Prints the median and the spread of each.
//
//   lsp_bench [--rounds=N] [--program=PATH]
//
// The server runs in a scratch directory with every stage on (case mode N,
// compaction, the nesting) and a keyword file of the text's 300 most
// frequent words, without a settings file or drive C.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "bench/corpus.h"
#include "lsp/byte_stream.h"
#include "lsp/framing.h"
#include "project/subprocess.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kLines = 10000;
constexpr const char* kUri = "file:///bench/GENERATED.PAS";
const std::vector<std::string> kSettings = {"--case=N", "--compact",
                                            "--no-config"};

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "lsp_bench: %s\n", why.c_str());
  std::exit(1);
}

struct Child {
  pid_t pid = -1;
  int from_server = -1;
  int to_server = -1;
};

// The program started in dir, its standard input and output on pipes.
Child Spawn(const std::string& program, const std::string& dir) {
  int to_server[2];
  int from_server[2];
  if (pipe(to_server) != 0 || pipe(from_server) != 0) Fail("no pipes");
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    unsetenv("DOSDRIVE_C");
    dup2(to_server[0], STDIN_FILENO);
    dup2(from_server[1], STDOUT_FILENO);
    for (const int fd :
         {to_server[0], to_server[1], from_server[0], from_server[1]}) {
      close(fd);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str()),
                            const_cast<char*>("--lsp")};
    for (const std::string& s : kSettings) {
      argv.push_back(const_cast<char*>(s.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(to_server[0]);
  close(from_server[1]);
  return {pid, from_server[0], to_server[1]};
}

// The server as its client sees it: messages written, messages read.
class ServerProcess {
 public:
  explicit ServerProcess(Child child)
      : child_(child),
        fd_reader_(child.from_server),
        writer_(child.to_server),
        reader_(fd_reader_) {}
  ~ServerProcess() {
    close(child_.to_server);
    close(child_.from_server);
    int status = 0;
    waitpid(child_.pid, &status, 0);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  void Send(const json& message) {
    if (!WriteMessage(writer_, message.dump())) Fail("the server went away");
  }
  // The body of the next message.
  std::string Receive() {
    const lsp::Frame frame = reader_.Next();
    if (frame.kind != lsp::Frame::Kind::kMessage) Fail("no answer");
    return frame.body;
  }

 private:
  const Child child_;
  lsp::FdReader fd_reader_;
  lsp::FdWriter writer_;
  lsp::MessageReader reader_;
};

json Message(int id, const std::string& method, json params) {
  json message = {{"jsonrpc", "2.0"}, {"method", method}};
  if (id >= 0) message["id"] = id;
  message["params"] = std::move(params);
  return message;
}

std::string_view WithoutIndentation(std::string_view line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  return line;
}

// The generated text, kLines of it, each line ended by CR LF, without its
// indentation.
std::string Flat(const bench::Lines& text) {
  std::string document;
  for (std::size_t i = 0; i < kLines; ++i) {
    document.append(WithoutIndentation(text.lines[i])).append("\r\n");
  }
  return document;
}

// The formatted text with every second line's indentation taken off.
std::string EverySecondLineFlat(std::string_view formatted) {
  std::string document;
  for (std::size_t i = 0; !formatted.empty(); ++i) {
    const std::size_t end = formatted.find('\n') + 1;
    const std::string_view line = formatted.substr(0, end);
    document.append(i % 2 == 1 ? WithoutIndentation(line) : line);
    formatted.remove_prefix(end);
  }
  return document;
}

void WriteKeywordFile(const bench::Lines& text, const std::string& path) {
  const dictionary::Dictionary dictionary =
      bench::MostFrequentWords(text, 300, 800);
  std::ofstream out(path, std::ios::binary);
  for (std::size_t i = 1; i <= dictionary.count; ++i) {
    out << dictionary.spellings[i].view() << "\r\n";
  }
}

// What kavendor --stdout makes of the document, with the same settings.
std::string Formatted(const std::string& program, const std::string& dir,
                      const std::string& document) {
  const std::string path = dir + "/GENERATED.PAS";
  std::ofstream(path, std::ios::binary) << document;
  std::vector<std::string> argv = {program, "--stdout"};
  argv.insert(argv.end(), kSettings.begin(), kSettings.end());
  argv.push_back(path);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const project::ProgramResult result =
      project::RunProgram(argv, {"DOSDRIVE_C="});
  std::filesystem::current_path(before);
  if (!result.failure.empty() || result.exit_status != 0) {
    Fail("kavendor --stdout failed: " + result.failure + result.err);
  }
  return result.out;
}

struct Figures {
  std::size_t edits = 0;
  std::size_t answer_bytes = 0;
  std::vector<double> ms;  // sorted
};

Figures RoundTrips(ServerProcess& server, int rounds, int& id) {
  Figures figures;
  const json request =
      Message(0, "textDocument/formatting",
              {{"textDocument", {{"uri", kUri}}},
               {"options", {{"tabSize", 2}, {"insertSpaces", true}}}});
  for (int i = -5; i < rounds; ++i) {  // five rounds to warm up
    json numbered = request;
    numbered["id"] = ++id;
    const Clock::time_point start = Clock::now();
    server.Send(numbered);
    const std::string answer = server.Receive();
    const double ms =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (i < 0) continue;
    figures.ms.push_back(ms);
    if (i == 0) {
      const json parsed = json::parse(answer);
      if (!parsed.contains("result")) Fail("formatting failed: " + answer);
      figures.edits = parsed["result"].size();
      figures.answer_bytes = answer.size();
    }
  }
  std::sort(figures.ms.begin(), figures.ms.end());
  return figures;
}

double Quantile(const std::vector<double>& sorted, double q) {
  return sorted[static_cast<std::size_t>(q * (sorted.size() - 1) + 0.5)];
}

void Print(const char* what, const std::string& document,
           const Figures& figures) {
  const std::vector<double>& ms = figures.ms;
  std::printf(
      "%-32s %zu lines, %zu bytes; answer %zu edits, %zu bytes\n"
      "%32s median %.2f ms  (min %.2f, p90 %.2f, max %.2f; %zu rounds)\n",
      what, kLines, document.size(), figures.edits, figures.answer_bytes, "",
      Quantile(ms, 0.5), ms.front(), Quantile(ms, 0.9), ms.back(), ms.size());
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 200;
  std::string program = std::string(KAV_BINARY_DIR) + "/kavendor";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--rounds=")) {
      rounds = std::max(1, std::atoi(argv[i] + 9));
    } else if (arg.starts_with("--program=")) {
      program = std::string(arg.substr(10));
    } else {
      Fail("usage: lsp_bench [--rounds=N] [--program=PATH]");
    }
  }
  char pattern[] = "/tmp/lsp_bench.XXXXXX";
  if (mkdtemp(pattern) == nullptr) Fail("no scratch directory");
  const std::string dir = pattern;
  const bench::Lines text = bench::GeneratedText(std::size_t{1} << 20, 1);
  WriteKeywordFile(text, dir + "/TP.KEY");
  const std::string flat = Flat(text);
  const std::string formatted = Formatted(program, dir, flat);
  const std::string half = EverySecondLineFlat(formatted);

  int id = 0;
  {
    ServerProcess server(Spawn(program, dir));
    server.Send(
        Message(id, "initialize",
                {{"processId", nullptr}, {"capabilities", json::object()}}));
    server.Receive();
    server.Send(Message(-1, "initialized", json::object()));
    server.Send(Message(-1, "textDocument/didOpen",
                        {{"textDocument",
                          {{"uri", kUri},
                           {"languageId", "pascal"},
                           {"version", 1},
                           {"text", flat}}}}));
    Print("without indentation:", flat, RoundTrips(server, rounds, id));
    int version = 1;
    for (const auto& [what, document] :
         {std::pair<const char*, const std::string&>{"every second line flat:",
                                                     half},
          {"formatted:", formatted}}) {
      server.Send(
          Message(-1, "textDocument/didChange",
                  {{"textDocument", {{"uri", kUri}, {"version", ++version}}},
                   {"contentChanges", {{{"text", document}}}}}));
      Print(what, document, RoundTrips(server, rounds, id));
    }
    server.Send(Message(++id, "shutdown", json::object()));
    server.Receive();
    server.Send(Message(-1, "exit", json::object()));
  }
  std::filesystem::remove_all(dir);
  return 0;
}
