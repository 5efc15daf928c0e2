#include "DescriptorWrites.h"

#include <unistd.h>

#include <cerrno>

namespace {

// `write` writes from a byte at a distance from the start; 0 from it means
// the descriptor takes no more, which counts as refused.
template <typename TWrite>
bool WriteEach(std::string_view bytes, TWrite write) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(bytes.data() + done, bytes.size() - done, done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  return WriteEach(bytes, [fd](const char* from, std::size_t size, std::size_t) {
    return ::write(fd, from, size);
  });
}

bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  return WriteEach(bytes, [fd, offset](const char* from, std::size_t size, std::size_t done) {
    return ::pwrite(fd, from, size, offset + static_cast<off_t>(done));
  });
}
