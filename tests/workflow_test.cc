// The formatter in a project's workflow, through the built program: --diff
// as patch applies it, the settings files of a tree and the command line
// over them, --lines, --changed in a real git repository, the pre-commit
// hooks, and the arguments it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/shell_run.h"
#include "tests/test_dir.h"

namespace {

const std::string kKavendor = std::string(KAV_BINARY_DIR) + "/kavendor";
const std::string kHooks =
    std::string(KAV_SOURCE_DIR) + "/.pre-commit-hooks.yaml";

// Block nesting to indent, letters to case, blanks to compact, an umlaut
// substitute in a string, bytes that are not UTF-8, CR LF line ends.
const std::string kSource =
    "program Demo;\r\n"
    "begin\r\n"
    "if  x  then\r\n"
    "begin\r\n"
    "y := 'Gr~e \xFC\xE4';\r\n"
    "end;\r\n"
    "end.\r\n";

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

bool HasProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The lines of a text, each with its line end.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t lf = text.find('\n', at);
    const std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

// Line by line the old text, but the formatted one in the lines chosen
// (counted from 1); both texts have the same lines.
std::string Spliced(const std::string& old_text, const std::string& formatted,
                    const std::set<std::size_t>& chosen) {
  const std::vector<std::string> old_lines = LinesOf(old_text);
  const std::vector<std::string> new_lines = LinesOf(formatted);
  EXPECT_EQ(old_lines.size(), new_lines.size());
  std::string text;
  for (std::size_t i = 0; i < old_lines.size(); ++i) {
    text += chosen.contains(i + 1) ? new_lines.at(i) : old_lines[i];
  }
  return text;
}

struct FileState {
  ino_t inode = 0;
  timespec modified{};
  bool operator==(const FileState& o) const {
    return inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
  }
};

FileState StateOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return {st.st_ino, st.st_mtim};
}

class WorkflowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kKavendor)) << kKavendor;
    std::filesystem::create_directories(dir.path() + "/home");
  }

  std::string At(const std::string& work) const {
    return dir.path() + "/" + work;
  }

  // The shell command line in the directory work (relative to the scratch
  // directory), standard input from input; without drive C, and with git
  // and pre-commit reading no configuration but the scratch HOME's.
  ShellOutcome Run(const std::string& work, const std::string& line,
                   const std::string& input = "") {
    return RunShell(
        dir,
        "cd " + Quoted(At(work)) +
            " && unset DOSDRIVE_C && export HOME=" + Quoted(At("home")) +
            " PRE_COMMIT_HOME=" + Quoted(At("home/cache")) +
            " GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=Test "
            "GIT_AUTHOR_EMAIL=test@example.invalid GIT_COMMITTER_NAME=Test "
            "GIT_COMMITTER_EMAIL=test@example.invalid && " +
            line,
        input);
  }

  ShellOutcome Kavendor(const std::string& work, const std::string& args,
                        const std::string& input = "") {
    return Run(work, Quoted(kKavendor) + " " + args, input);
  }

  // What --stdout makes of a file, with the options given.
  std::string Formatted(const std::string& work, const std::string& args) {
    const ShellOutcome o = Kavendor(work, "--stdout " + args);
    EXPECT_EQ(o.status, 0) << args << ": " << o.err;
    return o.out;
  }

  void Git(const std::string& work, const std::string& args) {
    const ShellOutcome o = Run(work, "git " + args);
    ASSERT_EQ(o.status, 0) << "git " << args << ": " << o.err;
  }

  TestDir dir;
};

// The diff names each file so that patch -p0 and git apply -p0 (in a work
// tree of git), run where kavendor ran, find it: as given, or as the walk
// joined it, without a "./" in front, with blanks and bytes above 0x7F, and
// spelled as on disk where the name given was a DOS path.
TEST_F(WorkflowTest, PatchAppliesTheDiffToGiveTheStdoutText) {
  std::string lf;
  for (const char c : kSource) {
    if (c != '\r') lf += c;
  }
  lf.pop_back();  // no line end behind the last line
  const FileTree original = {
      {"A.PAS", kSource},     {"lf.pp", lf},
      {"Empty.pas", ""},      {"with blank/M\xFCll 2.inc", kSource},
      {"src/deep/B.PAS", lf},
  };
  struct Case {
    std::string names;
    std::vector<std::string> files;  // the files the names stand for
  };
  const std::string work = At("work");
  const Case cases[] = {
      {"A.PAS lf.pp Empty.pas 'with blank' src",
       {"A.PAS", "lf.pp", "with blank/M\xFCll 2.inc", "src/deep/B.PAS"}},
      {".", {"A.PAS", "lf.pp", "with blank/M\xFCll 2.inc", "src/deep/B.PAS"}},
      {"", {"A.PAS", "lf.pp", "with blank/M\xFCll 2.inc", "src/deep/B.PAS"}},
      {"./src ./A.PAS", {"src/deep/B.PAS", "A.PAS"}},
      {"a.pas 'SRC\\DEEP\\b.pas'", {"A.PAS", "src/deep/B.PAS"}},
      {Quoted(work + "/A.PAS") + " " + Quoted(work + "/with blank"),
       {"A.PAS", "with blank/M\xFCll 2.inc"}},
      {Quoted(work) + "/SRC", {"src/deep/B.PAS"}},
  };
  for (const auto& [name, text] : original) dir.Put("original/" + name, text);
  FileTree formatted;
  for (const auto& [name, text] : original) {
    formatted[name] = Formatted("original", "--case=G " + Quoted(name));
    EXPECT_EQ(formatted[name] != text, !text.empty()) << name;
  }
  std::vector<std::string> appliers = {"patch -p0 --batch --silent <"};
  if (HasProgram("git")) appliers.push_back("git init -q && git apply -p0 ");
  for (const std::string& applier : appliers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(applier + c.names);
      std::filesystem::remove_all(work);
      std::filesystem::copy(At("original"), work,
                            std::filesystem::copy_options::recursive);
      const ShellOutcome diff = Kavendor("work", "--diff --case=G " + c.names);
      EXPECT_EQ(diff.status, 1) << diff.err;
      EXPECT_EQ(Snapshot(work), original);
      dir.Put("diff", diff.out);
      const ShellOutcome applied = Run("work", applier + Quoted(At("diff")));
      EXPECT_EQ(applied.status, 0) << applied.out << applied.err << diff.out;
      FileTree expected = original;
      for (const std::string& file : c.files) expected[file] = formatted[file];
      EXPECT_TRUE(Snapshot(work) == expected) << diff.out;
      const ShellOutcome again = Kavendor("work", "--diff --case=G " + c.names);
      EXPECT_EQ(again.status, 0) << again.out << again.err;
      EXPECT_EQ(again.out, "");
    }
  }
  // Standard input is the file --stdin-filename names.
  const ShellOutcome piped = Kavendor(
      "original", "--diff --case=G --stdin-filename=src/deep/B.PAS", lf);
  EXPECT_EQ(piped.status, 1) << piped.err;
  EXPECT_EQ(piped.out.rfind("--- src/deep/B.PAS\n+++ src/deep/B.PAS\n", 0), 0u)
      << piped.out;
}

