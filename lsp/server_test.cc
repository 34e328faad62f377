// The server driven by byte strings as an editor drives it: the life cycle,
// the error answers, the open documents, and formatting through a formatter
// that answers as each test asks.
#include "lsp/server.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "lsp/formatting.h"
#include "lsp/message_json.h"
#include "lsp/test_apply_edits.h"

namespace lsp {
namespace {

using nlohmann::json;

// What the formatter was asked, kept past the call.
struct Asked {
  std::string uri;
  std::string path;
  std::string text;
  std::optional<LineRange> lines;
};

class FakeFormatter final : public DocumentFormatter {
 public:
  // The text as it came, unless a test says otherwise.
  std::function<FormatResult(const FormatRequest&)> answer =
      [](const FormatRequest& r) {
        return FormatResult{std::string(r.text), ""};
      };
  std::vector<Asked> asked;

  FormatResult Format(const FormatRequest& r) override {
    asked.push_back({std::string(r.uri), r.path, std::string(r.text), r.lines});
    return answer(r);
  }
};

constexpr std::string_view kUri = "file:///src/A.PAS";

std::string Framed(std::string_view body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
         std::string(body);
}

std::string Request(const json& id, std::string_view method,
                    const json& params = json::object()) {
  return Framed(json{
      {"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}
                    .dump());
}

std::string Notification(std::string_view method,
                         const json& params = json::object()) {
  return Framed(
      json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump());
}

std::string Initialize(const json& encodings = nullptr) {
  json params = {{"processId", nullptr}, {"capabilities", json::object()}};
  if (!encodings.is_null()) {
    params["capabilities"]["general"]["positionEncodings"] = encodings;
  }
  return Request(0, "initialize", params);
}

json Document(std::string_view uri) { return {{"uri", uri}}; }

std::string DidOpen(std::string_view text, std::string_view uri = kUri) {
  return Notification("textDocument/didOpen", {{"textDocument",
                                                {{"uri", uri},
                                                 {"languageId", "pascal"},
                                                 {"version", 1},
                                                 {"text", text}}}});
}

std::string DidChange(const json& changes, std::string_view uri = kUri) {
  return Notification("textDocument/didChange",
                      {{"textDocument", {{"uri", uri}, {"version", 2}}},
                       {"contentChanges", changes}});
}

std::string DidClose(std::string_view uri = kUri) {
  return Notification("textDocument/didClose",
                      {{"textDocument", Document(uri)}});
}

std::string Formatting(int id, std::string_view uri = kUri) {
  return Request(id, "textDocument/formatting",
                 {{"textDocument", Document(uri)},
                  {"options", {{"tabSize", 2}, {"insertSpaces", true}}}});
}

json Range(int start_line, int start_character, int end_line,
           int end_character) {
  return {{"start", {{"line", start_line}, {"character", start_character}}},
          {"end", {{"line", end_line}, {"character", end_character}}}};
}

std::string RangeFormatting(int id, const json& range) {
  return Request(id, "textDocument/rangeFormatting",
                 {{"textDocument", Document(kUri)},
                  {"range", range},
                  {"options", {{"tabSize", 2}, {"insertSpaces", true}}}});
}

struct Session {
  std::vector<std::string> bodies;  // of the answers, as written
  std::vector<json> answers;
  std::string log;
  int status = -1;
};

Session Serve(const std::string& input, FakeFormatter& formatter,
              ServerOptions options = {}) {
  StringReader in(input);
  StringWriter out;
  std::ostringstream log;
  Server server(formatter, log, options);
  Session session;
  session.status = server.Run(in, out);
  session.log = log.str();
  StringReader written(out.bytes());
  MessageReader reader(written);
  for (Frame f = reader.Next(); f.kind != Frame::Kind::kEnd;
       f = reader.Next()) {
    EXPECT_EQ(f.kind, Frame::Kind::kMessage);
    const json answer = json::parse(f.body);
    EXPECT_EQ(answer.at("jsonrpc"), "2.0");
    session.answers.push_back(answer);
    session.bodies.push_back(f.body);
  }
  return session;
}

// Each answer as "ID: ok" or "ID: CODE".
std::vector<std::string> Summaries(const Session& session) {
  std::vector<std::string> summaries;
  for (const json& a : session.answers) {
    const std::string id = a.at("id").dump();
    EXPECT_NE(a.contains("result"), a.contains("error")) << a;
    summaries.push_back(a.contains("error")
                            ? id + ": " + a["error"].at("code").dump()
                            : id + ": ok");
  }
  return summaries;
}

struct LifeCase {
  const char* name;
  std::string input;
  std::vector<std::string> answers;
  int status;
};

TEST(ServerTest, LifeCycle) {
  const std::string shutdown = Request(1, "shutdown");
  const std::string exit = Notification("exit");
  const LifeCase kCases[] = {
      {"shutdown then exit",
       Initialize() + shutdown + exit,
       {"0: ok", "1: ok"},
       0},
      {"exit without shutdown", Initialize() + exit, {"0: ok"}, 1},
      {"end of input after shutdown",
       Initialize() + shutdown,
       {"0: ok", "1: ok"},
       0},
      {"end of input at once", "", {}, 1},
      {"nothing read after exit", exit + Initialize(), {}, 1},
      {"requests before initialize",
       Formatting(3) + Request(4, "shutdown") + Initialize() + shutdown,
       {"3: -32002", "4: -32002", "0: ok", "1: ok"},
       0},
      {"notifications before initialize are dropped",
       DidOpen("x") + Initialize() + Formatting(3),
       {"0: ok", "3: -32602"},
       1},
      {"after shutdown only exit",
       Initialize() + shutdown + Formatting(3) + Request(4, "shutdown") +
           Request(5, "initialize") + DidOpen("x") + exit,
       {"0: ok", "1: ok", "3: -32600", "4: -32600", "5: -32600"},
       0},
      {"initialize twice",
       Initialize() + Request(3, "initialize"),
       {"0: ok", "3: -32600"},
       1},
      {"methods not served",
       Initialize() + Request(3, "textDocument/hover") + Request(4, "$/x") +
           Notification("$/cancelRequest", {{"id", 3}}) +
           Notification("initialized") +
           Notification("workspace/didChangeConfiguration") +
           Request("five", "shutdown"),
       {"0: ok", "3: -32601", "4: -32601", "\"five\": ok"},
       0},
  };
  for (const LifeCase& c : kCases) {
    FakeFormatter formatter;
    const Session s = Serve(c.input, formatter);
    EXPECT_EQ(Summaries(s), c.answers) << c.name;
    EXPECT_EQ(s.status, c.status) << c.name;
  }
}

// Many clients send null for the params of a method that has none.
TEST(ServerTest, VoidParamsMayBeNullAbsentOrEmpty) {
  for (const char* params : {",\"params\":null", "", ",\"params\":{}"}) {
    const auto message = [&](std::string_view head) {
      return Framed("{\"jsonrpc\":\"2.0\"," + std::string(head) + params + "}");
    };
    FakeFormatter formatter;
    const Session s =
        Serve(Initialize() + message("\"method\":\"initialized\"") +
                  message("\"id\":1,\"method\":\"shutdown\"") +
                  message("\"method\":\"exit\""),
              formatter);
    EXPECT_EQ(Summaries(s), (std::vector<std::string>{"0: ok", "1: ok"}))
        << params;
    EXPECT_EQ(s.status, 0) << params;
    EXPECT_EQ(s.log, "") << params;
  }
}

// The id of an answer as its bytes have it, "null" for null.
std::string IdOf(const std::string& body) {
  const MessageJson parsed = ParseMessageJson(body);
  return parsed.value.at("id").is_null() ? "null" : parsed.id_text;
}

// Numbers are given back in their own digits, even where a double would
// round them, and strings in their own escapes; blanks around an id are not
// part of it.
TEST(ServerTest, AnAnswerGivesTheIdBackAsItWasSent) {
  const char* const kIds[] = {
      "7",
      "-0",
      "9223372036854775807",
      "18446744073709551616",
      "123456789012345678901234567890",
      "-123456789012345678901234567890.5e-3",
      "1.50E+3",
      "\"\"",
      "\"a\\u00e4\\\"\\/\"",
  };
  for (const char* id : kIds) {
    for (const char* blank : {"", " \r\n\t"}) {
      FakeFormatter formatter;
      const std::string request = std::string("{\"jsonrpc\":\"2.0\",\"id\":") +
                                  blank + id + blank + ",\"method\":\"";
      const Session s = Serve(Initialize() + Framed(request + "x\"}") +
                                  Framed(request + "shutdown\"}"),
                              formatter);
      ASSERT_EQ(s.bodies.size(), 3u) << id;
      EXPECT_EQ(IdOf(s.bodies[1]), id) << s.bodies[1];
      EXPECT_EQ(IdOf(s.bodies[2]), id) << s.bodies[2];
      EXPECT_EQ(s.answers[1]["error"].at("code"), -32601) << s.bodies[1];
      EXPECT_TRUE(s.answers[2].contains("result")) << s.bodies[2];
    }
  }
}

// Where the id is not the request's own member, or the message is no
// request, the answer gives no id back or the one the message has.
TEST(ServerTest, OnlyTheMessagesOwnIdIsGivenBack) {
  const std::pair<const char*, const char*> kCases[] = {
      {R"({"jsonrpc":"2.0","method":"x","params":{"id":5}})", nullptr},
      {R"({"jsonrpc":"2.0","id":{"id":5},"method":"x"})", "null"},
      {R"({"jsonrpc":"2.0","id":[5],"method":"x"})", "null"},
      {R"({"jsonrpc":"2.0","id":5,"id":"six","method":"x"})", "\"six\""},
      {R"({"jsonrpc":"2.0","id":"six","id":50000000000000000000,"method":"x"})",
       "50000000000000000000"},
      {R"({"jsonrpc":"1.0","id":50000000000000000000,"method":"x"})",
       "50000000000000000000"},
      {R"({"params":{"id":1},"jsonrpc":"2.0","id":2e0,"method":"x"})", "2e0"},
      {R"([{"jsonrpc":"2.0","id":5,"method":"x"}])", "null"},
  };
  for (const auto& [body, id] : kCases) {
    FakeFormatter formatter;
    const Session s = Serve(Initialize() + Framed(body), formatter);
    ASSERT_EQ(s.bodies.size(), id == nullptr ? 1u : 2u) << body;
    if (id != nullptr) {
      EXPECT_EQ(IdOf(s.bodies[1]), id) << body;
    }
  }
}

struct BodyCase {
  const char* body;
  std::vector<std::string> answers;  // to the body alone
};

// Each bad message is followed by a shutdown, which must be answered as
// the first: a bad message neither ends nor shuts down the server.
TEST(ServerTest, BadMessagesAreAnsweredAndTheNextOneServed) {
  const BodyCase kCases[] = {
      {"{\"jsonrpc\":\"2.0\",", {"null: -32700"}},
      {"", {"null: -32700"}},
      {"[]", {"null: -32600"}},
      {"[{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"shutdown\"}]",
       {"null: -32600"}},
      {"42", {"null: -32600"}},
      {"{\"jsonrpc\":\"2.0\",\"id\":1}", {"1: -32600"}},
      {"{\"jsonrpc\":\"1.0\",\"id\":1,\"method\":\"shutdown\"}", {"1: -32600"}},
      {"{\"id\":1,\"method\":\"shutdown\"}", {"1: -32600"}},
      {"{\"jsonrpc\":\"2.0\",\"id\":true,\"method\":\"shutdown\"}",
       {"null: -32600"}},
      {"{\"jsonrpc\":\"2.0\",\"id\":null,\"method\":\"shutdown\"}",
       {"null: -32600"}},
      {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":7}", {"1: -32600"}},
      {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"shutdown\",\"params\":3}",
       {"1: -32600"}},
      {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"shutdown\",\"params\":\"\"}",
       {"1: -32600"}},
      {"{\"jsonrpc\":\"2.0\",\"id\":1.5,\"method\":\"x\"}", {"1.5: -32601"}},
      {"{\"jsonrpc\":\"2.0\",\"id\":5,\"result\":null}", {}},
      {"{\"jsonrpc\":\"2.0\",\"method\":\"exit\",\"params\":\"x\"}",
       {"null: -32600"}},
  };
  for (const BodyCase& c : kCases) {
    FakeFormatter formatter;
    const Session s = Serve(
        Initialize() + Framed(c.body) + Request(99, "shutdown"), formatter);
    std::vector<std::string> expected{"0: ok"};
    expected.insert(expected.end(), c.answers.begin(), c.answers.end());
    expected.push_back("99: ok");
    EXPECT_EQ(Summaries(s), expected) << c.body;
    EXPECT_EQ(s.status, 0) << c.body;
  }
}

TEST(ServerTest, BrokenFramesAreAnsweredAndLoggedAndTheNextMessageServed) {
  FakeFormatter formatter;
  const Session s = Serve(Initialize() + "Content-Type: x\r\n\r\n{}" +
                              "Content-Length: x\r\n" + Request(1, "shutdown"),
                          formatter);
  EXPECT_EQ(Summaries(s), (std::vector<std::string>{"0: ok", "null: -32700",
                                                    "null: -32700", "1: ok"}));
  EXPECT_NE(s.log.find("without Content-Length"), std::string::npos) << s.log;
  EXPECT_EQ(s.status, 0);
}

TEST(ServerTest, ADocumentOverTheLimitIsAnsweredAndNotOpened) {
  FakeFormatter formatter;
  ServerOptions options;
  options.max_message_bytes = 4096;
  const Session s = Serve(Initialize() + DidOpen(std::string(10000, 'x')) +
                              Formatting(1) + DidOpen("small") + Formatting(2),
                          formatter, options);
  EXPECT_EQ(Summaries(s), (std::vector<std::string>{"0: ok", "null: -32600",
                                                    "1: -32602", "2: ok"}));
  ASSERT_EQ(formatter.asked.size(), 1u);
  EXPECT_EQ(formatter.asked[0].text, "small");
  EXPECT_NE(s.log.find("over the limit"), std::string::npos) << s.log;
}

// A client that has gone reads nothing more: the server stops serving.
TEST(ServerTest, AFailedWriteEndsTheServerAsTheEndOfInputWould) {
  class GoneWriter final : public ByteWriter {
   public:
    bool Write(std::string_view) override { return false; }
  };
  FakeFormatter formatter;
  StringReader in(Initialize() + DidOpen("a") + Formatting(1) + Formatting(2));
  GoneWriter out;
  std::ostringstream log;
  Server server(formatter, log);
  EXPECT_EQ(server.Run(in, out), 1);
  EXPECT_TRUE(formatter.asked.empty());
}

TEST(ServerTest, InitializeAnnouncesWhatTheServerDoes) {
  FakeFormatter formatter;
  ServerOptions options;
  options.info = {"kavendor", "1.2"};
  const Session s = Serve(Initialize(), formatter, options);
  ASSERT_EQ(s.answers.size(), 1u);
  const json& result = s.answers[0].at("result");
  const json& capabilities = result.at("capabilities");
  EXPECT_EQ(capabilities.at("textDocumentSync"),
            (json{{"openClose", true}, {"change", 1}}));
  EXPECT_EQ(capabilities.at("documentFormattingProvider"), true);
  EXPECT_EQ(capabilities.at("documentRangeFormattingProvider"), true);
  EXPECT_EQ(capabilities.at("positionEncoding"), "utf-16");
  EXPECT_EQ(result.at("serverInfo"),
            (json{{"name", "kavendor"}, {"version", "1.2"}}));
}

TEST(ServerTest, PositionEncodingIsUtf16UnlessTheClientOffersOnlyAnother) {
  const std::pair<json, const char*> kCases[] = {
      {nullptr, "utf-16"},
      {json::array(), "utf-16"},
      {{"utf-8"}, "utf-8"},
      {{"utf-32", "utf-8"}, "utf-32"},
      {{"utf-8", "utf-16"}, "utf-16"},
      {{"latin-1", 3}, "utf-16"},
  };
  for (const auto& [offered, chosen] : kCases) {
    FakeFormatter formatter;
    const Session s = Serve(Initialize(offered), formatter);
    ASSERT_EQ(s.answers.size(), 1u);
    EXPECT_EQ(s.answers[0]["result"]["capabilities"].at("positionEncoding"),
              chosen)
        << offered;
  }
}

TEST(ServerTest, OpenChangeAndCloseKeepTheTextsTheEditorHolds) {
  FakeFormatter formatter;
  const std::string other = "file:///src/B.PAS";
  const Session s = Serve(
      Initialize() + DidOpen("a") + DidOpen("c", other) +
          DidChange(json::array({{{"text", "x"}}, {{"text", "b"}}})) +
          Formatting(1) + Formatting(2, other) + DidClose() + Formatting(3) +
          DidChange(json::array(), other) + Formatting(4, other),
      formatter);
  EXPECT_EQ(Summaries(s), (std::vector<std::string>{"0: ok", "1: ok", "2: ok",
                                                    "3: -32602", "4: ok"}));
  EXPECT_NE(s.answers[3]["error"]["message"].get<std::string>().find(kUri),
            std::string::npos);
  ASSERT_EQ(formatter.asked.size(), 3u);
  EXPECT_EQ(formatter.asked[0].text, "b");
  EXPECT_EQ(formatter.asked[1].text, "c");
  EXPECT_EQ(formatter.asked[2].text, "c");
  EXPECT_EQ(s.log, "");
}

struct NotificationCase {
  const char* name;
  std::string notification;   // after didOpen of kUri
  const char* format_answer;  // to formatting kUri behind it
};

// A change the server cannot take forgets the document rather than let
// formatting compute edits on a text the editor no longer holds.
TEST(ServerTest, BadNotificationsAreLoggedAndNeverAnswered) {
  const NotificationCase kCases[] = {
      {"didOpen without text",
       Notification("textDocument/didOpen",
                    {{"textDocument", Document("file:///src/C.PAS")}}),
       "1: ok"},
      {"didChange of a range",
       DidChange(json::array({{{"range", Range(0, 0, 0, 1)}, {"text", "y"}}})),
       "1: -32602"},
      {"didChange without changes",
       Notification("textDocument/didChange",
                    {{"textDocument", Document(kUri)}}),
       "1: -32602"},
      {"didChange of another document", DidChange(json::array(), "file:///x"),
       "1: ok"},
      {"didChange without a document",
       Notification("textDocument/didChange", json::object()), "1: ok"},
      {"didClose of another document", DidClose("file:///x"), "1: ok"},
  };
  for (const NotificationCase& c : kCases) {
    FakeFormatter formatter;
    const Session s =
        Serve(Initialize() + DidOpen("a") + c.notification + Formatting(1),
              formatter);
    EXPECT_EQ(Summaries(s),
              (std::vector<std::string>{"0: ok", c.format_answer}))
        << c.name;
    EXPECT_NE(s.log, "") << c.name;
    EXPECT_EQ(s.log.find('\n'), s.log.size() - 1) << c.name << ": " << s.log;
  }
}

TEST(ServerTest, TheFormatterGetsTheDocumentAndItsPath) {
  FakeFormatter formatter;
  const std::string uri = "file:///home/u/a%20b/X.PAS";
  Serve(Initialize() + DidOpen("a\r\nb", uri) + DidOpen("c", "untitled:1") +
            Formatting(1, uri) + Formatting(2, "untitled:1"),
        formatter);
  ASSERT_EQ(formatter.asked.size(), 2u);
  EXPECT_EQ(formatter.asked[0].uri, uri);
  EXPECT_EQ(formatter.asked[0].path, "/home/u/a b/X.PAS");
  EXPECT_EQ(formatter.asked[0].text, "a\r\nb");
  EXPECT_EQ(formatter.asked[0].lines, std::nullopt);
  EXPECT_EQ(formatter.asked[1].path, "");
}

// The edits of an answer; their texts are views into it.
std::vector<TextEdit> EditsOf(const json& result) {
  std::vector<TextEdit> edits;
  for (const json& e : result) {
    const json& range = e.at("range");
    edits.push_back(
        {{range["start"].at("line"), range["start"].at("character")},
         {range["end"].at("line"), range["end"].at("character")},
         e.at("newText").get_ref<const std::string&>()});
  }
  return edits;
}

TEST(ServerTest, EditsTurnTheDocumentIntoTheFormattersText) {
  const std::pair<std::string, std::string> kTexts[] = {
      {"PROGRAM p;\r\nBEGIN\r\nwriteln('\xC3\xA4');\r\nEND.\r\n",
       "program p;\r\nbegin\r\n  writeln('\xC3\xA4');\r\nend.\r\n"},
      {"{\xF0\x9D\x84\x9E} x;\ny;\n", "{\xF0\x9D\x84\x9E} X;\n  y;\n"},
      {"a\rb\r\nc\n", "a\r\nb\r\nc\r\n"},
  };
  for (const char* encoding : {"utf-16", "utf-8", "utf-32"}) {
    for (const auto& texts : kTexts) {
      const std::string& old_text = texts.first;
      const std::string& new_text = texts.second;
      FakeFormatter formatter;
      formatter.answer = [&](const FormatRequest&) {
        return FormatResult{new_text, ""};
      };
      const Session s =
          Serve(Initialize({encoding}) + DidOpen(old_text) + Formatting(1),
                formatter);
      ASSERT_EQ(s.answers.size(), 2u);
      EXPECT_EQ(
          testing::ApplyEdits(old_text, EditsOf(s.answers[1].at("result")),
                              *EncodingNamed(encoding)),
          new_text)
          << encoding << ": " << s.answers[1];
    }
  }
}

TEST(ServerTest, AnUnchangedDocumentGivesAnEmptyArray) {
  FakeFormatter formatter;
  const Session s =
      Serve(Initialize() + DidOpen("a\r\n") + Formatting(1), formatter);
  ASSERT_EQ(s.answers.size(), 2u);
  EXPECT_EQ(s.answers[1].at("result"), json::array());
}

struct FailureCase {
  const char* name;
  std::function<FormatResult(const FormatRequest&)> answer;
  const char* message_part;
};

TEST(ServerTest, FormatterFailuresAreAnsweredAndTheServerGoesOn) {
  const FailureCase kCases[] = {
      {"an error",
       [](const FormatRequest&) {
         return FormatResult{{}, "no keys"};
       },
       "no keys"},
      {"an exception",
       [](const FormatRequest&) -> FormatResult {
         throw std::runtime_error("boom");
       },
       "boom"},
      {"text that is not UTF-8",
       [](const FormatRequest&) {
         return FormatResult{"a\xFF\n", ""};
       },
       "UTF-8"},
      {"an error that is not UTF-8",
       [](const FormatRequest&) {
         return FormatResult{{}, "\xC3"};
       },
       "UTF-8"},
  };
  for (const FailureCase& c : kCases) {
    FakeFormatter formatter;
    formatter.answer = c.answer;
    const Session s = Serve(
        Initialize() + DidOpen("a\n") + Formatting(1) + Request(2, "shutdown"),
        formatter);
    EXPECT_EQ(Summaries(s),
              (std::vector<std::string>{"0: ok", "1: -32803", "2: ok"}))
        << c.name;
    ASSERT_EQ(s.answers.size(), 3u);
    EXPECT_NE(s.answers[1]["error"]["message"].get<std::string>().find(
                  c.message_part),
              std::string::npos)
        << c.name << ": " << s.answers[1];
  }
}

TEST(ServerTest, BadFormattingParamsAreInvalidParams) {
  const std::string kCases[] = {
      Request(1, "textDocument/formatting", json::object()),
      Request(1, "textDocument/formatting", nullptr),
      Request(1, "textDocument/formatting", {{"textDocument", {{"uri", 5}}}}),
      Formatting(1, "file:///not/open"),
      Request(1, "textDocument/rangeFormatting",
              {{"textDocument", Document(kUri)}}),
      RangeFormatting(1, Range(-1, 0, 1, 0)),
      RangeFormatting(1, Range(2, 0, 1, 0)),
      RangeFormatting(1, Range(1, 5, 1, 4)),
      RangeFormatting(1, {{"start", {{"line", 0}}}, {"end", {{"line", 1}}}}),
  };
  for (const std::string& request : kCases) {
    FakeFormatter formatter;
    const Session s =
        Serve(Initialize() + DidOpen("a\nb\n") + request, formatter);
    EXPECT_EQ(Summaries(s), (std::vector<std::string>{"0: ok", "1: -32602"}))
        << request;
    EXPECT_TRUE(formatter.asked.empty()) << request;
  }
}

TEST(ServerTest, RangeFormattingGivesTheFormatterTheLinesTouched) {
  FakeFormatter formatter;
  formatter.answer = [](const FormatRequest&) {
    return FormatResult{"a\nB\nC\nd\n", ""};
  };
  const Session s = Serve(Initialize() + DidOpen("a\nb\nc\nd\n") +
                              RangeFormatting(1, Range(1, 1, 3, 0)),
                          formatter);
  ASSERT_EQ(formatter.asked.size(), 1u);
  EXPECT_EQ(formatter.asked[0].lines, (LineRange{2, 3}));
  ASSERT_EQ(s.answers.size(), 2u);
  EXPECT_EQ(testing::ApplyEdits("a\nb\nc\nd\n", EditsOf(s.answers[1]["result"]),
                                PositionEncoding::kUtf16),
            "a\nB\nC\nd\n");
}

TEST(LinesTouchedTest, ARangeEndingAtALinesStartLeavesItOutUnlessEmpty) {
  struct Case {
    Position start, end;
    LineRange lines;
  };
  const Case kCases[] = {
      {{1, 0}, {1, 0}, {2, 2}}, {{1, 3}, {1, 3}, {2, 2}},
      {{1, 0}, {2, 0}, {2, 2}}, {{1, 0}, {2, 1}, {2, 3}},
      {{1, 4}, {3, 0}, {2, 3}}, {{0, 0}, {4, 7}, {1, 5}},
      {{3, 0}, {9, 0}, {4, 5}}, {{7, 1}, {9, 2}, {5, 5}},
  };
  for (const Case& c : kCases) {
    const LineRange lines = LinesTouched(c.start, c.end, 5);
    EXPECT_EQ(lines, c.lines) << c.start.line << ":" << c.start.character
                              << " to " << c.end.line << ":" << c.end.character
                              << " gave " << lines.first << "-" << lines.last;
  }
}

}  // namespace
}  // namespace lsp
