/*
 * Reads and writes the eight values through one table of member pointers, so line N means the same
 * member both ways. Read feeds a bounded TLineReader over a plain file opened through allowed
 * links; Write joins first lines with LF and hands them to ReplaceFileContent.
 */
#include "TSettings.h"

#include <exception>

#include "FileReplacement.h"
#include "PlainFile.h"
#include "TLineReader.h"

namespace {

using TValue = std::string TSettings::*;

// The order here is the file's line order; moving a member changes which line it is read from and
// written to.
constexpr TValue kLineValues[TSettings::kLines] = {
    &TSettings::CallSign, &TSettings::Position, &TSettings::BeaconText,   &TSettings::Symbol,
    &TSettings::Path,     &TSettings::TxDelay,  &TSettings::IntervalCode, &TSettings::Threshold};

std::string FirstLineOf(const std::string& value) { return value.substr(0, value.find_first_of("\r\n")); }

}  // namespace

std::string& TSettings::Line(std::size_t index) { return this->*kLineValues[index]; }
const std::string& TSettings::Line(std::size_t index) const { return this->*kLineValues[index]; }

// Even running out of memory ends the reading quietly.
std::size_t TSettings::Read(const std::string& path) {
  std::size_t lines = 0;
  try {
    const TFileHandle file = OpenPlainFileForReading(path);
    // A missing, refused or non-plain file returns 0 and leaves every value as it was.
    if (!file) return 0;
    TLineReader reader(file.Get(), kLongestValue, kReadBudget);
    std::string line;
    while (lines < kLines && reader.Next(line)) Line(lines++).swap(line);
  } catch (const std::exception&) {
  }
  return lines;
}

bool TSettings::Write(const std::string& path) const {
  try {
    std::string text;
    // "A\r\nB" is written as "A\n", so no value can spill into the line of the next one.
    for (std::size_t index = 0; index < kLines; ++index) text += FirstLineOf(Line(index)) + '\n';
    return ReplaceFileContent(path, text);
  } catch (const std::exception&) {
    return false;
  }
}
