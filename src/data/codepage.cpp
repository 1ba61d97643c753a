/*
 * Converts text between the CP850 (OEM), CP1252 (ANSI) and UTF-8 encodings through tables built
 * from iconv on first use. Each code page gets a byte-to-code-point table and a reverse map, and
 * the two cross tables between OEM and ANSI are composed from these. The OEM/ANSI conversions are
 * plain table lookups that stop at a 0 byte. The UTF-8 conversions decode or encode code points by
 * hand and use the ANSI tables for the other side.
 */
#include "codepage.h"

#include <iconv.h>

#include <array>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace qorvel {

namespace {

// Unicode code point of every byte of one code page, read from iconv once.
std::array<char32_t, 256> TableVersUnicode(const char* codePage) {
    // Every byte starts as its own code point, so if iconv cannot open the code page the table is
    // the identity.
    std::array<char32_t, 256> t{};
    iconv_t cd = iconv_open("UTF-32LE", codePage);
    for (int b = 0; b < 256; ++b) {
        t[b] = static_cast<char32_t>(b); // bytes iconv leaves undefined keep their own value
        if (cd == reinterpret_cast<iconv_t>(-1)) continue;
        char in = static_cast<char>(b);
        unsigned char out[8] = {};
        char* pin = &in;
        char* pout = reinterpret_cast<char*>(out);
        size_t nin = 1, nout = sizeof out;
        // Resets the conversion state so that nothing from the previous byte carries into this
        // one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Only a conversion that gives exactly one 4-byte UTF-32LE unit is taken; the bytes are
        // then joined little-endian, low byte first.
        if (iconv(cd, &pin, &nin, &pout, &nout) != static_cast<size_t>(-1) && nout == sizeof out - 4)
            t[b] = static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    return t;
}

// The code-point tables and reverse maps of both code pages, plus the direct byte tables OEM to
// ANSI and ANSI to OEM.
struct Tables {
    std::array<char32_t, 256> oem, ansi;
    std::unordered_map<char32_t, unsigned char> versOem, versAnsi;
    std::array<unsigned char, 256> oemVersAnsi{}, ansiVersOem{};
    Tables() {
        oem = TableVersUnicode("CP850");
        ansi = TableVersUnicode("CP1252");
        // Filled from 255 down to 0 so that, where two bytes share one code point, the lower byte
        // is the one kept.
        for (int b = 255; b >= 0; --b) {
            versOem[oem[b]] = static_cast<unsigned char>(b);
            versAnsi[ansi[b]] = static_cast<unsigned char>(b);
        }
        for (int b = 0; b < 256; ++b) {
            auto a = versAnsi.find(oem[b]);
            // An OEM byte whose character has no ANSI byte becomes '?', and the same holds the
            // other way below.
            oemVersAnsi[b] = a != versAnsi.end() ? a->second : '?';
            auto o = versOem.find(ansi[b]);
            ansiVersOem[b] = o != versOem.end() ? o->second : '?';
        }
    }
};

// Built once on first call, since a function-local static is initialised only once, even when
// first reached from several threads.
const Tables& T() {
    static const Tables t;
    return t;
}

std::string Convertir(std::string_view s, const std::array<unsigned char, 256>& table) {
    std::string r;
    r.reserve(s.size());
    for (char c : s) {
        // Everything after the first 0 byte is dropped, so the result can be shorter than s.
        if (c == '\0') break;
        r.push_back(static_cast<char>(table[static_cast<unsigned char>(c)]));
    }
    return r;
}

// Standard UTF-8 encoding in 1 to 4 bytes. For example 0xE9 gives 0xC3 0xA9: 0xC0|(0xE9>>6) and
// 0x80|(0xE9&0x3F).
void AjouterUtf8(std::string& r, char32_t cp) {
    if (cp < 0x80) {
        r.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        r.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        r.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        r.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        r.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        r.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        r.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        r.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        r.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        r.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

std::string OemVersAnsi(std::string_view s) { return Convertir(s, T().oemVersAnsi); }
std::string AnsiVersOem(std::string_view s) { return Convertir(s, T().ansiVersOem); }

std::string AnsiVersUtf8(std::string_view s) {
    std::string r;
    r.reserve(s.size() * 2);
    // Unlike Convertir this does not stop at a 0 byte, and every byte has a code point, so nothing
    // becomes '?'.
    for (char c : s) AjouterUtf8(r, T().ansi[static_cast<unsigned char>(c)]);
    return r;
}

std::string Utf8VersAnsi(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    const auto& versAnsi = T().versAnsi;
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = c;
        // The sequence length is read from the lead byte alone. Continuation bytes are not
        // checked, and a lead byte of 0xF8 or more counts as 4.
        size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // A sequence cut off by the end of the text is taken as one stray byte and gives '?'.
        if (n > s.size() - i) n = 1;
        if (n == 1) {
            if (c >= 0x80) cp = U'?'; // a stray byte that is not UTF-8
        } else {
            // Keeps the payload bits of the lead byte, 0x1F for 2 bytes down to 0x07 for 4. For
            // example C3 A9 gives 0x03, then (0x03<<6)|0x29 = 0xE9.
            cp = c & (0x7F >> n);
            for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        i += n;
        // Code points below 0x80, 0 included, pass through as they are, without the map.
        if (cp < 0x80) {
            r.push_back(static_cast<char>(cp));
            continue;
        }
        auto it = versAnsi.find(cp);
        r.push_back(it != versAnsi.end() ? static_cast<char>(it->second) : '?');
    }
    return r;
}

std::string MajusculesAnsi(std::string_view s) {
    std::string r(s);
    for (char& ch : r) {
        auto c = static_cast<unsigned char>(ch);
        // Lower-case CP1252 letters sit 32 above their capitals (0xE9 gives 0xC9), except 0xF7,
        // which is no letter. The three pairs at 0x9A, 0x9C and 0x9E sit 16 apart, and 0xFF has
        // its capital at 0x9F.
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) c = static_cast<unsigned char>(c - 32);
        else if (c == 0x9A || c == 0x9C || c == 0x9E) c = static_cast<unsigned char>(c - 16);
        else if (c == 0xFF) c = 0x9F;
        ch = static_cast<char>(c);
    }
    return r;
}

} // namespace qorvel