// The nearest kavendor.toml (or .kavendor.toml) of a file's directory or
// above gives the defaults, alone; each option given overrides its
// setting; --config names one file for all, --no-config none.  Each case
// gives what the options it stands for give without any settings file,
// under the classic rules, whose stages the settings files turn on.
TEST_F(WorkflowTest, TheNearestSettingsFileGivesTheDefaultsUnderTheOptions) {
  dir.Put("proj/kavendor.toml", "case = \"G\"\nindent = false\n");
  dir.Put("proj/A.PAS", kSource);
  dir.Put("proj/sub/.kavendor.toml", "compact = true\numlauts = true\n");
  dir.Put("proj/sub/deep/B.PAS", kSource);
  // Both names: the visible one governs.
  dir.Put("proj/both/kavendor.toml", "case = \"K\"\n");
  dir.Put("proj/both/.kavendor.toml", "case = \"N\"\n");
  dir.Put("proj/both/C.PAS", kSource);
  dir.Put("proj/other.toml", "case = \"N\"\n");
  struct Case {
    std::string work;
    std::string args;
    std::string same_as;  // the options alone
  };
  const Case cases[] = {
      {"proj", "A.PAS", "--case=G --no-indent"},
      {".", "proj/A.PAS", "--case=G --no-indent"},
      {"proj/sub", "../A.PAS", "--case=G --no-indent"},
      {"proj", "--indent A.PAS", "--case=G"},
      {"proj", "--case=K A.PAS", "--case=K --no-indent"},
      {"proj", "sub/deep/B.PAS", "--compact --umlauts"},
      {"proj", "--no-compact --umlauts sub/deep/B.PAS", "--umlauts"},
      {"proj", "--no-umlauts --case=G sub/deep/B.PAS", "--compact --case=G"},
      {"proj", "both/C.PAS", "--case=K"},
      {"proj", "--config=other.toml sub/deep/B.PAS", "--case=N"},
      {"proj", "--config=other.toml --no-indent A.PAS", "--case=N --no-indent"},
      {"proj", "--no-config A.PAS", "--case=U"},
      {"proj", "--stdin-filename=sub/deep/NEW.PAS -", "--compact --umlauts"},
      // Directories not there yet hold no settings file: the nearest one
      // that is governs, as it will once the file is saved.
      {"proj", "--stdin-filename=sub/new/deeper/NEW.PAS",
       "--compact --umlauts"},
      {"proj", "--stdin-filename=A.PAS", "--case=G --no-indent"},
  };
  dir.Put("plain/S.PAS", kSource);
  const std::string plain = Formatted("plain", "--style=classic S.PAS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work + ": " + c.args);
    const std::string expected =
        Formatted("plain", "--style=classic " + c.same_as + " S.PAS");
    if (c.same_as != "--case=U") {
      EXPECT_NE(expected, plain);
    }
    const ShellOutcome o =
        Kavendor(c.work, "--stdout --style=classic " + c.args, kSource);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(o.out == expected) << o.out;
  }
}

