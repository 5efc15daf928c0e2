// Each field of the block made from its entry, one table of accepted and one of
// refused entries per field. Accepted entries are read back from the block at
// the field's offset, so a misplaced field fails too; refused ones must give
// the exact error, and each says why it is refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BlockTestSupport.h"
#include "ConfigBlock.h"
#include "QuotedEntry.h"

namespace {

namespace at = ConfigBlockOffset;

// The stored entries with one change.
ConfigBlock EncodeWith(const std::function<void(ConfigEntries&)>& change) {
  // Starting from the stored layout's entries, each row changes one field while every other field
  // keeps its stored value.
  ConfigEntries e = StoredLayoutEntries();
  change(e);
  return EncodeConfigBlock(e);
}

// One entry the encoder must refuse: the full text FaultOf must return for it, and a reason that
// the trace shows when the row fails.
struct RefusedRow {
  std::string entry;
  std::string fault;  // FaultOf's text
  const char* reason;
};

// Each entry in place of the stored one must be refused with its fault.
void ExpectRefused(std::string ConfigEntries::*field, const std::vector<RefusedRow>& rows) {
  // Each row gets fresh stored entries, so no row sees the change made by the row before it.
  for (const RefusedRow& r : rows) {
    SCOPED_TRACE("\"" + r.entry + "\": " + r.reason);
    ConfigEntries e = StoredLayoutEntries();
    // field is a pointer to a string member, so one helper serves call sign, position, path,
    // symbol and TX delay alike.
    e.*field = r.entry;
    EXPECT_EQ(FaultOf(e), r.fault);
  }
}

// These build the prefix each field's refusal carries, so rows spell out only the part that
// differs.
std::string CallSignFault(const std::string& message) { return EntryFault("CALLSIGN: " + message); }

std::string PathFault(const std::string& message) { return EntryFault("PATH: " + message); }

std::string PositionFault(const std::string& shown, const std::string& message) {
  // The position's prefix is its form, then the entry as quoted: at most 24 characters and an
  // ellipsis, as the RefusalQuote tests show.
  return EntryFault("ddmm.hhNdddmm.hhE: \"" + shown + "\" " + message);
}

// ---- call sign --------------------------------------------------------------

TEST(CallSignField, OneToSixLettersOrDigitsUpperCasedWithAnSsidUpTo15) {
  // call is the six-byte call field, blank-padded and upper-cased; ssid is the separate byte after
  // it, 0 where the entry has no dash.
  const struct {
    std::string entry;
    std::string call;
    int ssid;
  } rows[] = {
      {"dl1ab-7", "DL1AB ", 7},   {"DL1ABC-12", "DL1ABC", 12}, {"DL1AB", "DL1AB ", 0},
      {"AB1C-7", "AB1C  ", 7},    {"TEST12", "TEST12", 0},  // a sixth byte that is a digit stays
      {"K1AB", "K1AB  ", 0},      {"k", "K     ", 0},          {"123456", "123456", 0},
      {"dl1abc-1", "DL1ABC", 1},  {"DL1AB-0", "DL1AB ", 0},    {"DL1AB-15", "DL1AB ", 15},
      {"DL1AB-$F", "DL1AB ", 15}, {"DL1AB- 5", "DL1AB ", 5},   {"DL1AB-+5", "DL1AB ", 5},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("CALLSIGN: \"" + r.entry + "\"");
    const ConfigBlock block = EncodeWith([&](ConfigEntries& e) { e.callSign = r.entry; });
    // "dl1ab-7" gives "DL1AB " and 7. "DL1AB-$F" gives 15, and a blank or a plus before the SSID
    // digits is accepted, while the refusals show a blank after them is not.
    EXPECT_EQ(Slice(block, at::CallSign, 6), r.call);
    EXPECT_EQ(ByteAt(block, at::CallSignSsid), r.ssid);
  }
}

TEST(CallSignField, RefusesWhatWouldGoOnAirAsAnotherCall) {
  const std::string longer = " is longer than the 6 characters a call sign can have";
  const std::string notLetter = " has a character other than a letter A-Z or a digit";
  // Entry faults quote the call or only the SSID text after the dash. "DL1AB-" is a conversion
  // fault on the empty text, while "-" alone is an entry fault that asks for a call.
  ExpectRefused(
      &ConfigEntries::callSign,
      {
          {"", CallSignFault("needs a call sign, such as DL1AB-7"), "empty"},
          {"-7", CallSignFault("needs a call sign before the \"-\", such as DL1AB-7"),
           "only an SSID"},
          {"-", CallSignFault("needs a call sign before the \"-\", such as DL1AB-7"),
           "only a dash"},
          {"DL1ABCD", CallSignFault("\"DL1ABCD\"" + longer),
           "7 characters, which went out cut to DL1ABC, another licensee's call"},
          {"DL1ABCDE-9", CallSignFault("\"DL1ABCDE\"" + longer), "8 characters"},
          {"DL1\xC3\xA4"
           "B",
           CallSignFault("\"DL1\xC3\xA4"
                         "B\"" +
                         notLetter),
           "a letter outside A-Z, 6 bytes in 5 characters"},
          {"DL1 AB", CallSignFault("\"DL1 AB\"" + notLetter), "a blank inside"},
          {"DL1AB ", CallSignFault("\"DL1AB \"" + notLetter), "a trailing blank"},
          {"      ", CallSignFault("\"      \"" + notLetter), "blanks only"},
          {"DL1.AB", CallSignFault("\"DL1.AB\"" + notLetter), "punctuation"},
          {"DL1AB-16", CallSignFault("the SSID \"16\" is not from 0 to 15"),
           "the 4-bit SSID field holds 0 to 15"},
          {"DL1AB-99", CallSignFault("the SSID \"99\" is not from 0 to 15"), "went out as 99"},
          {"DL1AB--1", CallSignFault("the SSID \"-1\" is not from 0 to 15"), "went out as 255"},
          {"DL1AB-123", CallSignFault("the SSID \"123\" is longer than 2 characters"),
           "3 SSID bytes, which went out as 12"},
          {"DL1AB-$1F", CallSignFault("the SSID \"$1F\" is longer than 2 characters"),
           "3 SSID bytes, 31 besides"},
          {"DL1AB-X", ConversionFault("X"), "no number"},
          {"DL1AB-5 ", ConversionFault("5 "), "a trailing blank after the number"},
          {"DL1AB-", ConversionFault(""), "a dash and nothing after it"},
      });
}

// ---- position ----------------------------------------------------------------

TEST(PositionField, DigitsAndHemispheresWithinTheGlobeSkippingTheTwoPoints) {
  // field is the 15 bytes stored at at::Position: the 17-character entry without its two points.
  const struct {
    std::string entry;
    std::string field;
  } rows[] = {
      {"5224.12N00823.12E", "522412N0082312E"},
      {"5224,12N00823,12E", "522412N0082312E"},      // the points are skipped whatever they hold
      {"5224.12N00823.12EXTRA", "522412N0082312E"},  // as is everything after byte 17
      {"5224.12n00823.12e", "522412N0082312E"},
      {"5224.12s00823.12w", "522412S0082312W"},
      {"9000.00N18000.00W", "900000N1800000W"},
      {"9000.00S18000.00E", "900000S1800000E"},
      {"0000.00N00000.00E", "000000N0000000E"},
      {"5259.99N00859.99E", "525999N0085999E"},
      {"8959.99N17959.99E", "895999N1795999E"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("position: \"" + r.entry + "\"");
    const ConfigBlock block = EncodeWith([&](ConfigEntries& e) { e.position = r.entry; });
    // The points sit at indices 4 and 13; "5224.12N00823.12E" keeps "5224", "12", "N", "00823",
    // "12" and "E", joined as "522412N0082312E", with hemisphere letters upper-cased.
    EXPECT_EQ(Slice(block, at::Position, 15), r.field);
  }
}

// Limits count the minutes too: 9000.00 and 18000.00 pass, 9000.01 and 18000.01 fail, and minutes
// of 60 fail in either coordinate.
TEST(PositionField, RefusesWhatIsNoPlaceOnEarth) {
  const std::string shorter =
      "is shorter than the 17 characters of a position such as 5224.12N00823.12E";
  const std::string digit = "has something other than a digit where the form shows d, m or h";
  // Every entry here has at most 17 characters, so each fault quotes its entry whole.
  const auto fault = [](const std::string& entry, const std::string& message) {
    return PositionFault(entry, message);
  };
  ExpectRefused(
      &ConfigEntries::position,
      {
          {"5224.12N00823.12", fault("5224.12N00823.12", shorter),
           "16 bytes, which sent a NUL byte for the E"},
          {"5224.12N00823.1", fault("5224.12N00823.1", shorter), "15 bytes"},
          {"", fault("", shorter), "empty"},
          {"9100.00N00823.12E", fault("9100.00N00823.12E", "has a latitude beyond 90 degrees"),
           "latitude 91"},
          {"9000.01S00823.12E", fault("9000.01S00823.12E", "has a latitude beyond 90 degrees"),
           "a hundredth of a minute past the pole"},
          {"5224.12N18000.01E", fault("5224.12N18000.01E", "has a longitude beyond 180 degrees"),
           "longitude past 180"},
          {"5224.12N18100.00W", fault("5224.12N18100.00W", "has a longitude beyond 180 degrees"),
           "longitude 181"},
          {"5260.00N00823.12E", fault("5260.00N00823.12E", "has latitude minutes of 60 or more"),
           "latitude minutes 60"},
          {"5224.12N00860.00E", fault("5224.12N00860.00E", "has longitude minutes of 60 or more"),
           "longitude minutes 60"},
          {"5224.12X00823.12E", fault("5224.12X00823.12E", "needs N or S after the latitude"),
           "no hemisphere"},
          {"5224.12N00823.12Q", fault("5224.12N00823.12Q", "needs E or W after the longitude"),
           "no hemisphere"},
          {"5224.1xN00823.12E", fault("5224.1xN00823.12E", digit), "a letter for a digit"},
          {"5224.12N 0823.12E", fault("5224.12N 0823.12E", digit), "a blank for a digit"},
          {"52\xC3\xA4.12N00823.12E", fault("52\xC3\xA4.12N00823.12E", digit),
           "a two-byte character for a digit"},
      });
}

// ---- symbol ----------------------------------------------------------------------

TEST(SymbolField, FirstByteWhenItIsPrintable) {
  // Only the first byte counts: "ab" stores 'a'. The accepted range runs from '!' to '~', and both
  // ends are rows.
  for (const std::string symbol : {"-", ">", "/", "a", "ab", "!", "~"}) {
    const ConfigBlock block = EncodeWith([&](ConfigEntries& e) { e.symbol = symbol; });
    EXPECT_EQ(ByteAt(block, at::Symbol), static_cast<unsigned char>(symbol[0])) << symbol;
  }
}

TEST(SymbolField, RefusesWhatNoStationShowsAsASymbol) {
  const auto fault = [](const std::string& shown) {
    return EntryFault("APRS-SYMBOL: \"" + shown +
                      "\" is not one of the printable characters from ! to ~");
  };
  // A blank, DEL and a tab fall outside '!' to '~'; the controls are quoted as escapes, while the
  // two-byte character is quoted as it stands.
  ExpectRefused(&ConfigEntries::symbol,
                {
                    {"",
                     EntryFault("APRS-SYMBOL: needs one symbol character, such as \"-\" "
                                "or \">\""),
                     "empty"},
                    {" ", fault(" "), "a blank, 0x20"},
                    {"\x7F", fault("\\x7F"), "DEL, 0x7F"},
                    {"\t", fault("\\t"), "a tab"},
                    {"\xC3\xA4", fault("\xC3\xA4"), "the first byte of a two-byte character"},
                });
}

// ---- beacon text -------------------------------------------------------------------

TEST(BeaconTextField, PaddedWithUnderscoresOrCutAfterTheLastWholeCharacter) {
  // The field is 64 bytes; a61, a62 and a63 leave one, two or three bytes for a character of two,
  // three or four bytes to fit or be cut.
  const std::string a62(62, 'a'), a63(63, 'a'), a61(61, 'a');
  const std::string ae = "\xC3\xA4", euro = "\xE2\x82\xAC", smile = "\xF0\x9F\x98\x80";
  const struct {
    std::string entry;
    std::string field;
    // setToBlank is expected only for the empty entry, whose field is one blank and 63
    // underscores, the same bytes a lone blank gives; the flag tells the two apart.
    bool setToBlank;
  } rows[] = {
      {"MY TEXT", "MY TEXT" + std::string(57, '_'), false},
      {"", " " + std::string(63, '_'), true},
      {" ", " " + std::string(63, '_'), false},
      {"a_b", "a_b" + std::string(61, '_'), false},
      {std::string(64, 'z'), std::string(64, 'z'), false},
      {std::string(70, 'z'), std::string(64, 'z'), false},
      {a63 + ae + "bcdef", a63 + "_", false},  // "ä" would be cut after its first byte
      {a62 + ae + "bcdef", a62 + ae, false},   // "ä" fills bytes 63 and 64 exactly
      {a62 + euro + "b", a62 + "__", false},   // a three-byte character cut after two
      {a61 + smile, a61 + "___", false},       // a four-byte character cut after three
      {a61 + euro + smile, a61 + euro, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("beacon: \"" + r.entry + "\"");
    const ConfigBlock block = EncodeWith([&](ConfigEntries& e) { e.beaconText = r.entry; });
    EXPECT_EQ(Slice(block, at::BeaconText, 64), r.field);
    // With a63, a two-byte character needs 63 + 2 = 65 bytes, past 64, so it is dropped whole and
    // byte 64 is an underscore; with a62 it ends exactly at byte 64.
    EXPECT_EQ(block.beaconEntrySetToBlank, r.setToBlank);
  }
}

// ---- threshold, flags, interval ----------------------------------------------------

TEST(ThresholdField, ScaledTo255WithExactHalvesToEven) {
  // byte is position * 255 / 50, with exact halves going to the even neighbour: 25 gives 127.5,
  // stored 128; 15 gives 76.5, stored 76; 45 gives 229.5, stored 230; 1 gives 5.1, stored 5.
  const struct {
    int position;
    int byte;
  } rows[] = {{0, 0},    {1, 5},    {5, 26},   {10, 51},  {15, 76},
              {25, 128}, {35, 178}, {45, 230}, {49, 250}, {50, 255}};
  for (const auto& r : rows) {
    // Each position runs with THRESH. off and on, since the threshold byte must not change with
    // it.
    for (const bool thresh : {false, true}) {
      const ConfigBlock block = EncodeWith([&](ConfigEntries& e) {
        e.upDownPosition = r.position;
        e.threshChecked = thresh;
      });
      EXPECT_EQ(ByteAt(block, at::Threshold), r.byte)
          << "position " << r.position << (thresh ? " with" : " without") << " THRESH.";
    }
  }
}

TEST(FlagsAndIntervalFields, OffSetsBitOneThreshSetsBitZero) {
  const struct {
    IntervalButton button;
    bool thresh;
    int flags;
    // flags takes value 2 for RadioButton3, whose interval byte is 0, and value 1 for THRESH., so
    // the two together give 3; interval is the byte each other button stores.
    int interval;
  } rows[] = {
      {IntervalButton::RadioButton3, false, 2, 0},  {IntervalButton::RadioButton3, true, 3, 0},
      {IntervalButton::RadioButton4, false, 0, 2},  {IntervalButton::RadioButton4, true, 1, 2},
      {IntervalButton::RadioButton5, false, 0, 10}, {IntervalButton::RadioButton6, true, 1, 20},
      {IntervalButton::RadioButton7, false, 0, 30}, {IntervalButton::RadioButton1, true, 1, 60},
  };
  for (const auto& r : rows) {
    const ConfigBlock block = EncodeWith([&](ConfigEntries& e) {
      e.interval = r.button;
      e.threshChecked = r.thresh;
    });
    SCOPED_TRACE("interval " + std::to_string(r.interval) + (r.thresh ? " THRESH." : ""));
    EXPECT_EQ(ByteAt(block, at::Flags), r.flags);
    EXPECT_EQ(ByteAt(block, at::Interval), r.interval);
  }
}

// ---- path ------------------------------------------------------------------------

TEST(PathFields, UpToTwoCallsEachEmptyOrACallWithAnSsidUpTo15) {
  const struct {
    std::string entry;
    std::string first;
    int firstSsid;
    std::string second;
    // first and second are the two six-byte call fields, blank-padded; each SSID byte is 0 where
    // its call has no dash or its part is empty.
    int secondSsid;
  } rows[] = {
      {"APRS,WIDE2-2", "APRS  ", 0, "WIDE2 ", 2},
      {"APRS", "APRS  ", 0, "      ", 0},
      {"", "      ", 0, "      ", 0},
      {",WIDE2-2", "      ", 0, "WIDE2 ", 2},
      {"APRS,", "APRS  ", 0, "      ", 0},
      {",", "      ", 0, "      ", 0},
      {"WIDE1-1", "WIDE1 ", 1, "      ", 0},
      {"apRS,wide2-2", "APRS  ", 0, "WIDE2 ", 2},  // a digipeater answers WIDE2, not wide2
      {"RELAY1-$F,WIDE2-0", "RELAY1", 15, "WIDE2 ", 0},
      {"APRS,WIDE2-15", "APRS  ", 0, "WIDE2 ", 15},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("PATH: \"" + r.entry + "\"");
    const ConfigBlock block = EncodeWith([&](ConfigEntries& e) { e.path = r.entry; });
    EXPECT_EQ(Slice(block, at::FirstPathCall, 6), r.first);
    EXPECT_EQ(ByteAt(block, at::FirstPathSsid), r.firstSsid);
    EXPECT_EQ(Slice(block, at::SecondPathCall, 6), r.second);
    // The entry splits at its comma: ",WIDE2-2" leaves the first call blank, "APRS," the second
    // and "," both; calls are upper-cased as the call sign is.
    EXPECT_EQ(ByteAt(block, at::SecondPathSsid), r.secondSsid);
  }
}

TEST(PathFields, RefusesCallsNoDigipeaterAnswers) {
  const std::string threeCalls =
      "\" has more than the 2 calls the tracker sends, such as APRS,WIDE2-2";
  const std::string notLetter = " has a character other than a letter A-Z or a digit";
  const std::string longer = " is longer than the 6 characters a call sign can have";
  // A path fault quotes only the offending part: the call before a comma (" WIDE2" keeps its
  // leading blank) or all after the first dash ("1-1"); a third call quotes the whole entry.
  ExpectRefused(
      &ConfigEntries::path,
      {
          {"APRS,WIDE1-1,WI", PathFault("\"APRS,WIDE1-1,WI" + threeCalls),
           "a third call, which failed as the number \"1,\""},
          {"apRS,WIDE,X", PathFault("\"apRS,WIDE,X" + threeCalls),
           "a third call, which went out as the second call WIDE,X"},
          {"APRS,WIDE,WIDE", PathFault("\"APRS,WIDE,WIDE" + threeCalls), "a third call"},
          {"APRS,WIDE2-21", PathFault("the SSID \"21\" is not from 0 to 15"),
           "SSID 21, which went out as 21"},
          {"APRS,WIDE2-16", PathFault("the SSID \"16\" is not from 0 to 15"), "SSID 16"},
          {"WIDE2--1", PathFault("the SSID \"-1\" is not from 0 to 15"), "went out as 255"},
          {"APRS,WIDE2-123", PathFault("the SSID \"123\" is longer than 2 characters"), "3 SSID bytes"},
          {"APRS, WIDE2-2", PathFault("\" WIDE2\"" + notLetter), "a blank after the comma"},
          {"APRS ,WIDE2-2", PathFault("\"APRS \"" + notLetter), "a blank before the comma"},
          {"APRS.,WIDE2-2", PathFault("\"APRS.\"" + notLetter), "punctuation"},
          {",-2", PathFault("needs a call sign before the \"-\", such as WIDE2-2"),
           "an SSID without a call"},
          {"-", PathFault("needs a call sign before the \"-\", such as WIDE2-2"), "only a dash"},
          {"LONGCAL", PathFault("\"LONGCAL\"" + longer), "7 characters"},
          {"APRS,WIDE2AB-2", PathFault("\"WIDE2AB\"" + longer), "7 characters"},
          {"APRS,WIDE1-1-1", PathFault("the SSID \"1-1\" is longer than 2 characters"),
           "a second dash"},
          {"APRS-,WIDE2-2", ConversionFault(""), "a dash and nothing after it"},
          {"APRS,WIDE2-", ConversionFault(""), "a dash and nothing after it"},
          {"APRS,WIDE2-2 ", ConversionFault("2 "), "a trailing blank after the number"},
          {"APRS-Q", ConversionFault("Q"), "no number"},
      });
}

// ---- TX delay ------------------------------------------------------------------------

TEST(TxDelayField, WholeEntryReadCappedAt250) {
  const struct {
    std::string entry;
    // The whole entry is the number: a leading blank and "-0" are accepted, "$FF" reads as 255,
    // and anything from 251 to 2147483647, the largest 32-bit int, is stored as 250.
    int byte;
  } rows[] = {{"50", 50}, {"250", 250}, {"251", 250}, {"999", 250},       {"$FF", 250},
              {"0", 0},   {"-0", 0},    {" 7", 7},    {"2147483647", 250}};
  for (const auto& r : rows) {
    const ConfigBlock block = EncodeWith([&](ConfigEntries& e) { e.txDelay = r.entry; });
    EXPECT_EQ(ByteAt(block, at::TxDelay), r.byte) << "TX-DELAY: \"" << r.entry << "\"";
  }
}

TEST(TxDelayField, RefusesNegativeValuesAndWhatIsNoNumber) {
  // Below 0 is an entry fault naming the value; text that is no integer, including 2147483648, one
  // past the 32-bit range, is a conversion fault quoting the entry.
  ExpectRefused(
      &ConfigEntries::txDelay,
      {
          {"-1", EntryFault("TX-DELAY: \"-1\" is below 0"), "went out as 255, past the cap of 250"},
          {"-300", EntryFault("TX-DELAY: \"-300\" is below 0"), "went out as 212"},
          {"", ConversionFault(""), "empty"},
          {"50 ", ConversionFault("50 "), "a trailing blank"},
          {"5O", ConversionFault("5O"), "a letter O"},
          {"2147483648", ConversionFault("2147483648"), "past the integer range"},
      });
}

// ---- how a refusal quotes its entry ----------------------------------------------

TEST(RefusalQuote, ShortAndVisibleWhateverTheEntryHolds) {
  // a23 and a24 sit at the 24-character limit of a quote; the multi-byte pieces check that the
  // limit counts characters, not bytes.
  const std::string a23(23, 'a'), a24(24, 'a');
  const std::string ae = "\xC3\xA4", euro = "\xE2\x82\xAC", smile = "\xF0\x9F\x98\x80";
  const std::string ellipsis = "\xE2\x80\xA6", replacement = "\xEF\xBF\xBD";
  const auto times = [](int count, const std::string& piece) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
  };
  // 118 copies of 17 characters plus 16 make 2,022 characters; the quote keeps the first 24, one
  // whole position and "5224.12".
  const std::string position2000 = times(118, "5224.12N00823.12E") + "5224.12N00823.12";
  const struct {
    std::string entry;
    std::string quote;
    // quote is QuotedEntry's whole result, double quotes included; past 24 characters the text is
    // cut and an ellipsis put before the closing quote.
    const char* reason;
  } rows[] = {
      {"DL1AB", "\"DL1AB\"", "a short entry whole"},
      {"", "\"\"", "an empty entry"},
      {a24, "\"" + a24 + "\"", "24 characters: whole, no mark"},
      {a24 + "b", "\"" + a24 + ellipsis + "\"", "25 characters: cut after 24"},
      {position2000, "\"5224.12N00823.12E5224.12" + ellipsis + "\"", "2,022 characters"},
      {a23 + ae + "b", "\"" + a23 + ae + ellipsis + "\"", "a two-byte 24th character whole"},
      {a23 + euro + euro, "\"" + a23 + euro + ellipsis + "\"", "a three-byte 24th character"},
      {times(30, smile), "\"" + times(24, smile) + ellipsis + "\"", "four bytes each, 120 bytes"},
      {times(24, ae), "\"" + times(24, ae) + "\"", "48 bytes are 24 characters: whole"},
      {"A\tB", "\"A\\tB\"", "a tab"},
      {"\x7F", "\"\\x7F\"", "DEL"},
      {std::string("\x00\x01\x1B", 3), "\"\\x00\\x01\\x1B\"", "NUL and other C0 controls"},
      {"A\r\n", "\"A\\r\\n\"", "a line end from a DOS korva.ini"},
      {"\xC2\x85|\xE2\x80\x8B|\xE2\x80\xAE", "\"\\u0085|\\u200B|\\u202E\"",
       "a C1 control, a zero-width space, a right-to-left override"},
      {times(30, "\t"), "\"" + times(24, "\\t") + ellipsis + "\"", "an escape is one character"},
      {"A\xFF", "\"A" + replacement + "\"", "a byte that is never UTF-8"},
      {"\xC3", "\"" + replacement + "\"", "a two-byte character cut short"},
      {"\xC0\xAF", "\"" + times(2, replacement) + "\"", "an overlong form"},
      {"\xED\xA0\x80", "\"" + times(3, replacement) + "\"", "a surrogate"},
      {a23 + "\xFF\xFF", "\"" + a23 + replacement + ellipsis + "\"",
       "a broken byte is one character"},
      {"A\\B \xC3\xA4", "\"A\\B \xC3\xA4\"", "a backslash, a blank and a letter as they are"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.reason);
    // The rows fix the counting: an escape such as \t is one character, each broken byte shows as
    // one replacement character, and 24 two-byte characters, 48 bytes, are quoted whole.
    EXPECT_EQ(QuotedEntry(r.entry), r.quote);
  }
}

// Every refusal that quotes an entry quotes it so; a quote of the whole entry
// made the error box of a pasted 2,000-character position 18,227 pixels wide.
TEST(RefusalQuote, EveryRefusalOfALongOrHiddenEntryQuotesItShort) {
  const std::string ellipsis = "\xE2\x80\xA6";
  const std::string x2000(2000, 'X');
  const struct {
    std::string ConfigEntries::*field;
    std::string entry;
    // These rows check whole refusals through FaultOf, so each field's message must carry the
    // short quote rather than the 2,000 X's.
    std::string fault;
  } rows[] = {
      {&ConfigEntries::position, "5224.12N00823.12Q" + x2000,
       PositionFault("5224.12N00823.12QXXXXXXX" + ellipsis, "needs E or W after the longitude")},
      {&ConfigEntries::callSign, x2000,
       CallSignFault("\"" + std::string(24, 'X') + ellipsis +
                     "\" is longer than the 6 characters a call sign can have")},
      {&ConfigEntries::callSign, "DL1AB-" + x2000,
       CallSignFault("the SSID \"" + std::string(24, 'X') + ellipsis +
                     "\" is longer than 2 characters")},
      {&ConfigEntries::callSign, "DL\t1AB",
       CallSignFault("\"DL\\t1AB\" has a character other than a letter A-Z or a digit")},
      {&ConfigEntries::path, "APRS,WIDE2-2," + x2000,
       PathFault("\"APRS,WIDE2-2,XXXXXXXXXXX" + ellipsis +
                 "\" has more than the 2 calls the tracker sends, such as APRS,WIDE2-2")},
      {&ConfigEntries::txDelay, "5\t", "EConvertError: \"5\\t\" is an invalid integer"},
  };
  // Worked cuts: "5224.12N00823.12Q" has 17 characters, so its quote keeps 7 X's; "APRS,WIDE2-2,"
  // has 13, leaving 11.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.entry.substr(0, 30));
    ConfigEntries e = StoredLayoutEntries();
    e.*r.field = r.entry;
    // Only the field under test differs from the stored entries, so the fault can only come from
    // that field.
    EXPECT_EQ(FaultOf(e), r.fault);
  }
}

}  // namespace
