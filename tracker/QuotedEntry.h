// How a refusal shows the entry it refuses. An entry can hold anything a
// paste or korva.ini brings: thousands of characters, tabs, control bytes,
// broken UTF-8. Quoted whole, such an entry made an error box wider than the
// screen, its start and its buttons out of reach.
#pragma once

#include <cstddef>
#include <string>

// Characters of the entry a quote shows at most; more are cut and marked
// with "…". Short enough that any refusal's box fits a 1024-pixel screen.
constexpr std::size_t QuotedEntryCharacters = 24;

// The entry between double quotation marks: its first QuotedEntryCharacters
// characters, then "…" when it has more (a character is never cut in two).
// What shows nothing on the screen is written so it can be seen: a tab as
// \t, a line feed as \n, a carriage return as \r, any other C0 control and
// DEL as \xHH, a C1 control or an invisible formatting character (zero-width
// marks, direction overrides that would reorder the message) as \uHHHH. A
// byte that is not part of valid UTF-8 counts as one character and shows as
// U+FFFD, as the error dialog shows such bytes elsewhere.
std::string QuotedEntry(const std::string& entry);
