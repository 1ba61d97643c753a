// Code pages and the six-byte real.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "data/codepage.h"
#include "data/real48.h"

using namespace qorvel;

TEST(CodePage, AccentedNameRoundTripsThroughOem) {
    std::string ansi = A("Hélène Müller ç");
    std::string oem = AnsiVersOem(ansi);
    EXPECT_EQ(oem, std::string("H\x82l\x8ane M\x81ller \x87"));
    EXPECT_EQ(OemVersAnsi(oem), ansi);
    EXPECT_EQ(AnsiVersUtf8(ansi), "Hélène Müller ç");
}

// Conversion ends at the first NUL byte, so the five-byte input with an embedded NUL gives only
// "ab".
TEST(CodePage, ConversionStopsAtNulAndNeverFails) {
    EXPECT_EQ(OemVersAnsi(std::string("ab\0cd", 5)), "ab");
    // The euro sign has no counterpart in CP850.
    EXPECT_EQ(AnsiVersOem(A("5 €")), "5 ?");
    // A cut-off UTF-8 sequence gives one '?' per leftover byte, here two; a whole character with
    // no ANSI form, such as the three-byte "日", gives a single '?'.
    EXPECT_EQ(Utf8VersAnsi("\xE2\x82"), "??"); // truncated UTF-8
    EXPECT_EQ(Utf8VersAnsi("日"), "?");
}

TEST(CodePage, NameConversionKeepsTheTail) {
    ShortStr<30> s{};
    // Filling every byte with 'x' before assign shows that the conversion rewrites only the first
    // Len bytes and leaves byte 3 as it was.
    std::memset(s.Ch, 'x', sizeof s.Ch);
    s.assign(A("Zoé"));
    NomAnsiVersOem(s);
    EXPECT_EQ(s.Len, 3);
    EXPECT_EQ(static_cast<unsigned char>(s.Ch[2]), 0x82);
    EXPECT_EQ(s.Ch[3], 'x');
}

TEST(CodePage, UpperCaseKeepsAccents) { EXPECT_EQ(MajusculesAnsi(A("vi éa")), A("VI ÉA")); }

TEST(Real48, StoredConstantsReadBackExactly) {
    Real48 tir{{0x7F, 0x9A, 0x99, 0x99, 0x99, 0x19}};
    Real48 def{{0x80, 0x33, 0x33, 0x33, 0x33, 0x33}};
    EXPECT_EQ(VersReel(tir), 0.3L + 1.0L / 5497558138880.0L);
    EXPECT_EQ(VersReel(def), 0.7L - 1.0L / 5497558138880.0L);
    Real48 r = VersReal48(0.3L);
    EXPECT_EQ(0, std::memcmp(r.b, tir.b, 6));
    r = VersReal48(0.7L);
    EXPECT_EQ(0, std::memcmp(r.b, def.b, 6));
}

TEST(Real48, RoundsToFortyBitsHalfAwayFromZero) {
    long double ulp = std::ldexp(1.0L, -39); // one unit of the last place at 1.x
    EXPECT_EQ(Reel48(1.0L + ulp / 2), 1.0L + ulp);
    EXPECT_EQ(Reel48(-(1.0L + ulp / 2)), -(1.0L + ulp));
    // A quarter of a last-place unit rounds down to 1, while half a unit rounds away from zero for
    // both signs, as the two lines above show.
    EXPECT_EQ(Reel48(1.0L + ulp / 4), 1.0L);
    EXPECT_EQ(Reel48(0.0L), 0.0L);
    EXPECT_EQ(Reel48(-2.5L), -2.5L);
    EXPECT_EQ(VersReal48(1.0L).b[0], 129);
    // A value beyond the format's range, a NaN or an infinity raises RunTimeError instead of
    // giving bytes.
    EXPECT_THROW(VersReal48(std::ldexp(1.0L, 200)), RunTimeError);
    EXPECT_THROW(VersReal48(std::nanl("")), RunTimeError);
    EXPECT_THROW(VersReal48(-HUGE_VALL), RunTimeError);
}
