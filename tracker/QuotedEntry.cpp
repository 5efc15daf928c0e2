#include "QuotedEntry.h"

#include <cstdint>
#include <cstdio>

namespace {

const char* const Ellipsis = "\xE2\x80\xA6";            // U+2026
const char* const ReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// The length of the valid UTF-8 character starting at `at`, with its code
// point in `code`; 0 when the byte there starts none (a stray continuation
// byte, a cut sequence, an overlong form, a surrogate, past U+10FFFF).
std::size_t CharacterAt(const std::string& text, std::size_t at, char32_t& code) {
  // Per length: the lead byte's marker bits, its value bits, and the
  // smallest code point that needs that many bytes (below it, overlong).
  static constexpr struct {
    std::uint8_t marker, valueBits;
    char32_t smallest;
  } forms[] = {{0x00, 0x7F, 0}, {0xC0, 0x1F, 0x80}, {0xE0, 0x0F, 0x800}, {0xF0, 0x07, 0x10000}};
  const auto lead = static_cast<std::uint8_t>(text[at]);
  std::size_t length = 0;
  while (length < 4 && (lead & ~forms[length].valueBits) != forms[length].marker) ++length;
  if (length == 4) return 0;
  const char32_t smallest = forms[length].smallest;
  code = lead & forms[length].valueBits;
  ++length;
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Characters a font draws as nothing (or that steer the text around them)
// beyond the C0 controls and DEL.
bool IsInvisible(char32_t code) {
  return (code >= 0x80 && code <= 0x9F) || code == 0xAD || (code >= 0x200B && code <= 0x200F) ||
         (code >= 0x2028 && code <= 0x202E) || (code >= 0x2060 && code <= 0x206F) ||
         code == 0xFEFF;
}

std::string Escaped(const char* format, char32_t code) {
  char text[12];
  std::snprintf(text, sizeof text, format, static_cast<unsigned>(code));
  return text;
}

std::string Shown(const std::string& entry, std::size_t at, std::size_t length, char32_t code) {
  switch (code) {
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\r': return "\\r";
    default: break;
  }
  if (code < 0x20 || code == 0x7F) return Escaped("\\x%02X", code);
  if (IsInvisible(code)) return Escaped("\\u%04X", code);
  return entry.substr(at, length);
}

}  // namespace

std::string QuotedEntry(const std::string& entry) {
  std::string quote = "\"";
  std::size_t at = 0;
  for (std::size_t characters = 0; at < entry.size() && characters < QuotedEntryCharacters;
       ++characters) {
    char32_t code = 0;
    const std::size_t length = CharacterAt(entry, at, code);
    if (length == 0) {
      quote += ReplacementCharacter;
      ++at;
    } else {
      quote += Shown(entry, at, length, code);
      at += length;
    }
  }
  if (at < entry.size()) quote += Ellipsis;
  return quote + "\"";
}