// The structured style's settings the same way: each option over the
// nearest settings file's; under the classic rules, which a settings file
// may choose, they have no effect and make no file bad.
TEST_F(WorkflowTest,
       TheStructuredStylesSettingsComeFromTheFileUnderTheOptions) {
  const std::string source =
      "begin\nif a then\nbegin\nwriteln(x);\nend;\nend.\n";
  dir.Put("proj/kavendor.toml", "indent_width = 4\nbegin = \"aligned\"\n");
  dir.Put("proj/tabs/kavendor.toml",
          "indent_with = \"tabs\"\nrespell = \"all\"\ncase = \"G\"\n");
  dir.Put("proj/old/kavendor.toml", "style = \"classic\"\nindent_width = 4\n");
  for (const char* name : {"proj/A.PAS", "proj/tabs/B.PAS", "proj/old/C.PAS"}) {
    dir.Put(name, source);
  }
  // Its lines at the levels 0, 1, 1, 2, 1, 0.
  const auto levels = [](const std::string& unit) {
    return "begin\n" + unit + "if a then\n" + unit + "begin\n" + unit + unit +
           "writeln(x);\n" + unit + "end;\nend.\n";
  };
  struct Case {
    std::string args;
    std::string out;
  };
  const Case cases[] = {
      {"A.PAS", levels("    ")},
      {"--indent-width=3 A.PAS", levels("   ")},
      {"--indent-width=auto A.PAS", levels("  ")},
      {"tabs/B.PAS",
       "BEGIN\n\tIF A THEN\n\tBEGIN\n\t\tWRITELN(X);\n\tEND;\nEND.\n"},
      {"--respell=reserved --indent-with=spaces tabs/B.PAS",
       "BEGIN\n  IF a THEN\n  BEGIN\n    writeln(x);\n  END;\nEND.\n"},
      {"--no-indent tabs/B.PAS",
       "BEGIN\nIF A THEN\nBEGIN\nWRITELN(X);\nEND;\nEND.\n"},
      {"old/C.PAS", levels("  ")},
      {"--indent-width=3 old/C.PAS", levels("  ")},
      {"--style=structured old/C.PAS", levels("    ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ShellOutcome o = Kavendor("proj", "--stdout " + c.args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, c.out);
  }
}

// A settings file of the classic rules' stages, from before the structured
// style was the default: its files are refused, before anything is done,
// in one line that names the setting and the way back to the classic rules.
TEST_F(WorkflowTest, AClassicStageInASettingsFileNamesTheWayToTheClassicRules) {
  dir.Put("proj/kavendor.toml", "compact = true\n");
  dir.Put("proj/A.PAS", "begin\nx  :=  1;\nend.\n");
  dir.Put("proj/B.PAS", "begin\nx;\nend.\n");
  const std::string settings_file =
      std::filesystem::canonical(At("proj")).string() + "/kavendor.toml";
  const std::string refusal =
      "kavendor: " + settings_file +
      ": compact = true is a stage of the classic rules, which the structured "
      "style (the default) has not: add style = \"classic\" there, or give "
      "--style=classic\n";
  for (const char* mode : {"--check", "--in-place"}) {
    SCOPED_TRACE(mode);
    const ShellOutcome o = Kavendor("proj", std::string(mode) + " .");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, refusal);
    EXPECT_EQ(o.out, "");
  }
  EXPECT_EQ(dir.Get("proj/B.PAS"), "begin\nx;\nend.\n");
  EXPECT_EQ(Formatted("proj", "--style=classic A.PAS"),
            "begin\n  x:=1;\nend.\n");
  dir.Put("proj/kavendor.toml", "compact = true\nstyle = \"classic\"\n");
  EXPECT_EQ(Formatted("proj", "A.PAS"), "begin\n  x:=1;\nend.\n");
}

// --print-config writes the settings in force for a file or directory as
// a settings file, each with where it comes from; given back with --config,
// that file formats as the settings it was printed from.
TEST_F(WorkflowTest, PrintConfigWritesTheSettingsInForceWithTheirSources) {
  // A setting of the structured style's is no fault of a file the classic
  // rules format.
  dir.Put("proj/kavendor.toml",
          "case = \"G\"\nkeys = \"../tools/K.KEY\"\nexclude = [\"old\"]\n"
          "indent_with = \"tabs\"\n"
          "respect_gitignore = false\n");
  dir.Put("tools/K.KEY", "demo\r\nThen\r\n");
  dir.Put("proj/src/A.PAS", kSource);
  dir.Put("proj/old/O.PAS", kSource);
  const std::string real = std::filesystem::canonical(dir.path()).string();
  const std::string settings_file = real + "/proj/kavendor.toml";
  struct Case {
    std::string work;
    std::string args;
    std::string of;  // what --print-config names, formatted alike
    std::string printed;
  };
  const Case cases[] = {
      {"proj", "--style=classic --umlauts", "src/A.PAS",
       "style = \"classic\"  # command line\n"
       "case = \"G\"  # " +
           settings_file +
           "\n"
           "respell = \"reserved\"  # default\n"
           "indent = true  # default\n"
           "indent_width = \"auto\"  # default\n"
           "begin = \"auto\"  # default\n"
           "indent_with = \"tabs\"  # " +
           settings_file +
           "\n"
           "compact = false  # default\n"
           "umlauts = true  # command line\n"
           "keys = \"" +
           real + "/tools/K.KEY\"  # " + settings_file +
           "\n"
           "exclude = [\"old\"]  # " +
           settings_file + "\n" + "respect_gitignore = false  # " +
           settings_file + "\n"},
      {"proj/src",
       "--no-config --case=K --keys=../../TOOLS/k.key --indent-width=3 "
       "--begin=indented --respell=all --no-ignore",
       "A.PAS",
       "style = \"structured\"  # default\n"
       "case = \"K\"  # command line\n"
       "respell = \"all\"  # command line\n"
       "indent = true  # default\n"
       "indent_width = 3  # command line\n"
       "begin = \"indented\"  # command line\n"
       "indent_with = \"auto\"  # default\n"
       "compact = false  # default\n"
       "umlauts = false  # default\n"
       "keys = \"" +
           real +
           "/tools/K.KEY\"  # command line\n"
           "exclude = []  # default\n"
           "respect_gitignore = false  # command line\n"},
      {"proj", "--style=classic --compact --no-indent", ".", ""},
      {"proj", "--indent-width=5", "src", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work + ": " + c.args);
    const ShellOutcome printed =
        Kavendor(c.work, "--print-config=" + c.of + " " + c.args);
    EXPECT_EQ(printed.status, 0) << printed.err;
    if (!c.printed.empty()) {
      EXPECT_EQ(printed.out, c.printed);
    }
    dir.Put(c.work + "/printed.toml", printed.out);
    const std::string expected = Formatted(c.work, c.args + " " + c.of);
    EXPECT_NE(expected, Formatted(c.work, "--no-config " + c.of));
    EXPECT_TRUE(Formatted(c.work, "--config=printed.toml " + c.of) == expected);
    std::filesystem::remove(At(c.work + "/printed.toml"));
  }
}

// keys names the keyword file relative to the settings file, as a name
// with blanks and by a parent directory too, found whatever its letters'
// case; --keys overrides it; neither is ever written back.
TEST_F(WorkflowTest, TheSettingsFileNamesItsKeywordFileRelativeToItself) {
  dir.Put("proj/my keys/Words.KEY", "zeta\r\nWriteLn\r\n");
  dir.Put("proj/OTHER.KEY", "WRITELN\r\n");
  dir.Put("proj/src/A.PAS", "begin\r\nwriteln;\r\nend.\r\n");
  struct Case {
    std::string keys;
    std::string work;
    std::string args;
    std::string out;
  };
  const Case cases[] = {
      {"../my keys/Words.KEY", "proj/src", "A.PAS",
       "begin\r\n  WriteLn;\r\nend.\r\n"},
      {"../my keys/Words.KEY", "proj", "src/A.PAS",
       "begin\r\n  WriteLn;\r\nend.\r\n"},
      {"../MY KEYS/words.key", ".", "proj/src/A.PAS",
       "begin\r\n  WriteLn;\r\nend.\r\n"},
      {"../my keys/Words.KEY", "proj", "--keys=OTHER.KEY src/A.PAS",
       "begin\r\n  WRITELN;\r\nend.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys + " " + c.args);
    // Every word, so that the keyword file spells writeln too.
    dir.Put("proj/src/kavendor.toml",
            "keys = \"" + c.keys + "\"\nrespell = \"all\"\n");
    const ShellOutcome o = Kavendor(c.work, "--stdout " + c.args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, c.out);
  }
  EXPECT_EQ(dir.Get("proj/my keys/Words.KEY"), "zeta\r\nWriteLn\r\n");
  EXPECT_EQ(dir.Get("proj/OTHER.KEY"), "WRITELN\r\n");
}

// exclude drops files and directories from a walk, relative to the
// settings file that says it; a file named is taken all the same.
TEST_F(WorkflowTest, ExcludeGlobsLeaveFilesOutOfAWalk) {
  dir.Put("proj/kavendor.toml",
          "exclude = [\"old\", \"**/*.inc\", \"gen/\"]\n");
  for (const char* name : {"A.PAS", "old/X.PAS", "sub/Y.INC", "sub/Z.PAS",
                           "sub/old/W.PAS", "gen/G.PAS"}) {
    dir.Put(std::string("proj/") + name, kSource);
  }
  dir.Put("proj/lib/kavendor.toml", "exclude = [\"*.pp\"]\n");
  dir.Put("proj/lib/L.pp", kSource);
  dir.Put("proj/lib/L.inc", kSource);  // the nearest settings file governs
  const ShellOutcome walked = Kavendor("proj", "--check --case=G .");
  EXPECT_EQ(walked.status, 1) << walked.err;
  EXPECT_EQ(walked.out, "A.PAS\nlib/L.inc\nsub/Z.PAS\nsub/old/W.PAS\n");
  const ShellOutcome from_above = Kavendor(".", "--check --case=G proj/sub");
  EXPECT_EQ(from_above.out, "proj/sub/Z.PAS\nproj/sub/old/W.PAS\n");
  const ShellOutcome named =
      Kavendor("proj", "--check --case=G old/X.PAS sub/Y.INC");
  EXPECT_EQ(named.out, "old/X.PAS\nsub/Y.INC\n");
  // One settings file for all excludes relative to its own directory.
  dir.Put("other.toml", "exclude = [\"proj/sub/old\", \"**/*.PP\"]\n");
  const ShellOutcome one =
      Kavendor(".", "--check --case=G --config=other.toml proj/sub proj/lib");
  EXPECT_EQ(one.out, "proj/sub/Y.INC\nproj/sub/Z.PAS\nproj/lib/L.inc\n");
}

// In a git work tree a walk passes over what git ignores: .gitignore files
// at any depth, .git/info/exclude and the global excludes, but never a
// tracked file; a file or directory named is taken all the same, and
// --no-ignore or respect_gitignore = false takes everything.  Outside a
// work tree, or without git, nothing is left out, and nothing is said.
TEST_F(WorkflowTest, AWalkPassesOverWhatGitIgnores) {
  if (!HasProgram("git")) GTEST_SKIP() << "no git to ask";
  for (const char* name :
       {"A.PAS", "build/B.PAS", "x.gen.pas", "local/L.PAS", "old.bak.pas",
        "sub/S.PAS", "sub/gen/G.PAS", "lib/T.PAS", "lib/U.PAS"}) {
    dir.Put(std::string("repo/") + name, kSource);
    dir.Put(std::string("plain/") + name, kSource);
  }
  dir.Put("repo/.gitignore", "build/\n*.gen.pas\nlib/\n");
  dir.Put("repo/sub/.gitignore", "gen/\n");
  dir.Put("plain/.gitignore", "*\n");
  dir.Put("home/excludes", "*.bak.pas\n");
  dir.Put("all.toml", "respect_gitignore = false\n");
  Git("repo", "init -q");
  Git("repo",
      "config --global core.excludesFile " + Quoted(At("home/excludes")));
  dir.Put("repo/.git/info/exclude", "local/\n");
  Git("repo", "add -f lib/T.PAS");
  const std::string all =
      "A.PAS\nbuild/B.PAS\nlib/T.PAS\nlib/U.PAS\nlocal/L.PAS\nold.bak.pas\n"
      "sub/S.PAS\nsub/gen/G.PAS\nx.gen.pas\n";
  struct Case {
    std::string work;
    std::string line;  // behind kavendor --check --case=G
    std::string out;
  };
  const Case cases[] = {
      {"repo", "", "A.PAS\nlib/T.PAS\nsub/S.PAS\n"},
      {"repo", ".", "A.PAS\nlib/T.PAS\nsub/S.PAS\n"},
      {"repo/sub", "", "S.PAS\n"},
      {"repo", "sub lib", "sub/S.PAS\nlib/T.PAS\n"},
      {".", "repo/sub", "repo/sub/S.PAS\n"},
      {"repo", "x.gen.pas build", "x.gen.pas\nbuild/B.PAS\n"},
      {"repo", "--no-ignore", all},
      {"repo", "--config=../all.toml", all},
      {"plain", "", all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work + ": " + c.line);
    const ShellOutcome o = Kavendor(c.work, "--check --case=G " + c.line);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, "");
  }
  const ShellOutcome without_git =
      Run("repo", "PATH=" + Quoted(At("home")) + " " + Quoted(kKavendor) +
                      " --check --case=G");
  EXPECT_EQ(without_git.out, all);
  EXPECT_EQ(without_git.err, "");
  // The settings file of a directory says for the walk below it.
  dir.Put("repo/sub/kavendor.toml", "respect_gitignore = false\n");
  EXPECT_EQ(Kavendor("repo", "--check --case=G").out,
            "A.PAS\nlib/T.PAS\nsub/S.PAS\nsub/gen/G.PAS\n");
}

// A bad settings file is one line, PATH:LINE: what is wrong, and status 2
// before anything is done, even where it governs only some of the files.
TEST_F(WorkflowTest, ABadSettingsFileStopsTheRunBeforeAnythingIsDone) {
  struct Case {
    std::string text;
    std::string error;  // behind "PATH:"
  };
  const Case cases[] = {
      {"case = \"G\"\nindent = yes\n", "2: Error while parsing value"},
      {"case = \"Q\"\n", "1: case must be \"U\", \"N\", \"G\" or \"K\""},
      {"\n\ncolour = true\n", "3: unknown setting \"colour\""},
      {"indent = 1\n", "1: indent must be true or false"},
      {"compact = \"yes\"\n", "1: compact must be true or false"},
      {"umlauts = []\n", "1: umlauts must be true or false"},
      {"keys = 7\n", "1: keys must be a file name in quotes"},
      {"exclude = \"old\"\n", "1: exclude must be a list of globs in quotes"},
      {"exclude = [\n  \"old\",\n  3,\n]\n",
       "3: exclude must hold globs in quotes, none empty"},
      {"[kavendor]\ncase = \"G\"\n", "1: unknown setting \"kavendor\""},
      {"exclude = [\"./old\"]\n",
       "1: exclude glob \"./old\" can never match: the paths below the "
       "settings file's directory hold no . or .. names"},
  };
  dir.Put("proj/A.PAS", kSource);
  dir.Put("proj/sub/B.PAS", kSource);
  char real[PATH_MAX];
  ASSERT_NE(::realpath(dir.path().c_str(), real), nullptr);
  const std::string settings = std::string(real) + "/proj/sub/kavendor.toml";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    dir.Put("proj/sub/kavendor.toml", c.text);
    const FileTree before = Snapshot(At("proj"));
    for (const std::string args :
         {"--in-place --case=G .", "--in-place --case=G A.PAS sub/B.PAS",
          "--check --case=G .", "--diff --case=G .", "--stdout A.PAS sub",
          "--stdout --stdin-filename=sub/NEW.PAS", "--print-config=sub"}) {
      SCOPED_TRACE(args);
      const ShellOutcome o = Kavendor("proj", args, kSource);
      EXPECT_EQ(o.status, 2);
      EXPECT_EQ(o.out, "");
      EXPECT_EQ(o.err.rfind("kavendor: " + settings + ":" + c.error, 0), 0u)
          << o.err;
      EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
      EXPECT_TRUE(Snapshot(At("proj")) == before);
    }
  }
  std::filesystem::remove(At("proj/sub/kavendor.toml"));
  const ShellOutcome missing =
      Kavendor("proj", "--in-place --config=none.toml .");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err,
            "kavendor: none.toml: cannot read: No such file or directory\n");
  // A settings file that is a link is read where it leads: one that leads
  // nowhere, or round in a loop, cannot be read.
  const std::pair<const char*, const char*> links[] = {
      {"nothing.toml", "it is a link to nothing.toml, which is not there"},
      {"kavendor.toml", "Too many levels of symbolic links"}};
  for (const auto& [target, why] : links) {
    SCOPED_TRACE(target);
    std::filesystem::create_symlink(target, At("proj/sub/kavendor.toml"));
    const ShellOutcome o = Kavendor("proj", "--in-place --case=G .");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "kavendor: " + settings + ": cannot read: " + why + "\n");
    std::filesystem::remove(At("proj/sub/kavendor.toml"));
  }
  EXPECT_EQ(dir.Get("proj/A.PAS"), kSource);
}

