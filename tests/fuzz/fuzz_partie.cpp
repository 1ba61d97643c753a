// The game-file loader on any file: every turn's blocks and orders section are
// read or refused as a damaged file; never a crash, a hang or a read out of bounds.
#include <memory>

#include "commun.h"
#include "data/store.h"

using namespace qorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string partie = fuzz::Dossier().Fichier("FUZZ");
    fuzz::EcrireEntree("FUZZ.QOR", data, size);
    static auto tour = std::make_unique<TTour>();
    static auto stats = std::make_unique<TStats>();
    static auto tourEv = std::make_unique<TTourEv>();
    static auto grille = std::make_unique<TGrilleUnivers>();
    try {
        TEntetePartie e{};
        if (!LireTour(nullptr, nullptr, nullptr, nullptr, &e, partie, 0)) return 0;
        for (int t = 0; t <= 50; ++t) {
            try {
                LireTour(tour.get(), stats.get(), tourEv.get(), grille.get(), nullptr, partie, t);
                LireOrdresTour(partie, t);
            } catch (const RunTimeError&) {
            }
        }
    } catch (const RunTimeError&) {
        // A damaged file is said so; that is the expected way out.
    }
    return 0;
}
