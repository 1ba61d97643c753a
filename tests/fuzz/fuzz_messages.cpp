// A player's report written with any master's message and any received-messages
// file: the first input byte splits the rest between the two files.
#include "commun.h"
#include "reports/imprime.h"

using namespace qorvel;

namespace {

test::PartieTest& Partie() {
    static test::PartieTest* p = [] {
        auto* q = new test::PartieTest("FUZZ", 5, 5, fuzz::Dossier().Chemin());
        int m1 = q->AjouterMonde(1, 1, 1, 50, 5);
        int m2 = q->AjouterMonde(3, 3, 2, 40, 2);
        q->Relier(m1, m2);
        q->AjouterJoueur("Anne", "Anne", Empereur, m1);
        q->AjouterJoueur("Bruno", "Bruno", Marchand, m2);
        q->AjouterFlotte(1, m1, 3, 1);
        q->Ecrire();
        return q;
    }();
    return *p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::PartieTest& p = Partie();
    if (size < 1) return 0;
    size_t coupure = size > 1 ? data[0] % size : 1;
    if (coupure < 1) coupure = 1;
    fuzz::EcrireEntree("FUZZ00.M01", data + 1, coupure - 1);
    fuzz::EcrireEntree("FUZZ00.A01", data + coupure, size - coupure);
    ImprimerTour(p.Nom(), 0, 1, p.Dossier(), fuzz::Dossier().Fichier("FUZR0100.TXT"), ImprCreer);
    return 0;
}