// --lines: only the lines chosen change, each as formatting the whole file
// makes it (so with the nesting of the lines above it), in every mode; the
// other lines, and lines past the end, are not touched.
TEST_F(WorkflowTest, LinesChangeOnlyTheLinesChosenInEveryMode) {
  dir.Put("work/A.PAS", kSource);
  const std::string whole = Formatted("work", "--case=G A.PAS");
  const std::string expected = Spliced(kSource, whole, {3, 5, 6});
  ASSERT_NE(expected, kSource);
  ASSERT_NE(expected, whole);
  const std::string lines = " --case=G --lines=5:6 --lines=3:3 --lines=40:50 ";
  EXPECT_TRUE(Formatted("work", lines + "A.PAS") == expected);
  const ShellOutcome piped = Kavendor("work", "--stdout" + lines, kSource);
  EXPECT_TRUE(piped.out == expected);

  const ShellOutcome check = Kavendor("work", "--check" + lines + "A.PAS");
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, "A.PAS\n");
  const ShellOutcome diff = Kavendor("work", "--diff" + lines + "A.PAS");
  EXPECT_EQ(diff.status, 1);
  dir.Put("diff", diff.out);
  EXPECT_EQ(
      Run("work", "patch -p0 --batch --silent <" + Quoted(At("diff"))).status,
      0);
  EXPECT_TRUE(dir.Get("work/A.PAS") == expected);

  // In place through TEMP.PAS beside the file: one in the way stops it.
  dir.Put("work/sub/A.PAS", kSource);
  dir.Put("work/sub/TEMP.PAS", "another program's\r\n");
  EXPECT_EQ(Kavendor("work", "--in-place" + lines + "sub/A.PAS").status, 80);
  EXPECT_EQ(dir.Get("work/sub/A.PAS"), kSource);
  EXPECT_EQ(dir.Get("work/sub/TEMP.PAS"), "another program's\r\n");
  std::filesystem::remove(At("work/sub/TEMP.PAS"));
  const ShellOutcome in_place =
      Kavendor("work", "--in-place" + lines + "sub/A.PAS");
  EXPECT_EQ(in_place.status, 0) << in_place.err;
  EXPECT_TRUE(dir.Get("work/sub/A.PAS") == expected);
  EXPECT_FALSE(dir.Exists("work/sub/TEMP.PAS"));

  // Lines already as formatted: nothing to change, the file left as it is.
  dir.Put("work/sub/TEMP.PAS", "another program's\r\n");
  const FileState before = StateOf(At("work/sub/A.PAS"));
  for (const char* mode : {"--check", "--diff", "--in-place"}) {
    const ShellOutcome o =
        Kavendor("work", std::string(mode) +
                             " --case=G --lines=5:6 --lines=3:3 sub/A.PAS");
    EXPECT_EQ(o.status, 0) << mode << ": " << o.err;
    EXPECT_EQ(o.out, "") << mode;
  }
  EXPECT_TRUE(StateOf(At("work/sub/A.PAS")) == before);
  EXPECT_TRUE(dir.Get("work/sub/A.PAS") == expected);
}

