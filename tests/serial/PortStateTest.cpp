// The port state the window keeps: the object a pick opens and what it leaves
// behind when it replaces or closes one.
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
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

// What the port asks of the device's modem lines, which a pty does not have.
// A change of line settings can move them on a real port (a hang-up setting
// drops both, leaving it raises them), so a request counts only when it
// comes after the last one.
struct ModemLineRequests {
  std::string dtr;  // "raised", "dropped", or empty while unknown
  std::string rts;
};

class ModemLineRecordingLine : public TBlockSerial {
 public:
  explicit ModemLineRecordingLine(ModemLineRequests* asked) : asked_(asked) {}
  void SetDtrLine(bool on) override {
    asked_->dtr = on ? "raised" : "dropped";
    TBlockSerial::SetDtrLine(on);
  }
  void SetRtsLine(bool on) override {
    asked_->rts = on ? "raised" : "dropped";
    TBlockSerial::SetRtsLine(on);
  }
  void ConfigureLine(int rate, int dataBits, char parity, int stopBitsCode, bool softwareFlow,
                     bool hardwareFlow) override {
    *asked_ = {};
    TBlockSerial::ConfigureLine(rate, dataBits, parity, stopBitsCode, softwareFlow, hardwareFlow);
  }

 private:
  ModemLineRequests* asked_;
};

class PortModemLinesTest : public TrackerPortTest {
 protected:
  void TearDown() override {
    state.Close();
    TrackerPortTest::TearDown();
  }
  ModemLineRequests asked;
  TPortState state{[this] { return std::make_unique<ModemLineRecordingLine>(&asked); }};
};

// The tracker's interface needs DTR and RTS raised, and many radio interfaces
// key on them.
TEST_F(PortModemLinesTest, AnOpenPortHasDtrAndRtsRaisedAndAClosedOneDropsBoth) {
  ASSERT_EQ(0, state.Open(kTrackerPath));
  EXPECT_EQ("raised", asked.dtr);
  EXPECT_EQ("raised", asked.rts);

  state.Close();
  EXPECT_EQ("dropped", asked.dtr);
  EXPECT_EQ("dropped", asked.rts);
}

}  // namespace
