// The words the status line gives a failed open: the cause in plain words and
// the device it happened to.
#include <gtest/gtest.h>

#include <cerrno>

#include "PortErrorText.h"
#include "TBlockSerial.h"

namespace {

TEST(PortErrorText, NamesTheCauseInPlainWords) {
  struct Case {
    int code;
    const char* words;
  };
  const Case cases[] = {
      {TBlockSerial::ErrPortOwned, "in use by another program"},
      {ENOENT, "no such device"},
      {ENODEV, "no such device"},
      {ENXIO, "no such device"},
      {EACCES, "permission denied"},
      {EPERM, "permission denied"},
      {EIO, "input/output error"},
      {TBlockSerial::ErrNotConnected, "not open"},
      {ENOTTY, "not a serial device"},
      {TBlockSerial::ErrStaleLockStuck, "cannot remove or rewrite its stale lock"},
      {TBlockSerial::ErrLockUnreadable, "cannot read its lock"},
      {EBUSY, "device or resource busy"},  // any other: the system's words, lower case
  };
  for (const Case& c : cases) EXPECT_EQ(c.words, SerialErrorWords(c.code)) << c.code;
  EXPECT_EQ("/dev/ttyS2: no such device", PortErrorText("/dev/ttyS2", ENOENT));
  EXPECT_EQ("/dev/ttyUSB0: in use by another program",
            PortErrorText("/dev/ttyUSB0", TBlockSerial::ErrPortOwned));
  // The file the user has to remove by hand, by the path the lock really has
  // (not the device's last name: that would be "LCK..3").
  EXPECT_EQ("/dev/pts/3: cannot remove or rewrite /var/lock/LCK..pts/3",
            PortErrorText("/dev/pts/3", TBlockSerial::ErrStaleLockStuck));
  EXPECT_EQ("/dev/ttyUSB0: cannot read /var/lock/LCK..ttyUSB0",
            PortErrorText("/dev/ttyUSB0", TBlockSerial::ErrLockUnreadable));
}

}  // namespace
