// Writing korva.ini: the bytes, and what the file keeps of itself when it is
// replaced; read-only files, links, pipes, directories and a full disk.

#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "SettingsTesting.h"

using namespace testing_support;

namespace {

const std::string kNewContent = "MYCALL-3\n5224.12N00823.12E\nMY TEXT max. 64 characters\n-\n"
                                "APRS,WIDE2-2\n50\n4\n0\n";
const std::string kOldContent = "OLD1\nOLD2\nOLD3\nO\nOLD5\n9\n3\n1\n";

bool IsOnly(const std::string& folder, const std::vector<std::string>& names) {
  return FolderEntries(folder) == names;
}

TEST_F(SettingsFileTest, WritesEachValueFollowedByOneLf) {
  struct Case {
    const char* what;
    TSettings settings;
    std::string bytes;
  };
  const Case cases[] = {
      {"the stored layout's values: 76 bytes", StoredLayoutValues(), kNewContent},
      {"blanks and empty values kept", Record({" A ", "", "  ", "-", "", "", "", "0"}),
       " A \n\n  \n-\n\n\n\n0\n"},
      {"bytes as they are", Record({"\x1A", "\xC3\xA4", "x\ty", "", "", "", "1", "1"}),
       "\x1A\n\xC3\xA4\nx\ty\n\n\n\n1\n1\n"},
      // The rest would be read as the next values.
      {"a value ends at its first line break",
       Record({"AB\nCD", "P\rQ", "T\r\nU", "\nX", "A\n\nB", "5\n0", "4\n", "0\r"}),
       "AB\nP\nT\n\nA\n5\n4\n0\n"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.settings.Write(TSettings::kFileName)) << c.what;
    EXPECT_EQ(ReadFile(TSettings::kFileName), c.bytes) << c.what;
  }
}

TEST_F(SettingsFileTest, AFileReadIsWrittenBackWithLfAloneAndEightLines) {
  const std::pair<const char*, std::string> cases[] = {
      {"CR LF", "A\r\nB\r\nC\r\nD\r\nE\r\nF\r\n3\r\n1\r\n"},
      {"lone CR", "A\rB\rC\rD\rE\rF\r3\r1\r"},
      {"more than eight lines", "A\nB\nC\nD\nE\nF\n3\n1\nG\nH\n"},
  };
  for (const auto& [what, content] : cases) {
    WriteFile(TSettings::kFileName, content);
    TSettings settings;
    settings.Read(TSettings::kFileName);
    ASSERT_TRUE(settings.Write(TSettings::kFileName)) << what;
    EXPECT_EQ(ReadFile(TSettings::kFileName), "A\nB\nC\nD\nE\nF\n3\n1\n") << what;
  }
}

TEST_F(SettingsFileTest, ANewFileGetsReadAndWriteForAllLessTheUmask) {
  const std::pair<mode_t, mode_t> cases[] = {{022, 0644}, {077, 0600}, {0, 0666}, {027, 0640}};
  for (const auto& [mask, mode] : cases) {
    ::unlink(TSettings::kFileName);
    const mode_t before = ::umask(mask);
    const bool written = StoredLayoutValues().Write(TSettings::kFileName);
    ::umask(before);
    ASSERT_TRUE(written) << std::oct << mask;
    EXPECT_EQ(LStat(TSettings::kFileName).st_mode & 07777, mode) << std::oct << mask;
    EXPECT_TRUE(IsOnly(".", {TSettings::kFileName})) << std::oct << mask;
  }
}

// The old file is replaced, not rewritten: a new inode with the old one's
// mode, owner and group.
TEST_F(SettingsFileTest, AReplacedFileKeepsItsModeOwnerAndGroup) {
  SKIP_WITHOUT_ROOT_POWERS();
  struct Case {
    mode_t mode;
    uid_t owner;
    gid_t group;
  };
  const Case cases[] = {{0640, kNobody, kNogroup}, {0604, 0, kNogroup}, {02660, kNobody, 0}};
  for (const Case& c : cases) {
    WriteFile(TSettings::kFileName, kOldContent, c.mode);
    ASSERT_EQ(0, ::chown(TSettings::kFileName, c.owner, c.group));
    ASSERT_EQ(0, ::chmod(TSettings::kFileName, c.mode));
    const ino_t oldInode = LStat(TSettings::kFileName).st_ino;
    ASSERT_TRUE(StoredLayoutValues().Write(TSettings::kFileName)) << std::oct << c.mode;
    const struct stat now = LStat(TSettings::kFileName);
    EXPECT_NE(now.st_ino, oldInode) << "rewritten in place";
    EXPECT_EQ(now.st_mode & 07777, c.mode);
    EXPECT_EQ(now.st_uid, c.owner) << std::oct << c.mode;
    EXPECT_EQ(now.st_gid, c.group) << std::oct << c.mode;
    EXPECT_EQ(ReadFile(TSettings::kFileName), kNewContent);
    EXPECT_TRUE(IsOnly(".", {TSettings::kFileName}));
  }
}

// As root every file is writable: these need a user the permissions bind.
TEST_F(SettingsFileTest, PermissionsOfAnUnprivilegedUser) {
  SKIP_WITHOUT_ROOT_POWERS();
  struct Case {
    const char* what;
    void (*make)();
    const char* path;
    bool written, sameInode;
  };
  const Case cases[] = {
      {"a read-only file in a folder the user may write",
       [] {
         WriteFile("korva.ini", kOldContent, 0444);
         ASSERT_EQ(0, ::chown("korva.ini", kNobody, kNogroup));
       },
       "korva.ini", false, true},
      {"a writable file in a folder that takes no new file",
       [] {
         ASSERT_EQ(0, ::mkdir("locked", 0755));
         WriteFile("locked/korva.ini", kOldContent, 0666);
       },
       "locked/korva.ini", true, true},
      {"no file, in a folder that takes no new file", [] { ASSERT_EQ(0, ::mkdir("locked", 0755)); },
       "locked/korva.ini", false, true},
      {"a writable file in a folder the user may write",
       [] { WriteFile("korva.ini", kOldContent, 0666); }, "korva.ini", true, false},
  };
  for (const Case& c : cases) {
    EmptyFolder(".");
    c.make();
    const std::string before = ReadFile(c.path);
    const ino_t oldInode = LStat(c.path).st_ino;
    const std::string answer = AsNobody([&c] {
      TSettings settings;
      const std::size_t lines = settings.Read(c.path);
      const bool written = StoredLayoutValues().Write(c.path);
      return std::to_string(lines) + (written ? " written" : " not written");
    });
    const bool existed = before != "<missing>";
    EXPECT_EQ(answer, (existed ? "8" : "0") + std::string(c.written ? " written" : " not written"))
        << c.what;
    EXPECT_EQ(ReadFile(c.path), c.written ? kNewContent : before) << c.what;
    if (existed) {
      EXPECT_EQ(LStat(c.path).st_ino == oldInode, c.sameInode) << c.what;
    }
    const std::string folder = std::filesystem::path(c.path).parent_path().string();
    EXPECT_EQ(FolderEntries(folder.empty() ? "." : folder).size(), existed ? 1u : 0u)
        << c.what << ": a stray file";
  }
}

TEST_F(SettingsFileTest, AMemberOfTheFilesGroupKeepsItsGroup) {
  SKIP_WITHOUT_ROOT_POWERS();
  const gid_t hams = 4242;
  WriteFile(TSettings::kFileName, kOldContent, 0660);
  ASSERT_EQ(0, ::chown(TSettings::kFileName, kNobody, hams));
  const std::string answer =
      AsNobody([] { return StoredLayoutValues().Write(TSettings::kFileName) ? "written" : "not"; }, {hams});
  EXPECT_EQ(answer, "written");
  EXPECT_EQ(LStat(TSettings::kFileName).st_gid, hams);
  EXPECT_EQ(LStat(TSettings::kFileName).st_mode & 07777, 0660u);
}

TEST_F(SettingsFileTest, ALinkStaysALinkAndTheFileItNamesIsReplaced) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, target
    std::string file;  // where the chain ends
    bool fileExists;
    std::vector<std::string> inReal;  // what the subfolder holds afterwards
  };
  const std::string absolute = folder.Path() + "/real/settings.txt";
  const Case cases[] = {
      {"relative, into a subfolder", {{"korva.ini", "real/settings.txt"}}, "real/settings.txt", true,
       {"settings.txt"}},
      {"absolute", {{"korva.ini", absolute}}, "real/settings.txt", true, {"settings.txt"}},
      {"a chain of two", {{"korva.ini", "middle.ini"}, {"middle.ini", "real/settings.txt"}},
       "real/settings.txt", true, {"settings.txt"}},
      {"relative to the link's own folder",
       {{"korva.ini", "real/link.ini"}, {"real/link.ini", "settings.txt"}}, "real/settings.txt", true,
       {"link.ini", "settings.txt"}},
      {"leading nowhere yet", {{"korva.ini", "real/settings.txt"}}, "real/settings.txt", false,
       {"settings.txt"}},
  };
  for (const Case& c : cases) {
    EmptyFolder(".");
    ASSERT_EQ(0, ::mkdir("real", 0777));
    if (c.fileExists) WriteFile(c.file, kOldContent, 0640);
    for (const auto& [name, target] : c.links) ASSERT_EQ(0, ::symlink(target.c_str(), name.c_str()));
    ASSERT_TRUE(StoredLayoutValues().Write(TSettings::kFileName)) << c.what;
    for (const auto& [name, target] : c.links) {
      EXPECT_TRUE(S_ISLNK(LStat(name).st_mode)) << c.what << ": " << name;
      EXPECT_EQ(std::filesystem::read_symlink(name).string(), target) << c.what;
    }
    EXPECT_EQ(ReadFile(c.file), kNewContent) << c.what;
    EXPECT_EQ(LStat(c.file).st_mode & 07777, c.fileExists ? 0640u : 0666u & ~0022u) << c.what;
    EXPECT_TRUE(IsOnly("real", c.inReal)) << c.what << ": a stray file";
  }
}

