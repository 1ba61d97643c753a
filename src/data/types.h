// Storage types of the game records.
//
// Every stored record keeps the byte layout of the game file exactly. To get that
// layout without alignment padding, and still be able to take references to any
// field, every field type below has an alignment of one byte: integers are held as
// little-endian byte arrays and converted on access. Assigning a value that does not
// fit a field is a run-time error; rules that must saturate say so with Sature().
// The field types declare no copy operation of their own: the implicit ones copy
// the bytes, and declaring only one of them is deprecated.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qorvel {

// The one exception type of the system: an index outside its declared bounds, an
// integer overflow, a failed file operation. It ends the command being handled; the
// caller shows what() (ANSI code page text) and the program goes on.
class RunTimeError : public std::runtime_error {
public:
    explicit RunTimeError(const std::string& ansiText) : std::runtime_error(ansiText) {}
};

[[noreturn]] void ErreurDebordement(long long value, long long lo, long long hi);
[[noreturn]] void ErreurIntervalle(long long index, long long lo, long long hi);

// The whole part of a real (the caller rounds first): a result that is not a
// number or that no 64-bit integer holds is a run-time error, never undefined.
long long EntierDeReel(long double x);

inline long long Borner(long long v, long long lo, long long hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Signed 16-bit integer, little-endian, alignment 1.
struct Int16 {
    uint8_t b[2];
    constexpr operator int() const { return static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8))); }
    Int16& operator=(long long v) {
        if (v < -32768 || v > 32767) ErreurDebordement(v, -32768, 32767);
        Brut(static_cast<int16_t>(v));
        return *this;
    }
    Int16& operator+=(long long v) { return *this = static_cast<long long>(int(*this)) + v; }
    Int16& operator-=(long long v) { return *this = static_cast<long long>(int(*this)) - v; }
    Int16& operator++() { return *this += 1; }
    Int16& operator--() { return *this -= 1; }
    // Stores v clamped to the field's bounds (16-bit game values that saturate).
    void Sature(long long v) { *this = Borner(v, -32768, 32767); }
    void Brut(int16_t v) {
        auto u = static_cast<uint16_t>(v);
        b[0] = static_cast<uint8_t>(u & 0xFF);
        b[1] = static_cast<uint8_t>(u >> 8);
    }
};

// Signed 32-bit integer, little-endian, alignment 1.
struct Int32 {
    uint8_t b[4];
    constexpr operator int32_t() const {
        return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                    (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
    }
    Int32& operator=(long long v) {
        if (v < INT32_MIN || v > INT32_MAX) ErreurDebordement(v, INT32_MIN, INT32_MAX);
        auto u = static_cast<uint32_t>(static_cast<int32_t>(v));
        for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(u >> (8 * i));
        return *this;
    }
    Int32& operator+=(long long v) { return *this = static_cast<long long>(int32_t(*this)) + v; }
    Int32& operator-=(long long v) { return *this = static_cast<long long>(int32_t(*this)) - v; }
};

// A set of players: bit p-1 stands for player p. Little-endian, alignment 1.
struct TEnsembleJoueurs {
    uint8_t b[4];
    constexpr operator uint32_t() const {
        return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
               (static_cast<uint32_t>(b[3]) << 24);
    }
    TEnsembleJoueurs& operator=(uint32_t v) {
        for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
        return *this;
    }
    TEnsembleJoueurs& operator|=(uint32_t v) { return *this = uint32_t(*this) | v; }
    TEnsembleJoueurs& operator&=(uint32_t v) { return *this = uint32_t(*this) & v; }
};

// Unsigned byte field; assigning outside 0..255 is a run-time error.
struct Byte {
    uint8_t v;
    constexpr operator int() const { return v; }
    Byte& operator=(long long x) {
        if (x < 0 || x > 255) ErreurDebordement(x, 0, 255);
        v = static_cast<uint8_t>(x);
        return *this;
    }
    Byte& operator+=(long long x) { return *this = static_cast<long long>(v) + x; }
    Byte& operator-=(long long x) { return *this = static_cast<long long>(v) - x; }
    void Sature(long long x) { *this = Borner(x, 0, 255); }
};

// Length-prefixed string of at most N characters (N+1 bytes). The unused tail is
// carried along unchanged, so a record read and written back keeps its bytes.
template <int N>
struct ShortStr {
    uint8_t Len;
    char Ch[N];
    // The text held (ANSI bytes); a length byte above N reads as N characters.
    std::string str() const { return std::string(Ch, Len > N ? N : Len); }
    // Stores s cut to N characters; the bytes after the new length stay as they were.
    void assign(std::string_view s) {
        size_t n = s.size() > static_cast<size_t>(N) ? static_cast<size_t>(N) : s.size();
        if (n) std::memcpy(Ch, s.data(), n);
        Len = static_cast<uint8_t>(n);
    }
    ShortStr& operator=(std::string_view s) { assign(s); return *this; }
    bool operator==(std::string_view s) const { return str() == s; }
};

// Array with declared bounds Lo..Hi; every index is checked.
template <class T, long long Lo, long long Hi>
struct Arr {
    static_assert(Hi >= Lo);
    static constexpr long long Bas = Lo, Haut = Hi, Taille = Hi - Lo + 1;
    T v[Hi - Lo + 1];
    T& operator[](long long i) {
        if (i < Lo || i > Hi) ErreurIntervalle(i, Lo, Hi);
        return v[i - Lo];
    }
    const T& operator[](long long i) const {
        if (i < Lo || i > Hi) ErreurIntervalle(i, Lo, Hi);
        return v[i - Lo];
    }
    T* begin() { return v; }
    T* end() { return v + Taille; }
    const T* begin() const { return v; }
    const T* end() const { return v + Taille; }
};

// Pointer to an array of the shared state, indexed as the array itself. Using it
// while nobody has aimed it at a block is a run-time error, not a crash.
template <class A>
struct PtrArr {
    A* p = nullptr;
    auto& operator[](long long i) const {
        if (!p) throw RunTimeError("Pointeur nil");
        return (*p)[i];
    }
    A& operator*() const {
        if (!p) throw RunTimeError("Pointeur nil");
        return *p;
    }
    PtrArr& operator=(A* q) { p = q; return *this; }
    explicit operator bool() const { return p != nullptr; }
};

} // namespace qorvel
