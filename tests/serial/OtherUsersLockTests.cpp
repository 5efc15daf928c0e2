// Locks another user left in the sticky lock directory, met by an unprivileged
// opener that cannot remove them: a stale one it may write is taken over in
// place, one it may not write is named, one it may not read is named as
// unreadable, a live one stays the other's.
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

std::string Owned(const char* what) {
  return ReadFile(kTrackerLock) == FormatLockContent(::getpid()) ? what : "not ours";
}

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
    bool opens;
    const char* lockWhileOpen;
  };
  const Case cases[] = {
      {"stale and writable for all: taken over in place",
       [] { LeaveStaleLockOfAnotherUser(0666); }, 0, true, "names the opener"},
      {"stale, writable for its owner only: named, left alone",
       [] { LeaveStaleLockOfAnotherUser(0644); }, TBlockSerial::ErrStaleLockStuck, false,
       "as it was"},
      // Its owner may run or not; only that it cannot be read is known.
      {"readable for its owner only: named as unreadable, left alone",
       [] { LeaveStaleLockOfAnotherUser(0600); }, TBlockSerial::ErrLockUnreadable, false,
       "unreadable"},
      {"its program still runs: in use",
       [&] { LeaveStaleLockOfAnotherUser(0666, FormatLockContent(otherUsersProgram.Pid())); },
       TBlockSerial::ErrPortOwned, false, "as it was"},
  };
  for (const Case& c : cases) {
    c.arrange();
    const struct stat before = LStat(kTrackerLock);
    const std::string content = ReadFile(kTrackerLock);
    const std::string seen = AsNobody([&content] {
      TBlockSerial port;
      port.OpenDevice(kTrackerPath);
      return std::to_string(port.LastErrorCode) + (port.DeviceOpen ? " open, " : " closed, ") +
             LockSeenBy(::getpid(), content);
    });
    EXPECT_EQ(std::to_string(c.code) + (c.opens ? " open, " : " closed, ") + c.lockWhileOpen,
              seen)
        << c.what;

    const struct stat after = LStat(kTrackerLock);
    EXPECT_EQ(before.st_ino, after.st_ino) << c.what;
    EXPECT_EQ(kOtherUser, after.st_uid) << c.what;
    EXPECT_EQ(before.st_mode, after.st_mode) << c.what;
    ::unlink(kTrackerLock);
  }
}

// After a take-over the lock cannot be removed at close: it stays, naming us.
// The same process must still get the device again (a second pick of the same
// row), and a second object of ours must not get it while the first holds it.
TEST_F(OtherUsersLockTest, ATakenOverLockStaysOursToOpenAgain) {
  LeaveStaleLockOfAnotherUser(0666);
  const std::string steps = AsNobody([] {
    std::string seen;
    TBlockSerial first, second;
    first.OpenDevice(kTrackerPath);
    seen += "first " + std::to_string(first.LastErrorCode) + Owned(" ours") + "; ";
    second.OpenDevice(kTrackerPath);
    seen += "second " + std::to_string(second.LastErrorCode) + Owned(" ours") + "; ";
    first.CloseDevice();
    seen += "closed" + Owned(" ours") + "; ";
    second.OpenDevice(kTrackerPath);
    seen += "again " + std::to_string(second.LastErrorCode) + Owned(" ours") + "; ";
    second.CloseDevice();
    {
      TBlockSerial third;
      third.OpenDevice(kTrackerPath);
      seen += "third " + std::to_string(third.LastErrorCode) + "; ";
    }  // destroyed while open: it lets go as a close does
    TBlockSerial fourth;
    fourth.OpenDevice(kTrackerPath);
    return seen + "fourth " + std::to_string(fourth.LastErrorCode);
  });
  EXPECT_EQ("first 0 ours; second 9991 ours; closed ours; again 0 ours; third 0; fourth 0", steps);
  EXPECT_EQ(kOtherUser, LStat(kTrackerLock).st_uid);
}

}  // namespace