// What is not a plain file is never opened, let alone written: a pipe a
// reader holds would take the bytes (or, held full, hold the close for
// good), a device would take them down its line.
TEST_F(SettingsFileTest, WhatIsNoPlainFileStaysWhatItIs) {
  struct Case {
    const char* what;
    void (*make)();
    bool (*isStill)(const struct stat&);
  };
  const Case cases[] = {
      {"a pipe nobody reads", [] { ASSERT_EQ(0, ::mkfifo("korva.ini", 0666)); },
       [](const struct stat& s) { return S_ISFIFO(s.st_mode); }},
      {"a folder", [] { ASSERT_EQ(0, ::mkdir("korva.ini", 0777)); },
       [](const struct stat& s) { return S_ISDIR(s.st_mode); }},
      {"a link to /dev/null", [] { ASSERT_EQ(0, ::symlink("/dev/null", "korva.ini")); },
       [](const struct stat& s) { return S_ISLNK(s.st_mode); }},
  };
  for (const Case& c : cases) {
    EmptyFolder(".");
    c.make();
    EXPECT_FALSE(StoredLayoutValues().Write(TSettings::kFileName)) << c.what;
    EXPECT_TRUE(c.isStill(LStat(TSettings::kFileName))) << c.what;
    EXPECT_TRUE(IsOnly(".", {TSettings::kFileName})) << c.what;
  }
  EXPECT_TRUE(FolderEntries("korva.ini").empty()) << "the folder is empty no more";
  EXPECT_EQ(ReadFile("/dev/null"), "");
}

