#include "TLineReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

TLineReader::TLineReader(int fd, std::size_t longest, std::size_t budget)
    : fd_(fd), longest_(longest), budget_(budget), buffer_(kBufferSize) {}

bool TLineReader::Fill() {
  start_ = end_ = 0;
  const std::size_t ask = std::min(buffer_.size(), budget_);
  if (ask == 0) return true;  // the budget spent: as at the end of the file
  ssize_t n;
  while ((n = ::read(fd_, buffer_.data(), ask)) < 0 && errno == EINTR) {}
  if (n < 0) return false;
  end_ = static_cast<std::size_t>(n);
  budget_ -= end_;
  return true;
}

bool TLineReader::Next(std::string& line) {
  line.clear();
  for (;;) {
    if (AtEnd() && !Fill()) return false;
    if (AtEnd()) return true;  // the end of the file ends the line too
    const char* begin = buffer_.data() + start_;
    const char* stop = buffer_.data() + end_;
    const char* lineEnd = std::find_if(begin, stop, IsLineEnd);
    const std::size_t room = longest_ - line.size();
    line.append(begin, std::min(static_cast<std::size_t>(lineEnd - begin), room));
    start_ = static_cast<std::size_t>(lineEnd - buffer_.data());
    if (lineEnd == stop) continue;
    ++start_;
    // A CR LF may be split between two reads.
    if (*lineEnd == '\r') {
      if (AtEnd() && !Fill()) return false;
      if (!AtEnd() && buffer_[start_] == '\n') ++start_;
    }
    return true;
  }
}
