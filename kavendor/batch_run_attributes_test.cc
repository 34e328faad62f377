// What a rewritten file keeps besides its text, owner and mode: its extended
// attributes and its ACL, without the ACL widening anyone's access, and on a
// file system without them, no failure and no set-ID bit back.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kavendor/batch_run.h"
#include "kavendor/batch_run_test_util.h"
#include "tests/file_attributes.h"
#include "tests/test_dir.h"

namespace kavendor {

namespace {

class BatchRunAttributesTest : public ::testing::Test {
 protected:
  BatchRunAttributesTest() {
    settings.case_mode = engine::CaseMode::kUpper;
    settings.indent = false;
  }
  void SetUp() override {
    if (::getpwnam("nobody") == nullptr) {
      GTEST_SKIP() << "no user nobody for the ACL to name";
    }
    if (!HoldsAttributesAndAcls(dir.path())) {
      GTEST_SKIP() << "the file system of " << dir.path()
                   << " holds no user attributes or no ACLs";
    }
  }

  std::string PathOf(const std::string& name) const {
    return dir.path() + "/" + name;
  }

  TestDir dir;
  engine::Settings settings;
  dictionary::Dictionary dictionary{800};
};

// However the run commits a file: one after another, from the read-ahead
// (the source opened again by its name), or from the read-ahead with the
// source's descriptor kept open.  The read-ahead takes two files at least.
TEST_F(BatchRunAttributesTest, ARewrittenFileKeepsItsAttributesAndItsAcl) {
  const struct {
    const char* name;
    BatchOptions options;
  } cases[] = {
      {"one file after another", BatchOptions{}},
      {"read ahead", BatchOptions{2, kDefaultBudget, false}},
      {"read ahead, replaced files closed later",
       BatchOptions{2, kDefaultBudget, true}},
  };
  const char* const names[] = {"A.PAS", "B.PAS"};
  for (const auto& c : cases) {
    for (const char* name : names) {
      dir.Put(name, "begin\n");
      ASSERT_TRUE(SetAcl(PathOf(name), kAclBeyondTheGroup));
      ASSERT_TRUE(SetAttribute(PathOf(name), "user.origin", name));
    }
    const std::string acl = AclText(PathOf("A.PAS"));
    RunOrEnd(settings, dictionary, c.options);
    for (const char* name : names) {
      EXPECT_EQ(dir.Get(name), "BEGIN\n") << c.name;
      EXPECT_EQ(Attribute(PathOf(name), "user.origin"), std::string(name))
          << c.name;
      // The owning group may still only read: the mask stays a mask.
      EXPECT_EQ(AclText(PathOf(name)), acl) << c.name << ", " << name;
      EXPECT_EQ(dir.Mode(name), 0660u) << c.name << ", " << name;
    }
    EXPECT_FALSE(dir.Exists("TEMP.PAS")) << c.name;
  }
}

// TEMP.PAS gets the directory's default ACL, as every new file there does;
// the sources, made before that ACL, have none and must not get one, however
// the run commits them (the run's listing of the directory sees the ACL).
TEST_F(BatchRunAttributesTest, AFileWithoutAnAclGetsNoneAndKeepsItsMode) {
  const char* const names[] = {"A.PAS", "B.PAS"};
  for (const char* name : names) {
    dir.Put(name, "begin\n");
    dir.Chmod(name, 0640);
  }
  ASSERT_TRUE(SetAcl(dir.path(), "u::rwx,u:nobody:rwx,g::r-x,m::rwx,o::r-x",
                     ACL_TYPE_DEFAULT));
  for (const BatchOptions& options :
       {BatchOptions{}, BatchOptions{2, kDefaultBudget, false}}) {
    RunOrEnd(settings, dictionary, options);
    for (const char* name : names) {
      EXPECT_EQ(dir.Get(name), "BEGIN\n") << options.workers;
      EXPECT_FALSE(HasExtendedAcl(PathOf(name))) << options.workers << name;
      EXPECT_EQ(dir.Mode(name), 0640u) << options.workers << name;
      dir.Put(name, "begin\n");
    }
  }
}

using BatchRunAttributesDeathTest = BatchRunAttributesTest;

// A file of another file system, removed at the end.
class FileElsewhere {
 public:
  explicit FileElsewhere(std::string dir) {
    std::string pattern = dir + "/kavtest.XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return;
    ::close(fd);
    path_ = pattern;
  }
  ~FileElsewhere() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  FileElsewhere(const FileElsewhere&) = delete;
  FileElsewhere& operator=(const FileElsewhere&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A source reached through a link, on a tmpfs, holds an attribute larger
// than the block ext4 keeps a file's attributes in: TEMP.PAS, beside the
// link, cannot take it.  The file fails before its rename, as at a full disk.
TEST_F(BatchRunAttributesDeathTest, AnAttributeTheNewFileCannotTakeFailsIt) {
  const FileElsewhere source("/dev/shm");
  const std::string big(10000, 'x');
  if (source.path().empty() || !SetAttribute(source.path(), "user.big", big)) {
    GTEST_SKIP() << "/dev/shm takes no user attribute of 10000 bytes";
  }
  dir.Put("PROBE", "");
  if (SetAttribute(PathOf("PROBE"), "user.big", big)) {
    GTEST_SKIP() << "the file system of " << dir.path() << " takes it too";
  }
  std::filesystem::remove(PathOf("PROBE"));
  { std::ofstream(source.path(), std::ios::binary) << "begin\n"; }
  std::filesystem::create_symlink(source.path(), PathOf("B.PAS"));

  EXPECT_EXIT(
      RunOrEnd(settings, dictionary), ::testing::ExitedWithCode(101),
      "Runtime error 101 at Close\\.\nWriting TEMP\\.PAS failed.*B\\.PAS "
      "is unchanged");
  EXPECT_TRUE(std::filesystem::is_symlink(PathOf("B.PAS")));
  EXPECT_EQ(TestDir::Read(source.path()), "begin\n");
  EXPECT_EQ(Attribute(source.path(), "user.big"), big);
  EXPECT_FALSE(dir.Exists("TEMP.PAS"));
}

// A user other than root may set a user.* attribute only on a file they may
// write: copied after the permission bits of a read-only source, the
// attributes would fail the file at its close instead of where a read-only
// source fails, at the check before the rename.
TEST_F(BatchRunAttributesDeathTest, AReadOnlySourceStillFailsAtTheErase) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  dir.Put("A.PAS", "begin\n");
  ASSERT_TRUE(SetAttribute(PathOf("A.PAS"), "user.origin", "A.PAS"));
  ASSERT_EQ(::chown(PathOf("A.PAS").c_str(), 12345, 12345), 0);
  ASSERT_EQ(::chown(dir.path().c_str(), 12345, 12345), 0);
  dir.Chmod("A.PAS", 0444);
  EXPECT_EXIT(
      {
        if (::setgroups(0, nullptr) != 0 || ::setgid(12345) != 0 ||
            ::setuid(12345) != 0) {
          std::exit(1);
        }
        RunOrEnd(settings, dictionary);
      },
      ::testing::ExitedWithCode(5), "Runtime error 5 at Erase\\.");
  EXPECT_EQ(dir.Get("A.PAS"), "begin\n");
  EXPECT_FALSE(dir.Exists("TEMP.PAS"));
}

// Mounts a ramfs, a file system without extended attributes and ACLs, on
// dir in a mount namespace of the calling process alone, and goes into it.
bool MountedRamfs(const std::string& dir) {
  return ::unshare(CLONE_NEWNS) == 0 &&
         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("none", dir.c_str(), "ramfs", 0, "mode=0777") == 0 &&
         ::chdir(dir.c_str()) == 0;
}

bool CanMountRamfs(const std::string& dir) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(MountedRamfs(dir) ? 0 : 1);
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child &&
         WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Where the file system holds no ACL, copying the permissions comes down to
// setting the source's mode: with the owner not kept, that must not bring
// the set-ID bits back.  The ramfs lives as long as the child that mounted
// it, so the child reports the modes it finds.
TEST_F(BatchRunAttributesDeathTest, WithoutThemNothingFailsNorComesBack) {
  if (::geteuid() != 0 || !CanMountRamfs(dir.path())) {
    GTEST_SKIP() << "mounting a file system and acting as two users needs "
                    "root";
  }
  EXPECT_EXIT(
      {
        if (!MountedRamfs(dir.path())) std::exit(2);
        dos::ResetDrives();
        dir.Put("A.PAS", "begin\n");
        dir.Put("B.PAS", "begin\n");
        if (::chown(PathOf("A.PAS").c_str(), 12346, 12346) != 0 ||
            ::chown(PathOf("B.PAS").c_str(), 12345, 12345) != 0) {
          std::exit(3);
        }
        dir.Chmod("A.PAS", 06777);
        dir.Chmod("B.PAS", 0640);
        if (::setgroups(0, nullptr) != 0 || ::setgid(12345) != 0 ||
            ::setuid(12345) != 0) {
          std::exit(4);
        }
        RunOrEnd(settings, dictionary);
        for (const char* name : {"A.PAS", "B.PAS"}) {
          std::fprintf(stderr, "%s %s %o\n", name,
                       dir.Get(name) == "BEGIN\n" ? "rewritten" : "old",
                       dir.Mode(name));
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      "A\\.PAS rewritten 777\nB\\.PAS rewritten 640\n");
}

}  // namespace

}  // namespace kavendor
