// Code pages. Text in memory is held as ANSI (Windows-1252) bytes, exactly as the
// records hold it; player names are stored in the game file in the OEM code page
// (CP850); the GUI speaks UTF-8 / QString. No conversion ever fails: a character
// without counterpart becomes '?'.
#pragma once

#include <string>
#include <string_view>

#include "types.h"

namespace qorvel {

// Conversions of a whole text. The OEM/ANSI pair stops at a character 0.
std::string OemVersAnsi(std::string_view s);
std::string AnsiVersOem(std::string_view s);
std::string Utf8VersAnsi(std::string_view s);
std::string AnsiVersUtf8(std::string_view s);

// The system's texts are written in the source as UTF-8 literals and pass through
// A() into the ANSI code page.
inline std::string A(std::string_view utf8) { return Utf8VersAnsi(utf8); }

// In-place conversion of a stored name: only the characters within the length byte
// are converted (up to a character 0, which ends the name); the tail is kept.
template <int N>
void NomOemVersAnsi(ShortStr<N>& s) {
    std::string r = OemVersAnsi(s.str());
    s.assign(r);
}
template <int N>
void NomAnsiVersOem(ShortStr<N>& s) {
    std::string r = AnsiVersOem(s.str());
    s.assign(r);
}

// Upper case of an ANSI text (letters a-z and the accented letters of CP1252).
std::string MajusculesAnsi(std::string_view s);

} // namespace qorvel
