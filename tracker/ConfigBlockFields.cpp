/*
 * Builds the field bytes of the configuration block from entry texts; each maker returns its bytes
 * or throws. The station call and both path calls share one call-and-SSID parser, in which the
 * call is checked before its SSID. The position is checked in three passes: digits, then
 * hemisphere letters, then angle ranges. The beacon text is cut only at UTF-8 character
 * boundaries. The threshold, interval, flags and TX-delay bytes are each computed from one value,
 * and only the SSIDs and the TX delay go through ReadIntegerText.
 */
#include "ConfigBlockFields.h"

#include <algorithm>
#include <cstddef>

#include "QuotedEntry.h"

namespace {

constexpr std::uint8_t Blank = 0x20;
constexpr std::size_t SsidTextBytes = 2;
constexpr std::int32_t LargestSsid = 15;  // the 4 bits AX.25 gives it

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// What every call on air is made of: 1 to 6 letters or digits, sent
// upper-case and filled with blanks.
CallField CallBytes(const std::string& call, const std::string& caption, const std::string& example,
                    bool ssidFollows) {
  // "-7" has an empty call, so its message names the missing call before the "-".
  if (call.empty())
    throw EInvalidEntry(caption +
                        (ssidFollows ? ": needs a call sign before the \"-\", such as "
                                     : ": needs a call sign, such as ") +
                        example);
  // Characters are checked before length, so the 7-byte "DL1AB!X" is refused for its "!", not for
  // its length.
  if (!std::all_of(call.begin(), call.end(), [](char c) { return IsLetter(c) || IsDigit(c); }))
    throw EInvalidEntry(caption + ": " + QuotedEntry(call) +
                        " has a character other than a letter A-Z or a digit");
  CallField field;
  if (call.size() > field.size())
    throw EInvalidEntry(caption + ": " + QuotedEntry(call) +
                        " is longer than the 6 characters a call sign can have");
  // Blanks first, then the upper-cased call over the front: "dl1ab" becomes "DL1AB ".
  field.fill(Blank);
  std::transform(call.begin(), call.end(), field.begin(), ToUpper);
  return field;
}

// The bytes after the "-": two at most, so "123" is not quietly read as 12,
// and a value the 4-bit SSID field holds.
std::uint8_t SsidByte(const std::string& text, const std::string& caption) {
  // Length is checked before the value, so "007" is refused although it reads as 7.
  if (text.size() > SsidTextBytes)
    throw EInvalidEntry(caption + ": the SSID " + QuotedEntry(text) +
                        " is longer than 2 characters");
  // The full integer syntax applies: "$F" gives 15, and an empty SSID as in "DL1AB-" throws
  // EConvertError.
  const std::int32_t value = ReadIntegerText(text);
  if (value < 0 || value > LargestSsid)
    throw EInvalidEntry(caption + ": the SSID " + QuotedEntry(text) + " is not from 0 to 15");
  return static_cast<std::uint8_t>(value);
}

// "CALL" or "CALL-SSID", as the station's call and each path call are written.
CallWithSsid CallAndSsid(const std::string& text, const std::string& caption,
                         const std::string& example) {
  // Only the first "-" splits: in "DL1AB-7-2" the SSID text is "7-2", which is refused as too
  // long.
  const std::size_t dash = text.find('-');
  const bool hasSsid = dash != std::string::npos;
  CallWithSsid result;
  result.call = CallBytes(text.substr(0, dash), caption, example, hasSsid);
  if (hasSsid) result.ssid = SsidByte(text.substr(dash + 1), caption);
  return result;
}

CallWithSsid PathPart(const std::string& part) {
  // An empty part gives six blanks and SSID 0, so "APRS," leaves the second call blank.
  if (part.empty()) {
    CallWithSsid none;
    none.call.fill(Blank);
    return none;
  }
  return CallAndSsid(part, "PATH", "WIDE2-2");
}

}  // namespace

CallWithSsid CallSignField(const std::string& entry) {
  return CallAndSsid(entry, "CALLSIGN", "DL1AB-7");
}

