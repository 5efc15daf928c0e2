// The port state the window keeps: the object a pick opens and what it leaves
// behind when it replaces or closes one.
#include <cerrno>
#include <functional>
#include <termios.h>

#include "SerialFixture.h"
#include "TPortState.h"

using namespace testing_support;

namespace {

const char kSecondPath[] = "/dev/ttyS2";
const char kSecondLock[] = "/var/lock/LCK..ttyS2";

class PortStateTest : public TrackerPortTest {
 protected:
  void TearDown() override {
    state.Close();
    ::unlink(kSecondPath);
    TrackerPortTest::TearDown();
  }
  TPortState state;
};

TEST_F(PortStateTest, BeforeAnyOpenTheLineIsAnObjectThatSendsNothing) {
  EXPECT_FALSE(state.IsOpen());
  EXPECT_EQ("", state.PortName());
  ASSERT_NE(nullptr, state.Line());
  state.Line()->SendOneByte('x');
  EXPECT_EQ(TBlockSerial::ErrNotConnected, state.Line()->LastErrorCode);
  state.Close();
  EXPECT_FALSE(state.IsOpen());
  EXPECT_EQ("<missing>", ReadFile(kTrackerLock));
}

TEST_F(PortStateTest, OpenLocksTheDeviceSetsTheTrackerLineAndCloseLetsGo) {
  EXPECT_EQ(0, state.Open(kTrackerPath));
  EXPECT_TRUE(state.IsOpen());
  EXPECT_EQ(kTrackerPath, state.PortName());
  EXPECT_EQ(FormatLockContent(::getpid()), ReadFile(kTrackerLock));
  const termios t = SlaveAttributes(pty.SlavePath());
  EXPECT_EQ(B4800, cfgetospeed(&t));
  EXPECT_EQ(static_cast<tcflag_t>(B4800 | CS8 | CREAD | HUPCL | CLOCAL), t.c_cflag);
  EXPECT_EQ(0u, t.c_iflag);
  EXPECT_EQ(0u, t.c_lflag);
  state.Line()->SendOneByte('A');
  EXPECT_EQ("A", pty.Read(1, 2000));

  state.Close();
  EXPECT_FALSE(state.IsOpen());
  EXPECT_EQ("<missing>", ReadFile(kTrackerLock));
  state.Line()->SendOneByte('B');
  EXPECT_EQ("", pty.Read(1, 50));
}

// Our own lock names a live process, us: the same device opens a second
// time only because the first lock went before the second open.
TEST_F(PortStateTest, ASecondOpenReleasesTheFirstObjectBeforeItOpens) {
  ASSERT_EQ(0, state.Open(kTrackerPath));
  EXPECT_EQ(0, state.Open(kTrackerPath));
  EXPECT_TRUE(state.IsOpen());
  EXPECT_EQ(FormatLockContent(::getpid()), ReadFile(kTrackerLock));

  PtyPair second;
  ASSERT_EQ(0, ::symlink(second.SlavePath().c_str(), kSecondPath));
  EXPECT_EQ(0, state.Open(kSecondPath));
  EXPECT_EQ(kSecondPath, state.PortName());
  EXPECT_EQ("<missing>", ReadFile(kTrackerLock));
  EXPECT_EQ(FormatLockContent(::getpid()), ReadFile(kSecondLock));
  state.Line()->SendOneByte('C');
  EXPECT_EQ("C", second.Read(1, 2000));
  EXPECT_EQ("", pty.Read(1, 50));
}

TEST_F(PortStateTest, AFailedOpenClosesTheOldPortOpensNothingAndKeepsItsCause) {
  LiveProcess owner;
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* device;
    int code;
  };
  const Case cases[] = {
      {"a live foreign lock",
       [&] { WriteFile(kTrackerLock, FormatLockContent(owner.Pid())); }, kTrackerPath,
       TBlockSerial::ErrPortOwned},
      {"no such entry", [] {}, "/dev/ttyS3", ENOENT},
      {"a link that leads nowhere", [] { ASSERT_EQ(0, ::symlink("/dev/gone", kSecondPath)); },
       kSecondPath, ENOENT},
      // It opens, but takes no line settings: no serial line at all.
      {"a plain file", [] { WriteFile(kSecondPath, ""); }, kSecondPath, ENOTTY},
  };
  for (const Case& c : cases) {
    PtyPair earlier;
    ASSERT_EQ(0, ::symlink(earlier.SlavePath().c_str(), "/dev/ttyS0"));
    ASSERT_EQ(0, state.Open("/dev/ttyS0"));
    c.arrange();
    EXPECT_EQ(c.code, state.Open(c.device)) << c.what;
    EXPECT_FALSE(state.IsOpen()) << c.what;
    EXPECT_EQ(c.device, state.PortName()) << c.what;
    EXPECT_EQ(c.code, state.Line()->LastErrorCode) << c.what;
    EXPECT_EQ("<missing>", ReadFile("/var/lock/LCK..ttyS0")) << c.what;
    EXPECT_EQ("<missing>", ReadFile(kSecondLock)) << c.what;
    state.Line()->SendOneByte('x');
    EXPECT_EQ("", earlier.Read(1, 50)) << c.what;
    ::unlink("/dev/ttyS0");
    ::unlink(kSecondPath);
  }
  EXPECT_EQ(FormatLockContent(owner.Pid()), ReadFile(kTrackerLock)) << "a foreign lock stays";
}
}  // namespace
