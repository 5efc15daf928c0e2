/*
 * Looks the name up as an O_PATH descriptor without following a link, and opens it only once fstat
 * shows a regular file: first through /proc/self/fd, else by name, keeping that open only if its
 * device and inode match.
 */
#include "PlainFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

TFileHandle OpenPlainFile(const TResolvedName& file, int access) {
  const TFileHandle entry(
      ::openat(file.folder.Get(), file.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat seen {};
  if (!entry || ::fstat(entry.Get(), &seen) != 0 || !S_ISREG(seen.st_mode)) return {};
  constexpr int kHow = O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  const std::string same = "/proc/self/fd/" + std::to_string(entry.Get());
  TFileHandle opened(::open(same.c_str(), access | kHow));
  // Only ENOENT, as where /proc is not mounted, falls back to opening the name; any other failure,
  // EACCES say, returns the empty handle at once.
  if (opened || errno != ENOENT) return opened;
  opened = TFileHandle(::openat(file.folder.Get(), file.name.c_str(), access | kHow | O_NOFOLLOW));
  struct stat now {};
  if (!opened || ::fstat(opened.Get(), &now) != 0 || now.st_dev != seen.st_dev ||
      now.st_ino != seen.st_ino)
    return {};
  return opened;
}

TFileHandle OpenPlainFileForReading(const std::string& path) {
  const std::optional<TResolvedName> resolved = ResolveLinks(path);
  return resolved ? OpenPlainFile(*resolved, O_RDONLY) : TFileHandle();
}
