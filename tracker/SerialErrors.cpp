/*
 * Maps 0 and TBlockSerial's own failure codes to their interface text and status-line words
 * through a linear search of a constant table; any other code, such as an errno, finds nothing.
 */
#include "SerialErrors.h"

namespace {

struct Row {
  int code;
  SerialErrorTexts texts;
};

constexpr Row kRows[] = {
    {0, {"OK", "no error"}},
    {SerialErrorCode::PortOwned, {"Port owned by other process", "in use by another program"}},
    {SerialErrorCode::NotConnected, {"Instance not yet connected", "not open"}},
    {SerialErrorCode::StaleLockStuck,
     {"Stale lock can be neither removed nor rewritten",
      "cannot remove or rewrite its stale lock"}},
    {SerialErrorCode::LockUnreadable, {"Lock file cannot be read", "cannot read its lock"}},
};

}  // namespace

const SerialErrorTexts* FindSerialErrorTexts(int code) {
  for (const Row& row : kRows)
    if (row.code == code) return &row.texts;
  // Callers read nullptr as an errno and word it themselves.
  return nullptr;
}
