#include "dos/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dos/scratch_dir_test_util.h"
#include "runtime/errors.h"

namespace dos {

using runtime::kAccessDenied;
using runtime::kDiskWrite;
using runtime::kFileExists;
using runtime::kFileNotAssigned;
using runtime::kFileNotFound;
using runtime::kFileNotOpen;
using runtime::kFileNotOpenForInput;
using runtime::kFileNotOpenForOutput;
using runtime::kOk;
using runtime::kPathNotFound;
namespace {

using Lines = std::vector<std::string>;

class TextFileTest : public testing::ScratchDir {
 protected:
  // Every line of the file, read as the line pass reads it.
  Lines ReadAll(const std::string& name,
                std::size_t max_chars = std::string::npos) {
    TextFile f;
    f.Assign(name);
    EXPECT_EQ(f.Reset(), kOk);
    Lines lines;
    int err = kOk;
    while (!f.Eof(err)) {
      std::string line;
      const int e = max_chars == std::string::npos
                        ? f.ReadLine(line)
                        : f.ReadLine(line, max_chars);
      EXPECT_EQ(e, kOk);
      lines.push_back(line);
    }
    EXPECT_EQ(err, kOk);
    EXPECT_EQ(f.Close(), kOk);
    return lines;
  }
};

struct LineCase {
  const char* what;
  std::string bytes;
  Lines lines;
};

TEST_F(TextFileTest, ReadsLinesByTheDosRules) {
  const std::string long_text(1000, 'x');
  // A CR as the last byte of the first buffer and its LF in the second.
  const std::string at_limit(kBufferSize - 1, 'g');
  const std::string past_buffer(20000, 'u');
  const std::vector<LineCase> cases = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"lone LF", "a\nb\n", {"a", "b"}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"LF CR", "a\n\rb", {"a", "", "b"}},
      {"Ctrl-Z in the middle",
       "a\r\nbc\x1A"
       "de\r\nf\r\n",
       {"a", "bc"}},
      {"Ctrl-Z at the end", "a\r\nb\r\n\x1A", {"a", "b"}},
      {"Ctrl-Z first",
       "\x1A"
       "abc\r\n",
       {}},
      {"last line without end", "a\r\nb", {"a", "b"}},
      {"empty file", "", {}},
      {"one empty line", "\r\n", {""}},
      {"empty lines", "\r\n\n\r", {"", "", ""}},
      {"1000 characters", long_text + "\r\nz", {long_text, "z"}},
      {"CR LF across a refill", at_limit + "\r\nnext", {at_limit, "next"}},
      {"line longer than the buffer",
       past_buffer + "\r\n" + past_buffer,
       {past_buffer, past_buffer}},
      {"bytes above 0x7F and NUL",
       std::string("\x84\x00\xE1\r\n", 5),
       {std::string("\x84\x00\xE1", 3)}},
  };
  for (const LineCase& c : cases) {
    WriteBytes("IN.PAS", c.bytes);
    EXPECT_EQ(ReadAll("IN.PAS"), c.lines) << c.what;
  }
}

TEST_F(TextFileTest, ReadLineKeepsAtMostMaxCharsAndSkipsTheRest) {
  const std::string long_text(kBufferSize + 500, 'k');
  WriteBytes("TP.KEY", "  Write Ln extra\r\nBegin\r\n" + long_text + "\r\nEnd");
  EXPECT_EQ(ReadAll("TP.KEY", 10),
            (Lines{"  Write Ln", "Begin", std::string(10, 'k'), "End"}));
}

TEST_F(TextFileTest, ReadsAHugeSingleLineWhole) {
  std::string long_text(50u << 20, 'p');
  for (std::size_t i = 0; i < long_text.size(); i += 4099) long_text[i] = 'q';
  WriteBytes("GROSS.PAS", long_text + "\r\nEND.");
  const Lines lines = ReadAll("GROSS.PAS");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0] == long_text);
  EXPECT_EQ(lines[1], "END.");
}

TEST_F(TextFileTest, WritesTextAndCrLfLineEnds) {
  WriteBytes("OUT.PAS", "old content that must go");
  const std::string long_text(3 * kBufferSize + 17, 'w');
  TextFile f;
  f.Assign("OUT.PAS");
  ASSERT_EQ(f.Rewrite(), kOk);
  EXPECT_EQ(f.Write("BEGIN"), kOk);
  EXPECT_EQ(f.WriteLn(), kOk);
  EXPECT_EQ(f.WriteLine(""), kOk);
  EXPECT_EQ(f.WriteLine(long_text), kOk);
  EXPECT_EQ(f.WriteLine("END."), kOk);
  EXPECT_EQ(f.Close(), kOk);
  EXPECT_EQ(ReadBytes("OUT.PAS"), "BEGIN\r\n\r\n" + long_text + "\r\nEND.\r\n");
}

