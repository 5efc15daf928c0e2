// The port listing: names of /dev entries beginning with "ttyS", any kind of
// entry, in directory order (the decoys differ by case or by a prefix); and
// the port box's rows, what each shows and which device it opens.
#include <dirent.h>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "PortList.h"
#include "SerialTestSupport.h"
#include "SerialPorts.h"

using namespace testing_support;

namespace {

const char* const kDecoys[] = {"ttys0", "xttyS1", "TTYS2", "ttyUSB0"};

// The wanted names in the order this directory hands them out.
std::string InDirectoryOrder(const std::set<std::string>& wanted) {
  std::string text;
  DIR* dir = ::opendir("/dev");
  while (const dirent* entry = ::readdir(dir))
    if (wanted.count(entry->d_name)) text += std::string(" ") + entry->d_name;
  ::closedir(dir);
  return text;
}

}  // namespace

TEST(PortList, NamesEachTtySEntryOfAnyKind) {
  for (const char* decoy : kDecoys) WriteFile(std::string("/dev/") + decoy, "");
  EXPECT_EQ("", ListSerialPorts());

  WriteFile("/dev/ttyS0", "");
  ASSERT_EQ(0, ::mkdir("/dev/ttyS1", 0755));
  ASSERT_EQ(0, ::symlink("/dev/nowhere", "/dev/ttyS2"));
  ASSERT_EQ(0, ::mkfifo("/dev/ttyS3", 0644));
  const std::string listed = ListSerialPorts();
  EXPECT_EQ(InDirectoryOrder({"ttyS0", "ttyS1", "ttyS2", "ttyS3"}), listed);
  EXPECT_EQ(24u, listed.size());

  for (const char* name : {"ttyS0", "ttyS1", "ttyS2", "ttyS3"}) RemoveEntry(std::string("/dev/") + name);
  for (const char* decoy : kDecoys) RemoveEntry(std::string("/dev/") + decoy);
}

TEST(PortRows, EachRowOpensItsOwnDevice) {
  const char* const devices[kPortRowCount] = {"/dev/ttyUSB0", "/dev/ttyUSB0", "/dev/ttyS0",
                                              "/dev/ttyS1",   "/dev/ttyS2",   "/dev/ttyS3",
                                              "/dev/ttyS4"};
  for (int row = 0; row < kPortRowCount; ++row) EXPECT_EQ(devices[row], PortRowDevice(row)) << row;
  EXPECT_THROW(PortRowDevice(-1), std::out_of_range);
  EXPECT_THROW(PortRowDevice(kPortRowCount), std::out_of_range);
}

// A FIFO would hold up anything that opened it; the list must come back.
TEST(PortRows, AnyKindOfEntryCountsAndNothingIsOpened) {
  ASSERT_EQ(0, ::mkfifo("/dev/ttyUSB0", 0644));
  ASSERT_EQ(0, ::mkdir("/dev/ttyS1", 0755));
  WriteFile("/dev/ttyS3", "");
  const std::vector<std::string> want{" ", "USB0", "", "COM2", "", "COM4", ""};
  EXPECT_EQ(want, PortListTexts());
  for (const char* path : {"/dev/ttyUSB0", "/dev/ttyS1", "/dev/ttyS3"}) RemoveEntry(path);
}
