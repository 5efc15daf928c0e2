/*
 * Parses an integer text: leading blanks and tabs, then a sign, then a base mark, then digits up
 * to the end. The magnitude builds up in 64 bits and is refused as soon as it passes the 32-bit
 * limit for its sign. Any other character, trailing blanks included, throws EConvertError.
 */
#include "IntegerText.h"

#include <cstddef>

#include "QuotedEntry.h"

namespace {

constexpr int NotADigit = 99;

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 is at least every base, so a non-digit always fails the digit >= base test; "a" to "f" also
  // fail in base 10.
  return NotADigit;
}

bool IsHexMarkLetter(char c) { return c == 'x' || c == 'X'; }

}  // namespace

EConvertError::EConvertError(const std::string& text)
    : std::runtime_error(QuotedEntry(text) + " is an invalid integer"), text_(text) {}

std::int32_t ReadIntegerText(const std::string& text) {
  const std::size_t end = text.size();
  std::size_t at = 0;
  while (at < end && (text[at] == ' ' || text[at] == '\t')) ++at;

  bool negative = false;
  if (at < end && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';

  int base = 10;
  if (at < end) {
    const char mark = text[at];
    if (mark == '$' || IsHexMarkLetter(mark)) {
      base = 16;
      ++at;
    } else if (mark == '%') {
      base = 2;
      ++at;
    } else if (mark == '&') {
      base = 8;
      ++at;
    } else if (mark == '0' && at + 1 < end && IsHexMarkLetter(text[at + 1])) {
      base = 16;
      at += 2;
    }
  }
  if (at == end) throw EConvertError(text);

  // Checked after every digit, so a long run of digits can never wrap the sum.
  const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
  std::uint64_t magnitude = 0;
  for (; at < end; ++at) {
    const int digit = DigitValue(text[at]);
    if (digit >= base) throw EConvertError(text);
    magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    if (magnitude > limit) throw EConvertError(text);
  }
  const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
  // The negation is done in 64 bits, so a magnitude of 2147483648 becomes INT32_MIN exactly.
  return static_cast<std::int32_t>(negative ? -signedMagnitude : signedMagnitude);
}