// Both names keep sharing one file, rewritten in place.
TEST_F(SettingsFileTest, AFileWithTwoNamesIsRewrittenInPlace) {
  WriteFile("linked.ini", kOldContent);
  ASSERT_EQ(0, ::link("linked.ini", "other.ini"));
  EXPECT_TRUE(StoredLayoutValues().Write("linked.ini"));
  EXPECT_EQ(ReadFile("other.ini"), kNewContent);
  EXPECT_EQ(LStat("linked.ini").st_ino, LStat("other.ini").st_ino);
  EXPECT_TRUE(IsOnly(".", {"linked.ini", "other.ini"}));
}

// Two korva processes closing at once, both rewriting one hard-linked file
// in place: round after round both write at the same moment, one a long
// content and one a short, and the file must be one of them whole after
// each round, never one's bytes ending in what the other's cut left.
TEST_F(SettingsFileTest, TwoWritersAtOnceLeaveOneWholeContent) {
  constexpr int kRounds = 600;
  // Large contents, so that the rewrites take long enough to overlap; the
  // long one rewrites over the short, writing its tail first, and a cut of
  // the short one after that tail once left the long one's head and NULs.
  const std::string contents[2] = {
      std::string(200000, 'C') + "\n" + std::string(200000, 'P') + "\nT\n-\nPATH\n50\n5\n1\n",
      std::string(60000, 'c') + "\nPOS\nTEXT\n/\nP\n25\n3\n0\n"};
  TSettings writers[2];
  for (int w = 0; w < 2; ++w) {
    const std::vector<std::string> lines = Lines(contents[w]);
    writers[w] = Record(lines);
  }
  WriteFile("korva.ini", kOldContent);
  ASSERT_EQ(0, ::link("korva.ini", "second.ini"));
  int go[2][2], done[2][2];
  pid_t children[2];
  for (int w = 0; w < 2; ++w) {
    ASSERT_EQ(0, ::pipe2(go[w], O_CLOEXEC));
    ASSERT_EQ(0, ::pipe2(done[w], O_CLOEXEC));
  }
  for (int w = 0; w < 2; ++w) {
    children[w] = ::fork();
    ASSERT_GE(children[w], 0);
    if (children[w] == 0) {
      for (int other = 0; other < 2; ++other) ::close(go[other][1]);  // else no end of the rounds
      char byte;
      for (int round = 0; ::read(go[w][0], &byte, 1) == 1; ++round) {
        // The short writer a little later each round, by up to 2 ms, so
        // that the rounds meet the long one at each stage of its rewrite.
        const auto start =
            std::chrono::steady_clock::now() + std::chrono::microseconds(w * (round % 200) * 10);
        while (std::chrono::steady_clock::now() < start) {}
        byte = writers[w].Write("korva.ini") ? 'w' : 'n';
        if (::write(done[w][1], &byte, 1) != 1) break;
      }
      ::_exit(0);
    }
  }
  int torn = 0, refused = 0;
  std::string firstTorn;
  for (int round = 0; round < kRounds; ++round) {
    WriteFile("korva.ini", contents[1]);
    for (int w = 0; w < 2; ++w) ASSERT_EQ(::write(go[w][1], "g", 1), 1);
    for (int w = 0; w < 2; ++w) {
      char byte = 0;
      ASSERT_EQ(::read(done[w][0], &byte, 1), 1);
      refused += byte != 'w';
    }
    const std::string now = ReadFile("korva.ini");
    if (now != contents[0] && now != contents[1] && torn++ == 0) firstTorn = now;
  }
  for (int w = 0; w < 2; ++w) {
    ::close(go[w][1]);
    ::waitpid(children[w], nullptr, 0);
    ::close(go[w][0]), ::close(done[w][0]), ::close(done[w][1]);
  }
  EXPECT_EQ(torn, 0) << "of " << kRounds << " rounds; the first torn file held " << firstTorn.size()
                     << " bytes, ending " << (firstTorn.empty() ? 0 : int(firstTorn.back()));
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(LStat("korva.ini").st_ino, LStat("second.ini").st_ino);
  EXPECT_TRUE(IsOnly(".", {"korva.ini", "second.ini"}));
}

