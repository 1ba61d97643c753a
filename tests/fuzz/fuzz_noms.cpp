// The world-names file on any content: names read by number, the file cut back
// to a turn's marker and a name appended.
#include "commun.h"
#include "data/noms.h"

using namespace qorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string partie = fuzz::Dossier().Fichier("FUZZ");
    if (size < 2) return 0;
    const int tour = data[0] % 52;
    const int numero = data[1];
    fuzz::EcrireEntree("FUZZ.NOM", data + 2, size - 2);
    try {
        for (int n : {-1, 0, 1, 2, numero, 40000}) (void)LireNom(n, partie);
        CouperNoms(tour, partie);
        (void)LireNom(numero, partie);
        int n = AjouterNom("Nouveau", partie);
        if (LireNom(n, partie) != "Nouveau") __builtin_trap();
    } catch (const RunTimeError&) {
        // A file of more lines than a name number holds is refused with a message.
    }
    return 0;
}
