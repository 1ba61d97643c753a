// Compiled by clang alone (no object, no link): every field type of the records is
// copied, constructed and assigned, so that a warning of clang about their copy
// operations (or anything else in the records' headers) fails the test.
#include "data/records.h"
#include "reports/plan.h"

using namespace qorvel;

template <class T>
T Copier(const T& x) {
    T y = x; // copy construction
    T z{};
    z = y; // copy assignment
    return z;
}

int main() {
    Int16 a{};
    a = 3;
    Int32 b{};
    b = 70000;
    Byte c{};
    c = 200;
    TEnsembleJoueurs d{};
    d = 5u;
    ShortStr<8> e{};
    e = "NOM";
    Word16 f{};
    f = 65535;
    TMonde m{};
    TFlotte fl{};
    return int(Copier(a)) + int(Copier(b)) + int(Copier(c)) + static_cast<int>(uint32_t(Copier(d))) +
           static_cast<int>(Copier(e).str().size()) + int(Copier(f)) + int(Copier(m).Pop) + int(Copier(fl).VC);
}