// A neighbour who holds the file's lock for good does not hold the close:
// the writer waits its while (two seconds), then leaves the old content
// whole. Once the lock is let go, writing works again.
TEST_F(SettingsFileTest, ALockHeldForGoodLeavesTheOldContentWhole) {
  WriteFile("korva.ini", kOldContent);
  ASSERT_EQ(0, ::link("korva.ini", "second.ini"));
  const int neighbour = ::open("second.ini", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(neighbour, 0);
  ASSERT_EQ(0, ::flock(neighbour, LOCK_EX));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(StoredLayoutValues().Write("korva.ini"));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "did not wait";
  EXPECT_EQ(ReadFile("korva.ini"), kOldContent);
  ASSERT_EQ(0, ::flock(neighbour, LOCK_UN));
  EXPECT_TRUE(StoredLayoutValues().Write("korva.ini"));
  EXPECT_EQ(ReadFile("second.ini"), kNewContent);
  ::close(neighbour);
}

// A tiny tmpfs, filled up: the new content, longer than the old, finds no
// room, and the old file must not have been cut first. A file with a
// second name is rewritten in place, and must be refused before it is cut.
TEST_F(SettingsFileTest, AFullDiskLeavesTheOldFileWhole) {
  const std::pair<const char*, bool> cases[] = {{"one name", false}, {"a second name", true}};
  // Two pages of new content where only the old file's one page is taken.
  const TSettings longer = Record({std::string(3000, 'C'), std::string(3000, 'P'), "T", "-", "",
                                   "50", "4", "0"});
  for (const auto& [what, secondName] : cases) {
    EmptyFolder(".");
    ASSERT_EQ(0, ::mkdir("full", 0777));
    ASSERT_EQ(0, ::mount("korva-full", "full", "tmpfs", 0, "size=16k,mode=0777"))
        << std::strerror(errno);
    WriteFile("full/korva.ini", kOldContent);
    if (secondName) {
      ASSERT_EQ(0, ::link("full/korva.ini", "full/second.ini"));
    }
    const int filler = ::open("full/filler", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'f');
    for (std::size_t size : {block.size(), std::size_t{1}})
      while (::write(filler, block.data(), size) > 0) {}
    ::close(filler);

    EXPECT_FALSE(longer.Write("full/korva.ini")) << what;
    EXPECT_EQ(ReadFile("full/korva.ini"), kOldContent) << what;
    const std::vector<std::string> names = secondName
                                               ? std::vector<std::string>{"filler", "korva.ini", "second.ini"}
                                               : std::vector<std::string>{"filler", "korva.ini"};
    EXPECT_TRUE(IsOnly("full", names)) << what;
    if (secondName) {
      EXPECT_EQ(LStat("full/korva.ini").st_ino, LStat("full/second.ini").st_ino) << what;
    }
    ::umount2("full", MNT_DETACH);
  }
}

}  // namespace
