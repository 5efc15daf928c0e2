#pragma once
// Opening an existing korva.ini only when it is a plain file, and never
// opening anything else, not even for a moment: a pipe that a neighbour
// holds full would hold the caller for good, and opening a serial device
// raises DTR and RTS, which on many radio interfaces keys the transmitter.
// What is not a plain file is left as it is, as an unreadable file is.
//
// The entry is first taken as an O_PATH descriptor, never through a link:
// that opens nothing, and tells the type. Only a plain file is then opened,
// through /proc/self/fd, which reaches exactly the file that was looked at,
// whatever has been renamed into its place since. Where /proc is missing,
// the name itself is opened again (never through a link, never waiting) and
// kept only if it is still the same file; in between, only one who may
// write the folder can put something else there, and a device only by
// renaming a node of the same file system into it.

#include <string>

#include "LinkResolution.h"
#include "TFileHandle.h"

// The plain file `file` names, opened with `access` (O_RDONLY or O_WRONLY,
// never creating nor cutting it); an empty handle for anything else, for a
// name missing, and for a file this process may not open so.
TFileHandle OpenPlainFile(const TResolvedName& file, int access);

// The plain file `path` leads to through the links LinkResolution.h
// follows, opened for reading; an empty handle otherwise.
TFileHandle OpenPlainFileForReading(const std::string& path);