namespace {

constexpr std::size_t PositionBytes = 17;

[[noreturn]] void RefusePosition(const std::string& entry, const std::string& fault) {
  throw EInvalidEntry("ddmm.hhNdddmm.hhE: " + QuotedEntry(entry) + " " + fault);
}

int DigitsValue(const std::string& text, std::size_t from, std::size_t count) {
  int value = 0;
  // No digit check here; callers check every digit before calling.
  for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// The angle written from `from` as degrees, two digits of minutes, a point
// and two digits of hundredths; every digit already checked.
void CheckAngle(const std::string& entry, std::size_t from, std::size_t degreeDigits,
                int largestDegrees, const std::string& name) {
  // From 0 the latitude reads degrees at 0-1, minutes at 2-3 and hundredths at 5-6; from 8 the
  // longitude reads 8-10, 11-12 and 14-15. Each skips its point at from+degreeDigits+2.
  const int degrees = DigitsValue(entry, from, degreeDigits);
  const int minutes = DigitsValue(entry, from + degreeDigits, 2);
  const int hundredths = DigitsValue(entry, from + degreeDigits + 3, 2);
  if (minutes >= 60) RefusePosition(entry, "has " + name + " minutes of 60 or more");
  // At the largest degree any fraction is too much: "9000.00N" passes, while "9000.01N" is
  // refused.
  if (degrees > largestDegrees || (degrees == largestDegrees && minutes + hundredths > 0))
    RefusePosition(entry,
                   "has a " + name + " beyond " + std::to_string(largestDegrees) + " degrees");
}

char Hemisphere(const std::string& entry, std::size_t at, char one, char other,
                const std::string& after) {
  // Either case is accepted, and the upper-case letter is what goes into the field.
  const char letter = ToUpper(entry[at]);
  if (letter != one && letter != other)
    RefusePosition(entry, std::string("needs ") + one + " or " + other + " after the " + after);
  return letter;
}

}  // namespace

std::array<std::uint8_t, 15> PositionField(const std::string& entry) {
  if (entry.size() < PositionBytes)
    RefusePosition(entry,
                   "is shorter than the 17 characters of a position such as "
                   "5224.12N00823.12E");
  // Zero-based places of what the form shows as d, m and h; 4 and 13 are the
  // two points, 7 and 16 the hemispheres.
  static constexpr std::size_t digits[] = {0, 1, 2, 3, 5, 6, 8, 9, 10, 11, 12, 14, 15};
  // Digits are checked first, then hemispheres, then ranges, and that is the order in which faults
  // are reported.
  for (std::size_t at : digits)
    if (!IsDigit(entry[at]))
      RefusePosition(entry, "has something other than a digit where the form shows d, m or h");
  const char northSouth = Hemisphere(entry, 7, 'N', 'S', "latitude");
  const char eastWest = Hemisphere(entry, 16, 'E', 'W', "longitude");
  CheckAngle(entry, 0, 2, 90, "latitude");
  CheckAngle(entry, 8, 3, 180, "longitude");

  // The two points at 4 and 13 are dropped and the hemispheres come in upper-case:
  // "5224.12n00823.12e" gives the 15 bytes "522412N0082312E".
  const std::string taken = entry.substr(0, 4) + entry.substr(5, 2) + northSouth +
                            entry.substr(8, 5) + entry.substr(14, 2) + eastWest;
  std::array<std::uint8_t, 15> field{};
  std::copy(taken.begin(), taken.end(), field.begin());
  return field;
}

std::uint8_t SymbolField(const std::string& entry) {
  if (entry.empty())
    throw EInvalidEntry("APRS-SYMBOL: needs one symbol character, such as \"-\" or \">\"");
  // Only the first byte counts, so "->" gives "-"; a UTF-8 lead byte is above "~" and is refused.
  const auto symbol = static_cast<std::uint8_t>(entry[0]);
  if (symbol < '!' || symbol > '~')
    throw EInvalidEntry("APRS-SYMBOL: " + QuotedEntry(entry) +
                        " is not one of the printable characters from ! to ~");
  return symbol;
}

BeaconField BeaconTextField(const std::string& entry) {
  BeaconField result;
  result.entrySetToBlank = entry.empty();
  const std::string text = result.entrySetToBlank ? std::string(" ") : entry;
  result.bytes.fill('_');
  // Where the cut would leave the continuation bytes of a character behind,
  // the whole character stays out; a UTF-8 character has at most three.
  std::size_t length = std::min(text.size(), result.bytes.size());
  const auto continues = [&text](std::size_t at) {
    return at < text.size() && (static_cast<std::uint8_t>(text[at]) & 0xC0) == 0x80;
  };
  // For 63 ASCII bytes followed by "é" (C3 A9), the length starts at 64. Byte 64 is A9, a
  // continuation, so the length drops to 63. Byte 63 is C3, which is not a continuation, so the
  // loop stops, and the block ends with one "_".
  for (int back = 0; back < 3 && length > 0 && continues(length); ++back) --length;
  std::copy_n(text.begin(), length, result.bytes.begin());
  return result;
}

std::uint8_t ThresholdByte(int position) {
  if (position < 0 || position > 50) throw std::out_of_range("UpDown1 position outside 0..50");
  // Integer arithmetic keeps the halves exact, so ties to even needs no
  // floating-point care.
  const int scaled = position * 255;
  int byte = scaled / 50;
  const int twiceRest = (scaled % 50) * 2;
  // A remainder of exactly half rounds to the even neighbour. Position 5 gives 1275/50 = 25 rest
  // 25, and odd 25 becomes 26. Position 15 gives 76 rest 25, and 76 stays. Position 1 gives 5 rest
  // 5, which rounds down to 5.
  if (twiceRest > 50 || (twiceRest == 50 && byte % 2 == 1)) ++byte;
  return static_cast<std::uint8_t>(byte);
}

std::uint8_t IntervalByte(IntervalButton checked) {
  switch (checked) {
    case IntervalButton::RadioButton3: return 0;
    case IntervalButton::RadioButton4: return 2;
    case IntervalButton::RadioButton5: return 10;
    case IntervalButton::RadioButton6: return 20;
    case IntervalButton::RadioButton7: return 30;
    case IntervalButton::RadioButton1: return 60;
  }
  // Reached only by an enum value outside the six, since every enumerator returns above.
  throw std::invalid_argument("no interval button checked");
}

std::uint8_t FlagsByte(IntervalButton checked, bool threshChecked) {
  const bool beaconOff = checked == IntervalButton::RadioButton3;
  // "OFF" with "THRESH." checked gives 0x03.
  return static_cast<std::uint8_t>((beaconOff ? 0x02 : 0x00) | (threshChecked ? 0x01 : 0x00));
}

PathField PathFields(const std::string& entry) {
  const std::size_t comma = entry.find(',');
  PathField result;
  // The first call is parsed before the call count is checked, so a fault in it is reported ahead
  // of a third call.
  result.first = PathPart(entry.substr(0, comma));
  const std::string rest = comma == std::string::npos ? std::string() : entry.substr(comma + 1);
  // "APRS,WIDE2-2,X" leaves "WIDE2-2,X" as the rest, and its comma means a third call.
  if (rest.find(',') != std::string::npos)
    throw EInvalidEntry("PATH: " + QuotedEntry(entry) +
                        " has more than the 2 calls the tracker sends, such as APRS,WIDE2-2");
  result.second = PathPart(rest);
  return result;
}

std::uint8_t TxDelayByte(const std::string& entry) {
  const std::int32_t value = ReadIntegerText(entry);
  if (value < 0) throw EInvalidEntry("TX-DELAY: " + QuotedEntry(entry) + " is below 0");
  // "300" is sent as 250, and an empty entry throws EConvertError.
  return static_cast<std::uint8_t>(std::min<std::int32_t>(value, 250));
}
