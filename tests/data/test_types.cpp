// Field types: overflow and bounds are run-time errors, saturation only when asked.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "data/records.h"

using namespace qorvel;

TEST(FieldTypes, OverflowIsARunTimeErrorAndLeavesTheValue) {
    Int16 v{};
    v = 32767;
    // Adding 1 at 32767 throws, and the field keeps 32767.
    EXPECT_THROW(v += 1, RunTimeError);
    EXPECT_EQ(v, 32767);
    v = -32768;
    EXPECT_THROW(v -= 1, RunTimeError);
    Byte b{};
    // A Byte takes 0..255 only; assigning out of range throws instead of wrapping.
    EXPECT_THROW(b = 256, RunTimeError);
    EXPECT_THROW(b = -1, RunTimeError);
    Int32 w{};
    // 2^31 is one above the largest Int32.
    EXPECT_THROW(w = 1LL << 31, RunTimeError);
}

// A real made whole: what no 64-bit integer holds (or no number at all) is a
// run-time error, never an undefined conversion.
TEST(FieldTypes, RealsMadeWholeWithinTheIntegerRange) {
    // Truncates toward zero: 2.75 gives 2, -2.75 gives -2.
    EXPECT_EQ(EntierDeReel(2.75L), 2);
    EXPECT_EQ(EntierDeReel(-2.75L), -2);
    // -2^63 is exactly INT64_MIN and is accepted. 2^63 = 9223372036854775808 is one past INT64_MAX
    // and is refused below.
    EXPECT_EQ(EntierDeReel(-9223372036854775808.0L), INT64_MIN);
    const long double refuses[] = {9223372036854775808.0L, -9223372036854777856.0L, 1e30L,
                                   std::numeric_limits<long double>::infinity(),
                                   -std::numeric_limits<long double>::infinity(),
                                   std::numeric_limits<long double>::quiet_NaN()};
    for (long double x : refuses) EXPECT_THROW(EntierDeReel(x), RunTimeError) << static_cast<double>(x);
}

TEST(FieldTypes, SaturationClampsAtTheFieldBounds) {
    Int16 v{};
    // Sature clamps to the field's range instead of throwing.
    v.Sature(70000);
    EXPECT_EQ(v, 32767);
    v.Sature(-70000);
    EXPECT_EQ(v, -32768);
    Byte b{};
    b.Sature(300);
    EXPECT_EQ(b, 255);
}

TEST(FieldTypes, LittleEndianStorage) {
    Int16 v{};
    // -2 is 0xFFFE, low byte first.
    v = -2;
    EXPECT_EQ(v.b[0], 0xFE);
    EXPECT_EQ(v.b[1], 0xFF);
    TEnsembleJoueurs e{};
    // Bit 0 of the set lies in b[0], bit 31 in b[3].
    e = 0x80000001u;
    EXPECT_EQ(e.b[0], 1);
    EXPECT_EQ(e.b[3], 0x80);
}

TEST(FieldTypes, IndicesOutsideTheirBoundsAreRunTimeErrors) {
    auto t = std::make_unique<TTour>();
    // World indices run up to 1024; 0 and 1025 throw.
    EXPECT_NO_THROW(t->Mondes[1024].Pop = 5);
    EXPECT_THROW(t->Mondes[0], RunTimeError);
    EXPECT_THROW(t->Mondes[1025], RunTimeError);
    EXPECT_THROW(t->Joueurs[33], RunTimeError);
    // A default PtrArr points to nothing, so indexing it throws.
    PtrArr<TMondes> p;
    EXPECT_THROW(p[1], RunTimeError);
}

TEST(FieldTypes, ShortStringKeepsItsTail) {
    ShortStr<8> s{};
    // Assignment truncates to the capacity of 8.
    s = "ABCDEFGHIJ";
    EXPECT_EQ(s.str(), "ABCDEFGH");
    // A shorter assignment changes only the length and its own bytes, so Ch[2] still holds C.
    s = "XY";
    EXPECT_EQ(s.str(), "XY");
    EXPECT_EQ(s.Ch[2], 'C');
    // A length byte above the capacity is read as the capacity, not past the field.
    s.Len = 200; // a damaged length byte reads as the whole field
    EXPECT_EQ(s.str().size(), 8u);
}
