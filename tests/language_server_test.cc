// kavendor --lsp as a process: a session's answers against what --stdout
// and --lines make of the same files, bad input answered and passed over,
// the exit status, a client that goes away, a body over the limit, ids
// given back as they came, memory running out inside a request, and the
// command lines that refuse to start the server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lsp/byte_stream.h"
#include "lsp/framing.h"
#include "lsp/message_json.h"
#include "lsp/test_apply_edits.h"
#include "tests/sanitizers.h"
#include "tests/test_dir.h"

namespace {

using nlohmann::json;

const std::string kKavendor = std::string(KAV_BINARY_DIR) + "/kavendor";
const std::string kExample = std::string(KAV_SOURCE_DIR) + "/example";

std::string Framed(const json& message) {
  const std::string body = message.dump();
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Request(int id, const std::string& method, const json& params) {
  return Framed(
      {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
}

std::string Notification(const std::string& method, const json& params) {
  return Framed({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

const std::string kInitialize =
    Request(0, "initialize",
            {{"processId", nullptr}, {"capabilities", json::object()}});
const std::string kShutdown = Request(99, "shutdown", json::object());
const std::string kExit = Notification("exit", json::object());
// As many clients send them: params null, or none.
const std::string kNullShutdown = Request(99, "shutdown", nullptr);
const std::string kNullExit = Notification("exit", nullptr);
const std::string kBareShutdown =
    Framed({{"jsonrpc", "2.0"}, {"id", 99}, {"method", "shutdown"}});
const std::string kBareExit = Framed({{"jsonrpc", "2.0"}, {"method", "exit"}});

struct Session {
  int status = -1;
  std::map<std::string, json> answers;  // by the id's dump
  std::vector<json> unanswerable;       // answers without an id
  std::string log;
};

Session Parse(int status, const std::string& out, std::string log) {
  Session session{status, {}, {}, std::move(log)};
  lsp::StringReader in(out);
  lsp::MessageReader reader(in);
  for (lsp::Frame f = reader.Next(); f.kind != lsp::Frame::Kind::kEnd;
       f = reader.Next()) {
    EXPECT_EQ(f.kind, lsp::Frame::Kind::kMessage) << f.problem;
    const json answer = json::parse(f.body);
    if (answer.at("id").is_null()) {
      session.unanswerable.push_back(answer);
    } else {
      session.answers[answer.at("id").dump()] = answer;
    }
  }
  return session;
}

class LanguageServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kKavendor)) << kKavendor;
  }

  // Runs the command in the scratch directory without drive C, after
  // prefix (a ulimit, say), its input from the bytes given.
  std::pair<int, std::string> Run(const std::string& command,
                                  const std::string& input,
                                  const std::string& prefix = "") {
    dir.Put("input", input);
    const int raw = std::system(("cd '" + dir.path() + "' && " + prefix +
                                 "env -u DOSDRIVE_C timeout -s KILL 60 " +
                                 command + " <input >out 2>err")
                                    .c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, dir.Get("out")};
  }

  Session Serve(const std::string& input, const std::string& options = "",
                const std::string& prefix = "") {
    const auto [status, out] =
        Run("'" + kKavendor + "' --lsp " + options, input, prefix);
    return Parse(status, out, dir.Get("err"));
  }

  std::string Uri(const std::string& rel) const {
    return "file://" + dir.path() + "/" + rel;
  }

  std::string DidOpen(const std::string& rel, const std::string& text) const {
    return Notification("textDocument/didOpen", {{"textDocument",
                                                  {{"uri", Uri(rel)},
                                                   {"languageId", "pascal"},
                                                   {"version", 1},
                                                   {"text", text}}}});
  }

  std::string Formatting(int id, const std::string& rel) const {
    return Request(id, "textDocument/formatting",
                   {{"textDocument", {{"uri", Uri(rel)}}},
                    {"options", {{"tabSize", 2}, {"insertSpaces", true}}}});
  }

  std::string Stdout(const std::string& arguments) {
    const auto [status, out] =
        Run("'" + kKavendor + "' --stdout " + arguments, "");
    EXPECT_EQ(status, 0) << arguments;
    return out;
  }

  TestDir dir;
};

// The text that the edits of a formatting answer make of text.
std::string Edited(const std::string& text, const json& answer) {
  if (!answer.contains("result")) {
    ADD_FAILURE() << answer;
    return text;
  }
  std::vector<lsp::TextEdit> edits;
  for (const json& e : answer["result"]) {
    const json& range = e.at("range");
    const auto position = [](const json& p) {
      return lsp::Position{p.at("line").get<std::size_t>(),
                           p.at("character").get<std::size_t>()};
    };
    edits.push_back({position(range.at("start")), position(range.at("end")),
                     e.at("newText").get_ref<const std::string&>()});
  }
  return lsp::testing::ApplyEdits(text, edits, lsp::PositionEncoding::kUtf16);
}

TEST_F(LanguageServerTest, ASessionFormatsAsStdoutAndTheLinesOptionDo) {
  dir.Put("kavendor.toml", "case = \"G\"\n");
  dir.Put("TP.KEY", "WriteLn\r\nbegin\r\n");
  const std::string kunden = TestDir::Read(kExample + "/KUNDEN.PAS");
  std::string hilfen = TestDir::Read(kExample + "/HILFEN.INC");
  std::erase(hilfen, '\r');
  // Behind a character of two UTF-16 code units, a word changes its case.
  const std::string utf8 =
      "begin\nwriteln('Gr\xC3\xBC\xC3\x9F\x65 "
      "\xF0\x9F\x98\x80'); x := zahl;\nend;\n";
  dir.Put("src/KUNDEN.PAS", kunden);
  dir.Put("src/HILFEN.INC", hilfen);
  dir.Put("src/UTF.PAS", utf8);
  dir.Put("bad/kavendor.toml", "case = \"X\"\n");
  const std::string edited_hilfen = "begin\nx;\nend;\n";
  const std::string input =
      kInitialize + Notification("initialized", json::object()) +
      DidOpen("src/KUNDEN.PAS", kunden) + DidOpen("src/HILFEN.INC", hilfen) +
      DidOpen("src/UTF.PAS", utf8) + DidOpen("bad/A.PAS", utf8) +
      Formatting(1, "src/KUNDEN.PAS") + Formatting(2, "src/HILFEN.INC") +
      Formatting(3, "src/UTF.PAS") +
      Request(4, "textDocument/rangeFormatting",
              {{"textDocument", {{"uri", Uri("src/KUNDEN.PAS")}}},
               {"range",
                {{"start", {{"line", 3}, {"character", 2}}},
                 {"end", {{"line", 5}, {"character", 0}}}}},
               {"options", {{"tabSize", 2}, {"insertSpaces", true}}}}) +
      Notification(
          "textDocument/didChange",
          {{"textDocument", {{"uri", Uri("src/HILFEN.INC")}, {"version", 2}}},
           {"contentChanges", {{{"text", edited_hilfen}}}}}) +
      Formatting(5, "src/HILFEN.INC") + Formatting(6, "bad/A.PAS") +
      Formatting(7, "src/NOT_OPEN.PAS") +
      Request(8, "textDocument/formatting", json::object()) +
      "Content-Length: 8\r\n\r\nnot json" +
      Request(9, "textDocument/hover", json::object()) +
      Notification("textDocument/didSave", json::object()) +
      Formatting(10, "src/KUNDEN.PAS") + kShutdown + kExit;
  const Session s = Serve(input);
  EXPECT_EQ(s.status, 0) << s.log;
  ASSERT_EQ(s.answers.size(), 12u) << s.log;

  const std::string kunden_new = Stdout("src/KUNDEN.PAS");
  const std::string hilfen_new = Stdout("src/HILFEN.INC");
  EXPECT_NE(kunden_new, kunden);
  EXPECT_EQ(Edited(kunden, s.answers.at("1")), kunden_new);
  EXPECT_EQ(Edited(hilfen, s.answers.at("2")), hilfen_new);
  EXPECT_EQ(hilfen_new.find('\r'), std::string::npos);
  EXPECT_EQ(Edited(utf8, s.answers.at("3")), Stdout("src/UTF.PAS"));
  EXPECT_EQ(Edited(kunden, s.answers.at("4")),
            Stdout("--lines=4:5 src/KUNDEN.PAS"));
  dir.Put("src/HILFEN.INC", edited_hilfen);
  EXPECT_EQ(Edited(edited_hilfen, s.answers.at("5")), Stdout("src/HILFEN.INC"));
  EXPECT_EQ(Edited(kunden, s.answers.at("10")), kunden_new);

  const auto code = [&s](const char* id) {
    return s.answers.at(id).at("error").at("code").get<int>();
  };
  EXPECT_EQ(code("6"), -32803);
  EXPECT_EQ(s.answers.at("6")["error"]["message"],
            "kavendor: " + dir.path() +
                "/bad/kavendor.toml:1: case must be \"U\", \"N\", \"G\" or "
                "\"K\"");
  EXPECT_EQ(code("7"), -32602);
  EXPECT_EQ(code("8"), -32602);
  EXPECT_EQ(code("9"), -32601);
  ASSERT_EQ(s.unanswerable.size(), 1u);
  EXPECT_EQ(s.unanswerable[0]["error"]["code"], -32700);
  // Nothing was written: the keyword file is as it was, and no work file.
  EXPECT_EQ(dir.Get("TP.KEY"), "WriteLn\r\nbegin\r\n");
  EXPECT_FALSE(dir.Exists("TEMP.PAS") || dir.Exists("src/TEMP.PAS"));
}

// The style and its settings are each document's, the options after --lsp
// over its settings file's: a range takes its indentation from the nesting
// of the whole document, and the structured style keeps the last line
// without its line end.
TEST_F(LanguageServerTest, EachDocumentHasItsStyleAndItsSettings) {
  dir.Put("kavendor.toml", "indent_width = 4\n");
  dir.Put("old/kavendor.toml", "style = \"classic\"\nindent_width = 4\n");
  const std::string text = "begin\nif a then\nbegin\nx;\nend;\nend.";
  const std::string range =
      Request(2, "textDocument/rangeFormatting",
              {{"textDocument", {{"uri", Uri("A.PAS")}}},
               {"range",
                {{"start", {{"line", 3}, {"character", 0}}},
                 {"end", {{"line", 3}, {"character", 2}}}}},
               {"options", {{"tabSize", 2}, {"insertSpaces", true}}}});
  const std::string input = kInitialize + DidOpen("A.PAS", text) +
                            DidOpen("old/B.PAS", text) +
                            Formatting(1, "A.PAS") + range +
                            Formatting(3, "old/B.PAS") + kShutdown + kExit;
  const struct {
    std::string options;
    std::string whole;  // A.PAS formatted
    std::string range;  // its fourth line alone
  } kCases[] = {
      {"", "begin\n    if a then\n    begin\n        x;\n    end;\nend.",
       "begin\nif a then\nbegin\n        x;\nend;\nend."},
      {"--indent-width=3",
       "begin\n   if a then\n   begin\n      x;\n   end;\nend.",
       "begin\nif a then\nbegin\n      x;\nend;\nend."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.options);
    const Session s = Serve(input, c.options);
    EXPECT_EQ(s.status, 0) << s.log;
    EXPECT_EQ(Edited(text, s.answers.at("1")), c.whole);
    EXPECT_EQ(Edited(text, s.answers.at("2")), c.range);
    // The classic rules, which the file below chooses, take no width.
    EXPECT_EQ(Edited(text, s.answers.at("3")),
              "begin\n  if a then\n  begin\n    x;\n  end;\nend.");
  }
}

TEST_F(LanguageServerTest, TheExitStatusTellsWhetherShutdownCameFirst) {
  const struct {
    const char* name;
    std::string input;
    int status;
  } kCases[] = {
      {"shutdown, then exit", kInitialize + kShutdown + kExit, 0},
      {"exit without shutdown", kInitialize + kExit, 1},
      {"the end of input without shutdown", kInitialize, 1},
      {"the end of input after shutdown", kInitialize + kShutdown, 0},
      {"shutdown, then exit, with params null",
       kInitialize + kNullShutdown + kNullExit, 0},
      {"shutdown, then exit, without params",
       kInitialize + kBareShutdown + kBareExit, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Serve(c.input).status, c.status);
  }
}

// kavendor --lsp on pipes, as an editor starts it: SIGPIPE as the shell
// leaves it, standard error to the file log.
struct PipedServer {
  explicit PipedServer(const std::string& log) {
    int in[2];
    int out[2];
    const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || pipe(in) != 0 || pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
      signal(SIGPIPE, SIG_DFL);
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      for (const int fd : {in[0], in[1], out[0], out[1], err}) close(fd);
      execl(kKavendor.c_str(), kKavendor.c_str(), "--lsp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err);
    to_server = in[1];
    from_server = out[0];
  }
  ~PipedServer() {
    if (pid > 0) kill(pid, SIGKILL);
    Wait();
  }

  void Close(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  // The wait status once the server has ended, its pipes closed.
  int Wait() {
    Close(to_server);
    Close(from_server);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) pid = -1;
    return status;
  }

  pid_t pid = -1;
  int to_server = -1;
  int from_server = -1;
};

// Reads a descriptor, and takes 20 seconds without a byte for its end.
class PatientReader final : public lsp::ByteReader {
 public:
  explicit PatientReader(int fd) : fd_(fd), reader_(fd) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    pollfd ready{fd_, POLLIN, 0};
    return poll(&ready, 1, 20000) == 1 ? reader_.Read(buffer, size) : 0;
  }

 private:
  int fd_;
  lsp::FdReader reader_;
};

// The answer to initialize finds its reader gone: the write fails and the
// server ends as at the end of its input, where SIGPIPE would kill it.
TEST_F(LanguageServerTest, AClientGoneEndsTheServerWithoutASignal) {
  PipedServer server(dir.path() + "/log");
  ASSERT_GT(server.pid, 0);
  server.Close(server.from_server);
  lsp::FdWriter writer(server.to_server);
  EXPECT_TRUE(writer.Write(kInitialize));
  int status = 0;
  ASSERT_EQ(waitpid(server.pid, &status, 0), server.pid);
  server.pid = -1;
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// A header that announces more than the server takes is answered before
// the body comes, which a client may be waiting to send; the body is then
// dropped as it comes, and the input ending inside it ends the server.
TEST_F(LanguageServerTest, ABodyOverTheLimitIsAnsweredAtOnce) {
  PipedServer server(dir.path() + "/log");
  ASSERT_GT(server.pid, 0);
  lsp::FdWriter writer(server.to_server);
  ASSERT_TRUE(writer.Write(kInitialize + "Content-Length: 4294967296\r\n\r\n" +
                           std::string(100000, ' ')));
  PatientReader in(server.from_server);
  lsp::MessageReader reader(in);
  std::vector<json> answers;
  for (int i = 0; i < 2; ++i) {
    const lsp::Frame frame = reader.Next();
    ASSERT_EQ(frame.kind, lsp::Frame::Kind::kMessage) << i << frame.problem;
    answers.push_back(json::parse(frame.body));
  }
  EXPECT_EQ(answers[1],
            (json{{"jsonrpc", "2.0"},
                  {"id", nullptr},
                  {"error",
                   {{"code", -32600},
                    {"message",
                     "a message of 4294967296 bytes, over the limit of "
                     "268435456"}}}}));
  const int status = server.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(dir.Get("log"),
            "kavendor: skipped a message of 4294967296 bytes, over the limit "
            "of 268435456\nkavendor: the input ended inside a message over "
            "the limit\n");
}

// Ids come back in the bytes they were sent in, where a double would round
// a number's digits.
TEST_F(LanguageServerTest, AnswersGiveIdsBackAsTheyWereSent) {
  const std::string initialize = R"({"jsonrpc":"2.0","id":)"
                                 R"(123456789012345678901234567890,)"
                                 R"("method":"initialize","params":{}})";
  const std::string shutdown =
      R"({"jsonrpc":"2.0","id":"s\u00e4","method":"shutdown"})";
  const auto framed = [](const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  const auto [status, out] = Run("'" + kKavendor + "' --lsp",
                                 framed(initialize) + framed(shutdown) + kExit);
  EXPECT_EQ(status, 0);
  lsp::StringReader in(out);
  lsp::MessageReader reader(in);
  std::vector<std::string> ids;
  for (lsp::Frame f = reader.Next(); f.kind == lsp::Frame::Kind::kMessage;
       f = reader.Next()) {
    ids.push_back(lsp::ParseMessageJson(f.body).id_text);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"123456789012345678901234567890",
                                           "\"s\\u00e4\""}));
}

// A document too large for the memory left fails its request alone; the
// next document is formatted, and shutdown and exit end the server with 0.
TEST_F(LanguageServerTest, MemoryRunningOutFailsTheRequestAlone) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space";
  // Its 6 MB parse within the limit, but not the nesting's indentation of
  // every line, ten times as much text.
  std::string huge;
  for (int i = 0; i < 1000000; ++i) huge += "begin\n";
  const std::string input =
      kInitialize + DidOpen("HUGE.PAS", huge) + Formatting(1, "HUGE.PAS") +
      Notification("textDocument/didClose",
                   {{"textDocument", {{"uri", Uri("HUGE.PAS")}}}}) +
      DidOpen("A.PAS", "begin\nx;\nend;\n") + Formatting(2, "A.PAS") +
      kShutdown + kExit;
  const Session s = Serve(input, "--no-config", "ulimit -v 65536 && ");
  EXPECT_EQ(s.status, 0) << s.log;
  ASSERT_EQ(s.answers.count("1"), 1u) << s.log;
  EXPECT_EQ(s.answers.at("1")["error"]["message"],
            "kavendor: " + dir.path() +
                "/HUGE.PAS: memory ran out while it was read (a line takes a "
                "few times its length); nothing was changed. (Runtime error "
                "8 at Speicher)");
  EXPECT_EQ(Edited("begin\nx;\nend;\n", s.answers.at("2")),
            "begin\n  x;\nend;\n");
}

TEST_F(LanguageServerTest, SettingsAloneAndOnlyGoodOnesStartTheServer) {
  dir.Put("bad.toml", "indent = 1\n");
  dir.Put("good.toml", "case = \"K\"\n");
  dir.Put("TP.KEY", "begin\r\n");
  const struct {
    std::string options;
    int status;
    std::string error;  // what standard error begins with
  } kCases[] = {
      {"--case=G --no-indent --compact --umlauts --keys=TP.KEY "
       "--config=good.toml",
       0, ""},
      {"--indent --no-compact --no-umlauts --no-config", 0, ""},
      {"A.PAS", 2, "kavendor: --lsp takes no file names"},
      {"-", 2, "kavendor: --lsp takes no file names"},
      {"--stdout", 2, "kavendor: --lsp is a mode of its own"},
      {"--lines=1:2", 2, "kavendor: --lsp takes settings only, not --lines"},
      {"--changed", 2, "kavendor: --lsp takes settings only, not --changed"},
      {"--stdin-filename=A.PAS", 2,
       "kavendor: --lsp takes settings only, not --stdin-filename"},
      {"-q", 2, "kavendor: --lsp takes settings only, not -v or -q"},
      {"--script", 2, "kavendor: --script is the menu's, not --lsp's"},
      {"--config=bad.toml", 2,
       "kavendor: bad.toml:1: indent must be true or false\n"},
      {"--keys=NONE.KEY", 2, "kavendor: the keyword file NONE.KEY does not"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.options);
    const Session s = Serve(kInitialize + kShutdown + kExit, c.options);
    EXPECT_EQ(s.status, c.status);
    EXPECT_EQ(s.log.rfind(c.error, 0), 0u) << s.log;
    EXPECT_EQ(s.answers.size(), c.status == 0 ? 2u : 0u);
  }
}

}  // namespace