// An empty file, and a last line without a line end, in every mode: the
// classic rules end a line of a range, the structured style keeps its end
// as it is.
TEST_F(WorkflowTest, LinesTakeAnEmptyFileAndALastLineWithoutItsEnd) {
  struct Case {
    std::string text;
    std::string lines;  // and the style
    std::string out;    // --stdout
  };
  const Case cases[] = {
      {"", "--lines=1:3", ""},
      {"begin\nx;\nend.", "--lines=2:2", "begin\n  x;\nend."},
      {"begin\nx;\nend.", "--style=classic --lines=2:2", "begin\n  x;\nend."},
      {"begin\nx;\nend.", "--style=classic --lines=3:3", "begin\nx;\nend.\n"},
      {"begin\nx;\nend.", "--lines=3:3", "begin\nx;\nend."},
      {"begin\nx;\nend.", "--lines=4:9", "begin\nx;\nend."},
      {"begin\r\nx;", "--style=classic --lines=2:2", "begin\r\n  x;\r\n"},
      {"begin\r\nx;", "--lines=2:2", "begin\r\n  x;"},
      {"begin\rif a then\rx;", "--lines=3:3", "begin\rif a then\r    x;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " " + c.lines);
    dir.Put("work/A.PAS", c.text);
    EXPECT_EQ(Formatted("work", c.lines + " A.PAS"), c.out);
    const int changes = c.out != c.text ? 1 : 0;
    const ShellOutcome check =
        Kavendor("work", "--check " + c.lines + " A.PAS");
    EXPECT_EQ(check.status, changes) << check.err;
    const ShellOutcome diff = Kavendor("work", "--diff " + c.lines + " A.PAS");
    EXPECT_EQ(diff.status, changes) << diff.err;
    EXPECT_EQ(diff.out.empty(), changes == 0) << diff.out;
    if (changes != 0) {
      dir.Put("diff", diff.out);
      EXPECT_EQ(Run("work", "patch -p0 --batch --silent <" + Quoted(At("diff")))
                    .status,
                0);
      EXPECT_EQ(dir.Get("work/A.PAS"), c.out);
    }
    dir.Put("work/A.PAS", c.text);
    const ShellOutcome in_place =
        Kavendor("work", "--in-place " + c.lines + " A.PAS");
    EXPECT_EQ(in_place.status, 0) << in_place.err;
    EXPECT_EQ(dir.Get("work/A.PAS"), c.out);
  }
}

// A range formatted again comes out as it did, however often: only the
// lines kept show the file's house style (those of the range show only
// what the last run made of them), and a line placed against a kept one
// (inside a comment that line opens, a comment in front of it) goes where
// that one stays.
TEST_F(WorkflowTest, ARangeFormattedAgainComesOutAsItDid) {
  struct Case {
    std::string text;
    std::string lines;
    std::string out;
  };
  const Case cases[] = {
      {"program P;\nbegin\nif x then\nbegin\ny := 1;\nend;\nend.\n",
       "--lines=5:6",
       "program P;\nbegin\nif x then\nbegin\n    y := 1;\n  end;\nend.\n"},
      {"program P;\nbegin\n{ a\nb }\nx;\nend.\n", "--lines=4:4",
       "program P;\nbegin\n{ a\nb }\nx;\nend.\n"},
      {"program P;\nbegin\n{ a\nb }\nx;\nend.\n", "--lines=3:5",
       "program P;\nbegin\n  { a\n  b }\n  x;\nend.\n"},
      {"begin\n        x :=\n  // c\n   1;\nend.\n", "--lines=2:3",
       "begin\n  x :=\n   // c\n   1;\nend.\n"},
      // Blanks in front of the Ctrl-Z that ends the text are a line of
      // their own, which a range must keep.
      {"begin\n    { a\n  \x1a", "--lines=2:3", "begin\n{ a\n  \x1a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " " + c.lines);
    dir.Put("work/A.PAS", c.text);
    for (int run = 1; run <= 3; ++run) {
      const ShellOutcome o =
          Kavendor("work", "--in-place " + c.lines + " A.PAS");
      EXPECT_EQ(o.status, 0) << o.err;
      EXPECT_EQ(dir.Get("work/A.PAS"), c.out) << "run " << run;
    }
  }
}

// An unknown option, or a value that does not parse, is a usage error that
// names it, before anything is read or written.
TEST_F(WorkflowTest, ArgumentsThatDoNotParseAreUsageErrors) {
  struct Case {
    std::string args;
    std::string err;  // the first line
  };
  const Case cases[] = {
      {"--stdout --lines=5 A.PAS",
       "line range \"5\" is not FIRST:LAST: --lines=5"},
      {"--stdout --lines=9:3 A.PAS",
       "line range \"9:3\" ends before it begins: --lines=9:3"},
      {"--stdout --lines=0:2 A.PAS",
       "line range \"0:2\" starts before line 1: --lines=0:2"},
      {"--stdout --lines=1:x A.PAS",
       "line range \"1:x\" is not FIRST:LAST: --lines=1:x"},
      {"--stdout --lines=-1:2 A.PAS",
       "line range \"-1:2\" is not FIRST:LAST: --lines=-1:2"},
      {"--in-place --lines=1:2 A.PAS B.PAS",
       "--lines needs one file, or standard input (-)"},
      {"--check --lines=1:2", "--lines needs one file, or standard input (-)"},
      {"--stdout --case=Q A.PAS", "--case takes N, G, K or U: --case=Q"},
      {"--check --changed=", "--changed= needs a revision"},
      {"--check --changed --lines=1:2 A.PAS",
       "--lines and --changed choose the lines each"},
      {"--stdout --changed -", "--changed needs files, not standard input (-)"},
      {"--check --stdin-filename=A.PAS B.PAS",
       "--stdin-filename names standard input (-), which is not read here"},
      {"--in-place --stdin-filename=A.PAS",
       "standard input (-) cannot be rewritten in place"},
      {"--check --config= A.PAS", "--config needs a value"},
      {"--check --config=a.toml --no-config A.PAS",
       "--config given twice with different values: --no-config"},
      {"--check --indent --no-indent A.PAS",
       "--indent given twice with different values: --no-indent"},
      {"--check --lines A.PAS", "unknown option --lines"},
      {"--print-config --check",
       "--print-config is an action of its own, not "
       "one with --lsp, --stdout, --check, --diff or "
       "--in-place"},
      {"--print-config A.PAS",
       "--print-config takes no file names "
       "(--print-config=FILE names one): A.PAS"},
      {"--print-config=", "--print-config= needs a file or directory"},
      {"--print-config=A.PAS --print-config=B.PAS",
       "--print-config given twice with different values: "
       "--print-config=B.PAS"},
      {"--print-config --lines=1:2",
       "--print-config takes settings only, not "
       "--lines"},
      {"--check --umlaut A.PAS", "unknown option --umlaut"},
      {"--diff --color=rainbow A.PAS",
       "--color takes auto, always or never: --color=rainbow"},
      {"--diff --color A.PAS", "unknown option --color"},
      {"--diff --color=always --color=never A.PAS",
       "--color given twice with different values: --color=never"},
      {"--print-config --color=always",
       "--print-config takes settings only, not --color"},
      {"--lsp --force", "--lsp takes settings only, not --force"},
      {"--force", "settings need --stdout, --check, --diff or --in-place"},
  };
  dir.Put("work/A.PAS", kSource);
  dir.Put("work/B.PAS", kSource);
  const FileTree before = Snapshot(At("work"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ShellOutcome o = Kavendor("work", c.args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "kavendor: " + c.err + "\nTry 'kavendor --help'.\n");
  }
  EXPECT_TRUE(Snapshot(At("work")) == before);
}

class ChangedTest : public WorkflowTest {
 protected:
  void SetUp() override {
    WorkflowTest::SetUp();
    if (!HasProgram("git")) GTEST_SKIP() << "no git to ask for the changes";
    // Committed: old lines unformatted, as in a code base that adopts the
    // formatter.
    dir.Put("repo/A.PAS", kSource);
    dir.Put("repo/sub dir/B \xFC.pas", kSource);
    dir.Put("repo/Same.PAS", kSource);
    dir.Put("repo/vendor/V.PAS", kSource);
    dir.Put("repo/kavendor.toml", "case = \"G\"\nexclude = [\"vendor\"]\n");
    Git("repo", "init -q");
    Git("repo", "add -A");
    Git("repo", "commit -q -m first");
    // Then lines 5 and 6 of A edited, and line 3 of B; a new file.
    edited_ = kSource;
    edited_.replace(edited_.find("y :="), 4, "yy :=");
    edited_.replace(edited_.find("end;"), 4, "end ;");
    dir.Put("repo/A.PAS", edited_);
    dir.Put("repo/sub dir/B \xFC.pas", Edited3());
    dir.Put("repo/vendor/V.PAS", edited_);
    dir.Put("repo/NEW.PAS", kSource);
    dir.Put("repo/notes.txt", "not Pascal\n");
  }

  static std::string Edited3() {
    std::string text = kSource;
    text.replace(text.find("if  x"), 5, "if  xx");
    return text;
  }

  // The text with the lines chosen as formatting the whole text makes them.
  std::string Expected(const std::string& text,
                       const std::set<std::size_t>& lines) {
    dir.Put("plain/S.PAS", text);
    return Spliced(text, Formatted("plain", "--case=G S.PAS"), lines);
  }

  std::string edited_;
};

// --changed formats only the lines that differ from the revision, a new
// file whole, in the files git reports changed or added (without what the
// settings exclude from a walk) or in those named.
TEST_F(ChangedTest, ChangedFormatsOnlyTheLinesThatDifferFromTheRevision) {
  const std::string a = Expected(edited_, {5, 6});
  const std::string b = Expected(Edited3(), {3});
  const std::string whole = Expected(kSource, {1, 2, 3, 4, 5, 6, 7});
  const std::string b_name = "sub dir/B \xFC.pas";

  const ShellOutcome check = Kavendor("repo", "--check --changed");
  EXPECT_EQ(check.status, 1) << check.err;
  EXPECT_EQ(check.out, "A.PAS\nNEW.PAS\n" + b_name + "\n");
  const ShellOutcome below = Kavendor("repo/sub dir", "--check --changed");
  EXPECT_EQ(below.out, "B \xFC.pas\n");
  // Named: in any letter case, and excluded or unchanged ones too.
  const ShellOutcome named =
      Kavendor("repo", "--check --changed a.pas Same.PAS vendor/V.PAS");
  EXPECT_EQ(named.out, "a.pas\nvendor/V.PAS\n") << named.err;

  const ShellOutcome diff = Kavendor("repo", "--diff --changed");
  EXPECT_EQ(diff.status, 1) << diff.err;
  dir.Put("diff", diff.out);
  EXPECT_EQ(
      Run("repo", "patch -p0 --batch --silent <" + Quoted(At("diff"))).status,
      0);
  EXPECT_TRUE(dir.Get("repo/A.PAS") == a);
  EXPECT_TRUE(dir.Get("repo/" + b_name) == b);
  EXPECT_TRUE(dir.Get("repo/NEW.PAS") == whole);
  EXPECT_EQ(dir.Get("repo/vendor/V.PAS"), edited_);
  EXPECT_EQ(dir.Get("repo/Same.PAS"), kSource);
  EXPECT_EQ(Kavendor("repo", "--check --changed").status, 0);

  // Against an older revision, what was committed since counts too.
  dir.Put("repo/A.PAS", edited_);
  Git("repo", "commit -q -m second A.PAS");
  EXPECT_EQ(Kavendor("repo", "--check --changed A.PAS").status, 0);
  const ShellOutcome since = Kavendor("repo", "--check --changed=HEAD~1 A.PAS");
  EXPECT_EQ(since.status, 1) << since.err;
  EXPECT_EQ(since.out, "A.PAS\n");
}

TEST_F(ChangedTest, InPlaceRewritesOnlyTheChangedLinesAndLeavesTheRest) {
  const FileState same = StateOf(At("repo/Same.PAS"));
  dir.Put("repo/sub dir/TEMP.PAS", "another program's\r\n");
  const ShellOutcome blocked = Kavendor("repo", "--in-place --changed");
  EXPECT_EQ(blocked.status, 80);
  EXPECT_EQ(dir.Get("repo/sub dir/B \xFC.pas"), Edited3());
  std::filesystem::remove(At("repo/sub dir/TEMP.PAS"));
  const ShellOutcome o = Kavendor("repo", "--in-place --changed");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(dir.Get("repo/A.PAS") == Expected(edited_, {5, 6}));
  EXPECT_TRUE(dir.Get("repo/sub dir/B \xFC.pas") == Expected(Edited3(), {3}));
  EXPECT_EQ(dir.Get("repo/vendor/V.PAS"), edited_);
  EXPECT_TRUE(StateOf(At("repo/Same.PAS")) == same);
  EXPECT_FALSE(dir.Exists("repo/TEMP.PAS"));
  EXPECT_FALSE(dir.Exists("repo/sub dir/TEMP.PAS"));
}

// Without a repository, without git, or with a revision that is none,
// --changed says so in one line and does nothing.
TEST_F(ChangedTest, ChangedWithoutARepositoryIsOneLineAndStatus2) {
  dir.Put("outside/A.PAS", kSource);
  std::filesystem::create_directories(At("empty"));
  struct Case {
    std::string work;
    std::string line;
    std::string err;
  };
  const std::string k = Quoted(kKavendor);
  const Case cases[] = {
      {"outside", k + " --in-place --changed",
       "kavendor: --changed: not a git repository"},
      {"outside", k + " --check --changed A.PAS",
       "kavendor: --changed: not a git repository"},
      {"repo",
       "PATH=" + Quoted(At("empty")) + " " + k + " --in-place --changed",
       "kavendor: --changed: git: not found on PATH\n"},
      {"repo", k + " --in-place --changed=nosuch",
       "kavendor: --changed: \"nosuch\" is not a commit of this repository\n"},
  };
  const FileTree outside = Snapshot(At("outside"));
  const FileTree repo = Snapshot(At("repo"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ShellOutcome o = Run(c.work, c.line);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err.rfind(c.err, 0), 0u) << o.err;
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
    EXPECT_EQ(o.out, "");
  }
  EXPECT_TRUE(Snapshot(At("outside")) == outside);
  EXPECT_TRUE(Snapshot(At("repo")) == repo);
}

// In a repository without a commit yet, every file is new: formatted
// whole, staged or untracked alike.
TEST_F(WorkflowTest, ChangedWithoutACommitTakesEveryFileAsNew) {
  if (!HasProgram("git")) GTEST_SKIP() << "no git to ask for the changes";
  dir.Put("fresh/A.PAS", kSource);
  dir.Put("fresh/sub/B.pas", kSource);
  dir.Put("fresh/notes.txt", kSource);
  Git("fresh", "init -q");
  Git("fresh", "add A.PAS");
  const std::string whole = Formatted("fresh", "--case=G A.PAS");
  const ShellOutcome check = Kavendor("fresh", "--check --case=G --changed");
  EXPECT_EQ(check.status, 1) << check.err;
  EXPECT_EQ(check.out, "A.PAS\nsub/B.pas\n");
  const ShellOutcome named =
      Kavendor("fresh", "--in-place --case=G --changed sub/B.pas");
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_TRUE(dir.Get("fresh/sub/B.pas") == whole);
  EXPECT_EQ(dir.Get("fresh/A.PAS"), kSource);
}

// pre-commit's try-repo with the project's hooks and the kavendor built
// here first on PATH: the first run formats the staged source and fails,
// the second passes; the check hook fails until the source is formatted.
TEST_F(WorkflowTest, PreCommitRunsTheHooksOnTheStagedSources) {
  if (!HasProgram("git")) GTEST_SKIP() << "no git";
  if (!HasProgram("pre-commit")) GTEST_SKIP() << "no pre-commit";
  dir.Put("hooks/.pre-commit-hooks.yaml", TestDir::Read(kHooks));
  Git("hooks", "init -q");
  Git("hooks", "add -A");
  Git("hooks", "commit -q -m hooks");
  std::filesystem::create_directories(At("bin"));
  std::filesystem::create_symlink(kKavendor, At("bin/kavendor"));
  dir.Put("repo/src/A b.PAS", kSource);
  dir.Put("repo/lower.pp", kSource);
  dir.Put("repo/notes.txt", "if  x  then\r\n");
  Git("repo", "init -q");
  Git("repo", "add -A");
  const std::string formatted = Formatted("repo", "'src/A b.PAS'");
  ASSERT_NE(formatted, kSource);
  const std::string try_repo =
      "PATH=" + Quoted(At("bin")) + ":\"$PATH\" pre-commit try-repo ../hooks ";

  const ShellOutcome check = Run("repo", try_repo + "kavendor-check");
  EXPECT_EQ(check.status, 1) << check.out << check.err;
  EXPECT_NE(check.out.find("src/A b.PAS"), std::string::npos) << check.out;
  EXPECT_EQ(dir.Get("repo/src/A b.PAS"), kSource);

  const ShellOutcome first = Run("repo", try_repo + "kavendor");
  EXPECT_EQ(first.status, 1) << first.out << first.err;
  EXPECT_NE(first.out.find("files were modified by this hook"),
            std::string::npos)
      << first.out;
  EXPECT_EQ(dir.Get("repo/src/A b.PAS"), formatted);
  EXPECT_EQ(dir.Get("repo/lower.pp"), formatted);
  EXPECT_EQ(dir.Get("repo/notes.txt"), "if  x  then\r\n");
  Git("repo", "add -A");
  const ShellOutcome second = Run("repo", try_repo + "kavendor");
  EXPECT_EQ(second.status, 0) << second.out << second.err;
  EXPECT_EQ(Run("repo", try_repo + "kavendor-check").status, 0);
}

// The fenced YAML blocks of a Markdown text that are whole configurations
// (those that begin with "repos:").
std::vector<std::string> PreCommitConfigurations(const std::string& markdown) {
  std::vector<std::string> configurations;
  const std::string open = "```yaml\n";
  for (std::size_t at = markdown.find(open); at != std::string::npos;
       at = markdown.find(open, at)) {
    at += open.size();
    const std::size_t end = markdown.find("```", at);
    const std::string block = markdown.substr(at, end - at);
    if (block.rfind("repos:", 0) == 0) configurations.push_back(block);
    at = end;
  }
  return configurations;
}

// The pre-commit configurations of docs/workflow.md as a user copies them,
// but that a remote repository's address is this tree, whose history holds
// the revision named: each formats a staged source and fails, and passes
// once the source is added.  The page must give a local hook and the
// repository's own.
TEST_F(WorkflowTest, ThePreCommitConfigurationsOfTheDocsWorkAsWritten) {
  if (!HasProgram("git")) GTEST_SKIP() << "no git";
  if (!HasProgram("pre-commit")) GTEST_SKIP() << "no pre-commit";
  std::filesystem::create_directories(At("bin"));
  std::filesystem::create_symlink(kKavendor, At("bin/kavendor"));
  const std::string run_hooks =
      "PATH=" + Quoted(At("bin")) + ":\"$PATH\" pre-commit run";
  bool local = false;
  bool remote = false;
  int n = 0;
  for (std::string configuration : PreCommitConfigurations(
           TestDir::Read(std::string(KAV_SOURCE_DIR) + "/docs/workflow.md"))) {
    SCOPED_TRACE(configuration);
    const std::string key = "  - repo: ";
    const std::size_t at = configuration.find(key) + key.size();
    const std::size_t end = configuration.find('\n', at);
    if (configuration.substr(at, end - at) == "local") {
      local = true;
    } else {
      remote = true;
      configuration.replace(at, end - at, KAV_SOURCE_DIR);
    }
    const std::string work = "project" + std::to_string(++n);
    dir.Put(work + "/notes.txt", "notes\n");
    Git(work, "init -q");
    Git(work, "add -A");
    Git(work, "commit -q -m notes");
    dir.Put(work + "/src/A.PAS", kSource);
    dir.Put(work + "/.pre-commit-config.yaml", configuration);
    Git(work, "add -A");
    const std::string formatted = Formatted(work, "src/A.PAS");
    ASSERT_NE(formatted, kSource);

    const ShellOutcome first = Run(work, run_hooks);
    EXPECT_EQ(first.status, 1) << first.out << first.err;
    EXPECT_EQ(dir.Get(work + "/src/A.PAS"), formatted) << first.out;
    Git(work, "add -A");
    const ShellOutcome second = Run(work, run_hooks);
    EXPECT_EQ(second.status, 0) << second.out << second.err;
  }
  EXPECT_TRUE(local);
  EXPECT_TRUE(remote);
}

}  // namespace
