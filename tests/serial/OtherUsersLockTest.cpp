// Locks another user left in the sticky lock directory, met by an unprivileged
// opener that cannot remove them: a stale one it may write is taken over in
// place and given back as it was, one it may not write is named, one it may
// not read is named as unreadable, a live one stays the other's.
#include <functional>

#include "PortErrorText.h"
#include "SerialFixture.h"

using namespace testing_support;

namespace {

class OtherUsersLockTest : public TrackerPortTest {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_ROOT_POWERS();
    TrackerPortTest::SetUp();
    ASSERT_EQ(0, ::chmod(pty.SlavePath().c_str(), 0666));  // kNobody's device too
  }
};

// The lock as the opener sees it while its object is still alive.
std::string LockSeenBy(pid_t opener, const std::string& before) {
  const std::string lock = ReadFile(kTrackerLock);
  if (lock == FormatLockContent(opener)) return "names the opener";
  if (lock == before) return "as it was";
  if (lock == "<missing>") return "unreadable";
  return "changed: " + lock;
}

TEST_F(OtherUsersLockTest, OneOpenPerOutcome) {
  LiveProcess otherUsersProgram;  // kill() on it from kNobody answers EPERM
  struct Case {
    const char* what;
    std::function<void()> arrange;
    int code;
    const char* text;  // LastErrorText with it
    bool opens;
    const char* lockWhileOpen;
  };
  const Case cases[] = {
      {"stale and writable for all: taken over in place",
       [] { LeaveStaleLockOfAnotherUser(0666); }, 0, "OK", true, "names the opener"},
      {"stale, writable for its owner only: named, left alone",
       [] { LeaveStaleLockOfAnotherUser(0644); }, TBlockSerial::ErrStaleLockStuck,
       "Stale lock can be neither removed nor rewritten", false, "as it was"},
      // Its owner may run or not; only that it cannot be read is known.
      {"readable for its owner only: named as unreadable, left alone",
       [] { LeaveStaleLockOfAnotherUser(0600); }, TBlockSerial::ErrLockUnreadable,
       "Lock file cannot be read", false, "unreadable"},
      {"its program still runs: in use",
       [&] { LeaveStaleLockOfAnotherUser(0666, FormatLockContent(otherUsersProgram.Pid())); },
       TBlockSerial::ErrPortOwned, "Port owned by other process", false, "as it was"},
  };
  for (const Case& c : cases) {
    c.arrange();
    const struct stat before = LStat(kTrackerLock);
    const std::string content = ReadFile(kTrackerLock);
    const std::string seen = AsNobody([&content] {
      TBlockSerial port;
      port.OpenDevice(kTrackerPath);
      return std::to_string(port.LastErrorCode) + " " + port.LastErrorText +
             (port.DeviceOpen ? ", open, " : ", closed, ") + LockSeenBy(::getpid(), content);
    });
    EXPECT_EQ(std::to_string(c.code) + " " + c.text + (c.opens ? ", open, " : ", closed, ") +
                  c.lockWhileOpen,
              seen)
        << c.what;

    // Once the opener has let go, every lock is as it was, byte for byte.
    EXPECT_EQ(content, ReadFile(kTrackerLock)) << c.what;
    const struct stat after = LStat(kTrackerLock);
    EXPECT_EQ(before.st_ino, after.st_ino) << c.what;
    EXPECT_EQ(kOtherUser, after.st_uid) << c.what;
    EXPECT_EQ(before.st_mode, after.st_mode) << c.what;
    ::unlink(kTrackerLock);
  }
}

// A taken-over lock cannot be removed at close: it gets back the bytes it
// held, however they were laid out, so the next program finds it stale again
// rather than naming us. The same process must still get the device again (a
// second pick of the same row), and a second object of ours must not get it
// while the first holds it.
TEST_F(OtherUsersLockTest, ATakenOverLockIsGivenBackAsItWasAndCanBeTakenAgain) {
  const std::string dead = std::to_string(DeadPid());
  for (const std::string& stale : {FormatLockContent(DeadPid()), dead + "\n", dead,
                                   "  " + dead + " \t\n\n\n\n\n\n\n\n\n\n"}) {
    LeaveStaleLockOfAnotherUser(0666, stale);
    const std::string steps = AsNobody([&stale] {
      std::string seen;
      const auto step = [&](const char* what, const TBlockSerial& port) {
        seen += std::string(what) + " " + std::to_string(port.LastErrorCode) + " " +
                LockSeenBy(::getpid(), stale) + "; ";
      };
      TBlockSerial first, second;
      first.OpenDevice(kTrackerPath);
      step("first", first);
      second.OpenDevice(kTrackerPath);
      step("second", second);
      first.CloseDevice();
      step("closed", first);
      second.OpenDevice(kTrackerPath);
      step("again", second);
      second.CloseDevice();
      step("closed", second);
      {
        TBlockSerial third;
        third.OpenDevice(kTrackerPath);
        step("third", third);
      }  // destroyed while open: it lets go as a close does
      TBlockSerial fourth;
      step("gone", fourth);
      fourth.OpenDevice(kTrackerPath);
      step("fourth", fourth);
      return seen;
    });
    const std::string owned = std::to_string(TBlockSerial::ErrPortOwned);
    EXPECT_EQ(
        "first 0 names the opener; second " + owned + " names the opener; closed 0 as it was; "
        "again 0 names the opener; closed 0 as it was; third 0 names the opener; "
        "gone 0 as it was; fourth 0 names the opener; ",
        steps)
        << "stale lock \"" << stale << "\"";
    EXPECT_EQ(stale, ReadFile(kTrackerLock)) << "after the fourth object's end";
    EXPECT_EQ(kOtherUser, LStat(kTrackerLock).st_uid);
    ::unlink(kTrackerLock);
  }
}

}  // namespace