struct RestCase {
  const char* what;
  std::string bytes;
  int lines_to_read;
  std::string copied;
};

TEST_F(TextFileTest, CopyRestToKeepsEverythingButARestOfOnlyCtrlZ) {
  const std::string many_z(kBufferSize + 100, '\x1A');
  const std::vector<RestCase> cases = {
      {"text behind END.", "END.\r\nrest\r\n\x1Amore", 1, "rest\r\n\x1Amore"},
      {"text behind a Ctrl-Z",
       "a\x1A\x1A"
       "b\r\n",
       1,
       "\x1A\x1A"
       "b\r\n"},
      {"only Ctrl-Z", "a\r\n\x1A\x1A\x1A", 1, ""},
      {"Ctrl-Z over a refill", "a\r\n" + many_z, 1, ""},
      {"Ctrl-Z over a refill, then text", "a\r\n" + many_z + "x", 1,
       many_z + "x"},
      {"nothing left", "a\r\n", 1, ""},
      {"nothing read yet", "x\r\ny", 0, "x\r\ny"},
  };
  for (const RestCase& c : cases) {
    WriteBytes("IN.PAS", c.bytes);
    TextFile in, out;
    in.Assign("IN.PAS");
    out.Assign("OUT.PAS");
    ASSERT_EQ(in.Reset(), kOk);
    ASSERT_EQ(out.Rewrite(), kOk);
    for (int i = 0; i < c.lines_to_read; ++i) {
      std::string line;
      ASSERT_EQ(in.ReadLine(line), kOk);
      ASSERT_EQ(out.WriteLine(line), kOk);
    }
    EXPECT_EQ(in.CopyRestTo(out), kOk) << c.what;
    int err = kOk;
    EXPECT_TRUE(in.Eof(err)) << c.what;
    EXPECT_EQ(in.Close(), kOk);
    EXPECT_EQ(out.Close(), kOk);
    std::string expected;
    if (c.lines_to_read == 1) {
      expected = c.bytes.substr(0, c.bytes.find_first_of("\r\x1A")) + "\r\n";
    }
    EXPECT_EQ(ReadBytes("OUT.PAS"), expected + c.copied) << c.what;
  }
}

TEST_F(TextFileTest, ReportsMisuseAndMissingFiles) {
  WriteBytes("DA.PAS", "x\r\n");
  MakeDir("SUB");
  TextFile f;
  std::string line;
  EXPECT_EQ(f.Reset(), kFileNotAssigned);
  f.Assign("DA.PAS");
  EXPECT_EQ(f.ReadLine(line), kFileNotOpen);
  EXPECT_EQ(f.Write("x"), kFileNotOpen);
  EXPECT_EQ(f.Close(), kFileNotOpen);
  ASSERT_EQ(f.Reset(), kOk);
  EXPECT_EQ(f.Write("x"), kFileNotOpenForOutput);
  EXPECT_EQ(f.Close(), kOk);

  const std::vector<std::pair<const char*, int>> opens = {
      {"FEHLT.PAS", kFileNotFound},
      {"FEHLT\\DA.PAS", kPathNotFound},
      {"DA.PAS\\X.PAS", kPathNotFound},
      {"SUB", kAccessDenied},
      {"", kFileNotFound},
  };
  for (const auto& [name, code] : opens) {
    TextFile g;
    g.Assign(name);
    EXPECT_EQ(g.Reset(), code) << name;
    EXPECT_FALSE(g.IsOpen()) << name;
  }

  TextFile w;
  w.Assign("NEU.PAS");
  ASSERT_EQ(w.Rewrite(), kOk);
  EXPECT_EQ(w.ReadLine(line), kFileNotOpenForInput);
  EXPECT_EQ(w.Close(), kOk);
}

TEST_F(TextFileTest, RewriteOfAReadOnlyFileIsDeniedAndChangesNothing) {
  WriteBytes("TEMP.PAS", "keep me");
  MakeReadOnly("TEMP.PAS");
  TextFile f;
  f.Assign("TEMP.PAS");
  EXPECT_EQ(f.Rewrite(), kAccessDenied);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(ReadBytes("TEMP.PAS"), "keep me");
}

TEST_F(TextFileTest, CreateKeepsTheSpellingOnDisk) {
  WriteBytes("temp.pas", "old");
  TextFile f;
  f.Assign("TEMP.PAS");
  ASSERT_EQ(f.Rewrite(), kOk);
  EXPECT_EQ(f.HostPath(), Path("temp.pas"));
  ASSERT_EQ(f.WriteLine("new"), kOk);
  ASSERT_EQ(f.Close(), kOk);
  EXPECT_EQ(ReadBytes("temp.pas"), "new\r\n");
  EXPECT_FALSE(Exists("TEMP.PAS"));
}

