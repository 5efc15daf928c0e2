// korva.ini at its edges, with the real program: a line break pasted into
// an entry, and a korva.ini that is a pipe, a device or a huge file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "BlackBox.h"
#include "PeakMemory.h"

using namespace blackbox;

namespace {

constexpr TMillis kPatience(10000);

const std::vector<std::string> kValues = {"CALL-1", "POS-2", "TEXT 3", "/", "PATH,5", "25", "5", "1"};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string SettingsIn(const TKorvaProcess& korva) {
  std::ifstream file(korva.WorkDir() + "/korva.ini", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void CloseAndExpectExitZero(TKorvaProcess& korva) {
  korva.SendCloseRequest();
  const std::optional<int> status = korva.WaitForExit(kPatience);
  ASSERT_TRUE(status.has_value()) << "still running after the close request";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

// "AB⏎CD" from another program's copy, pasted over an entry's whole text:
// the entry keeps "AB" (as far as its maximum length allows), the file
// keeps eight lines, and a restart and a close leave them as they were.
TEST(SettingsProgram, APastedLineBreakEndsTheEntrysTextAndNoOtherValueMoves) {
  struct Case {
    const char* entry;
    std::string kept;
  };
  const Case cases[] = {{"Edit1", "AB"}, {"Edit2", "AB"}, {"Edit3", "AB"},
                        {"Edit4", "A"},  {"Edit5", "AB"}, {"Edit6", "AB"}};
  for (std::size_t line = 0; line < 6; ++line) {
    const Case& c = cases[line];
    TKorvaOptions options;
    options.settings = Joined(kValues);
    TKorvaProcess korva(options);
    ASSERT_TRUE(korva.SetClipboard("AB\nCD")) << c.entry;
    korva.Start();
    ASSERT_TRUE(korva.WaitForWindow()) << korva.Stderr();
    korva.ClickControl(c.entry);
    korva.PressKey("ctrl+a ctrl+v");
    CloseAndExpectExitZero(korva);
    std::vector<std::string> expected = kValues;
    expected[line] = c.kept;
    EXPECT_EQ(SettingsIn(korva), Joined(expected)) << c.entry;

    korva.Start();
    ASSERT_TRUE(korva.WaitForWindow()) << korva.Stderr();
    CloseAndExpectExitZero(korva);
    EXPECT_EQ(SettingsIn(korva), Joined(expected)) << c.entry << ", after a restart";
  }
}

// Starts korva once the case has made its korva.ini, and returns its peak
// memory in KiB once the window shows (the file is read before that);
// nothing, and korva ended, if no window showed.
std::optional<long> PeakMemoryOfAStart(TKorvaProcess& korva) {
  korva.Start();
  if (!korva.WaitForWindow()) {
    korva.Kill();
    return std::nullopt;
  }
  return PeakMemoryKiB(std::to_string(korva.Pid()));
}

// What is no plain file is not read, and a huge line is kept only as far
// as an entry holds it: the window shows, with about the memory of a start
// without korva.ini. At the close a pipe or a device is left alone, a
// plain file replaced.
TEST(SettingsProgram, APipeADeviceOrAHugeFileNeitherHoldsNorFloodsTheStart) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
    void (*check)(const std::string& path);
  };
  const Case cases[] = {
      {"a pipe",
       [](const std::string& path) { ASSERT_EQ(0, ::mkfifo(path.c_str(), 0666)); },
       [](const std::string& path) {
         struct stat entry {};
         EXPECT_EQ(0, ::lstat(path.c_str(), &entry));
         EXPECT_TRUE(S_ISFIFO(entry.st_mode)) << "a pipe no more";
       }},
      {"a link to /dev/zero",
       [](const std::string& path) { ASSERT_EQ(0, ::symlink("/dev/zero", path.c_str())); },
       [](const std::string& path) {
         std::error_code error;
         EXPECT_EQ(std::filesystem::read_symlink(path, error).string(), "/dev/zero");
       }},
      {"100 MB without a line end",
       [](const std::string& path) {
         std::ofstream file(path, std::ios::binary);
         const std::string block(1 << 20, 'x');
         for (int i = 0; i < 100; ++i) file << block;
         ASSERT_TRUE(file.flush());
       },
       [](const std::string& path) {
         std::ifstream file(path, std::ios::binary);
         std::ostringstream text;
         text << file.rdbuf();
         // Line 1 as far as Edit1 held it, lines 2 to 6 empty, the interval
         // and "THRESH." as the layout has them.
         EXPECT_TRUE(text.str() == std::string(65534, 'x') + "\n\n\n\n\n\n4\n0\n")
             << text.str().size() << " bytes";
       }},
  };
  TKorvaProcess korva;
  const std::string path = korva.WorkDir() + "/korva.ini";
  const std::optional<long> withoutFile = PeakMemoryOfAStart(korva);
  ASSERT_TRUE(withoutFile.has_value()) << "no window without korva.ini: " << korva.Stderr();
  CloseAndExpectExitZero(korva);
  for (const Case& c : cases) {
    std::filesystem::remove(path);
    c.make(path);
    const std::optional<long> peak = PeakMemoryOfAStart(korva);
    if (!peak) {
      ADD_FAILURE() << c.what << ": no window";
      continue;
    }
    // An entry showing 65534 characters takes some MB of its own.
    EXPECT_LT(*peak, *withoutFile + 8 * 1024) << c.what << ": KiB, against " << *withoutFile;
    CloseAndExpectExitZero(korva);
    c.check(path);
  }
}

// Opens of a file seen by inotify, by whichever process.
class TOpenWatch {
 public:
  explicit TOpenWatch(const std::string& path)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
        watch_(::inotify_add_watch(fd_, path.c_str(), IN_OPEN)) {}
  ~TOpenWatch() { ::close(fd_); }
  bool Watching() const { return fd_ >= 0 && watch_ >= 0; }
  int Opens() {
    alignas(inotify_event) char events[4096];
    ssize_t n;
    while ((n = ::read(fd_, events, sizeof events)) > 0)
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        opens_ += (event->mask & IN_OPEN) != 0;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    return opens_;
  }

 private:
  int fd_, watch_;
  int opens_ = 0;
};

// What is no plain file is never opened, at start nor at close: a pipe a
// neighbour holds open and full would hold the close for good (the window
// stays, the port stays locked); the user's own link to a serial device
// would raise DTR and RTS (keying many a radio) and send the settings down
// the line. The close ends korva at once, the pipe holds only the test's
// bytes, the line hears nothing.
TEST(SettingsProgram, WhatIsNoPlainFileIsNeverOpened) {
  struct Case {
    const char* what;
    std::vector<std::string> devices;
    // Makes korva.ini; the file whose opens are watched.
    std::string (*make)(TKorvaProcess& korva, const std::string& path);
    // What reached it beyond the test's own, once korva has ended.
    std::string (*reached)(TKorvaProcess& korva, const std::string& watched);
  };
  // The test's own ends of the pipe, open throughout.
  static int pipeEnds = -1;
  static std::size_t filled = 0;
  const Case cases[] = {
      {"a pipe held open and full", {},
       [](TKorvaProcess&, const std::string& path) {
         EXPECT_EQ(0, ::mkfifo(path.c_str(), 0666));
         pipeEnds = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
         EXPECT_GE(pipeEnds, 0);
         filled = 0;
         while (::write(pipeEnds, "T", 1) == 1) ++filled;
         return path;
       },
       [](TKorvaProcess&, const std::string&) {
         std::string held;
         char byte;
         while (::read(pipeEnds, &byte, 1) == 1) held += byte;
         ::close(pipeEnds);
         return held == std::string(filled, 'T')
                    ? std::string()
                    : std::to_string(held.size()) + " bytes, not the test's " + std::to_string(filled);
       }},
      {"the user's own link to a serial device", {"/dev/ttyACM0"},
       [](TKorvaProcess& korva, const std::string& path) {
         EXPECT_EQ(0, ::symlink("/dev/ttyACM0", path.c_str()));
         return korva.Port("/dev/ttyACM0").SlavePath();
       },
       [](TKorvaProcess& korva, const std::string&) { return korva.Port("/dev/ttyACM0").Text(); }},
  };
  for (const Case& c : cases) {
    TKorvaOptions options;
    options.devices = c.devices;
    TKorvaProcess korva(options);
    const std::string watched = c.make(korva, korva.WorkDir() + "/korva.ini");
    TOpenWatch opens(watched);
    ASSERT_TRUE(opens.Watching()) << c.what;
    korva.Start();
    ASSERT_TRUE(korva.WaitForWindow()) << c.what << ": " << korva.Stderr();
    EXPECT_EQ(opens.Opens(), 0) << c.what << ": opened at start";
    korva.SendCloseRequest();
    const std::optional<int> status = korva.WaitForExit(kPatience);
    EXPECT_TRUE(status.has_value()) << c.what << ": the close held";
    if (!status) korva.Kill();
    EXPECT_EQ(opens.Opens(), 0) << c.what << ": opened at close";
    EXPECT_EQ(c.reached(korva, watched), "") << c.what;
  }
}

}  // namespace
