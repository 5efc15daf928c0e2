#pragma once
// Writing every byte to a descriptor. write(2) may take fewer bytes than it
// is given, or be cut short by a signal before taking any; these go on until
// all are taken or the descriptor refuses.

#include <sys/types.h>

#include <string_view>

// False when the descriptor refused (errno tells why) or took nothing.
bool WriteAll(int fd, std::string_view bytes);

// The same at `offset`, leaving the descriptor's own offset where it was.
bool WriteAllAt(int fd, std::string_view bytes, off_t offset);