// An entry of every kind that may hold a work file's name, and what it
// looked like before.
struct Entry {
  const char* what;
  std::function<int(const std::string& path)> make;
};

const std::vector<Entry>& EveryKind() {
  static const std::vector<Entry> kinds = {
      {"file",
       [](const std::string& p) { return ::close(::creat(p.c_str(), 0644)); }},
      {"link to a file",
       [](const std::string& p) { return ::symlink("ZIEL", p.c_str()); }},
      {"dangling link",
       [](const std::string& p) { return ::symlink("NEU", p.c_str()); }},
      {"link to a device",
       [](const std::string& p) { return ::symlink("/dev/null", p.c_str()); }},
      {"pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644); }},
      {"directory",
       [](const std::string& p) { return ::mkdir(p.c_str(), 0755); }},
  };
  return kinds;
}

bool Same(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_mode == b.st_mode &&
         a.st_size == b.st_size && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec;
}

// Whatever holds the name already, in any letter case, stays exactly as it
// was; nothing is created through a link, and nothing waits on a pipe.
TEST_F(TextFileTest, CreateNewFailsOnEveryExistingEntryAndTouchesNone) {
  ::alarm(30);  // a wait on the pipe would end the test here
  for (const char* name : {"TEMP.PAS", "temp.pas"}) {
    for (const Entry& e : EveryKind()) {
      SCOPED_TRACE(std::string(e.what) + " " + name);
      WriteBytes("ZIEL", "outside");
      ASSERT_EQ(e.make(Path(name)), 0);
      struct stat before {
      }, after{}, target_before{}, target_after{};
      ASSERT_EQ(::lstat(Path(name).c_str(), &before), 0);
      ASSERT_EQ(::lstat(Path("ZIEL").c_str(), &target_before), 0);
      TextFile f;
      f.Assign("TEMP.PAS");
      EXPECT_EQ(f.CreateNew(), kFileExists);
      EXPECT_FALSE(f.IsOpen());
      ASSERT_EQ(::lstat(Path(name).c_str(), &after), 0);
      EXPECT_TRUE(Same(before, after));
      ASSERT_EQ(::lstat(Path("ZIEL").c_str(), &target_after), 0);
      EXPECT_TRUE(Same(target_before, target_after));
      EXPECT_FALSE(Exists("NEU"));
      std::filesystem::remove_all(Path(name));
    }
  }
  ::alarm(0);
}

TEST_F(TextFileTest, CreateNewMakesAFileOfItsOwn) {
  TextFile f;
  f.Assign("NEU.PAS");
  ASSERT_EQ(f.CreateNew(), kOk);
  ASSERT_EQ(f.WriteLine("x"), kOk);
  ASSERT_EQ(f.Close(), kOk);
  EXPECT_EQ(ReadBytes("NEU.PAS"), "x\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(Path("NEU.PAS").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);  // nobody else reads it half-written
}

// Rewrite empties ordinary files only, never what a link points to.
TEST_F(TextFileTest, RewriteRefusesLinksPipesAndDevices) {
  ::alarm(30);
  for (const Entry& e : EveryKind()) {
    if (std::string(e.what) == "file" ||
        std::string(e.what) == "dangling link") {
      continue;
    }
    SCOPED_TRACE(e.what);
    WriteBytes("ZIEL", "outside");
    ASSERT_EQ(e.make(Path("OUT.PAS")), 0);
    TextFile f;
    f.Assign("OUT.PAS");
    EXPECT_EQ(f.Rewrite(), kAccessDenied);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(ReadBytes("ZIEL"), "outside");
    std::filesystem::remove_all(Path("OUT.PAS"));
  }
  ::alarm(0);
}

// A file size limit stops writes as a full disk does.
TEST_F(TextFileTest, AFullDiskGivesWriteError) {
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit limit = before;
  limit.rlim_cur = 100;
  const auto alt = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  TextFile f;
  f.Assign("VOLL.PAS");
  const int create_result = f.CreateNew();
  const int written = f.WriteLine(std::string(200, 't'));  // still buffered
  const int closed = f.Close();
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, alt);
  EXPECT_EQ(create_result, kOk);
  EXPECT_EQ(written, kOk);
  EXPECT_EQ(closed, kDiskWrite);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(ReadBytes("VOLL.PAS"), std::string(100, 't'));
}

}  // namespace
}  // namespace dos
