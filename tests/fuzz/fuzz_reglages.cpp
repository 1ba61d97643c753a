// The settings reader on any QORVEL.INI: the settings are read, a key is written
// back, and the text read again keeps it.
#include <cstdlib>

#include "app/ini.h"
#include "app/logique.h"
#include "commun.h"

using namespace qorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FichierIni ini;
    ini.DefinirTexte(fuzz::Texte(data, size));
    Reglages r = LireReglages(ini);
    (void)VerifierNomPartie(r.NomPartie);
    ini.EcrireChaine("QORVEL", "NoTour", "7");
    FichierIni relu;
    relu.DefinirTexte(ini.Texte());
    if (relu.LireEntier("QORVEL", "NoTour", -1) != 7) std::abort();
    return 0;
}
