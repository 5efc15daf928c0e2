// How the status line names a serial failure: plain lower-case words, not the
// system's message texts.
#pragma once

#include <string>

// The words for what TBlockSerial recorded: 0 or one of its own codes (the
// words column of SerialErrors.cpp: "in use by another program", ...) or an
// errno ("no such device", "not a serial device", "permission denied",
// "input/output error", ...; any other errno is the system's message in
// lower case).
std::string SerialErrorWords(int code);

// "<device>: <words>", e.g. "/dev/ttyS2: no such device"; a stuck stale
// lock and one that cannot be read are named by their path.
std::string PortErrorText(const std::string& device, int code);
