// The failures TBlockSerial records that are its own rather than a system
// call's errno, and the two ways every recorded outcome of its own is put into
// words: the interface's text (GetErrorDesc, LastErrorText) and the status
// line's plain words (SerialErrorWords). The codes lie far above any errno.
#pragma once

namespace SerialErrorCode {
// The device's lock file names another owner, or cannot be judged.
constexpr int PortOwned = 9991;
// A byte is to be sent while the object is not open.
constexpr int NotConnected = 9994;
// A lock left behind that can be neither removed nor rewritten.
constexpr int StaleLockStuck = 9995;
// A lock this user may not read: whether its owner still runs is unknown.
constexpr int LockUnreadable = 9996;
}  // namespace SerialErrorCode

struct SerialErrorTexts {
  const char* Desc;   // the interface's text, e.g. "Port owned by other process"
  const char* Words;  // the status line's words, e.g. "in use by another program"
};

// The texts for 0 (success) or one of the codes above; nullptr for any other
// code: an errno, which each caller words in its own way.
const SerialErrorTexts* FindSerialErrorTexts(int code);
