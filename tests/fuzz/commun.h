// What the fuzz targets share: a quiet message interface, one temporary folder
// for the process, writing the input as a file of it, and the example game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "data/platform.h"
#include "fixtures/demo.h"
#include "fixtures/partie.h"

namespace qorvel::fuzz {

// Message boxes of the core go nowhere (the store reports refusals through them).
class DialoguesMuets : public IDialogues {
public:
    void Message(const std::string&) override {}
    Reponse Question(const std::string&, Boutons) override { return Reponse::Non; }
};

inline test::DossierTemp& Dossier() {
    static DialoguesMuets muets;
    static bool installe = (DefinirDialogues(&muets), true);
    (void)installe;
    static test::DossierTemp d;
    return d;
}

inline std::string Texte(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Writes the input as a file of the folder. The harness's own input is written
// plainly: the program's atomic write syncs to the disk, far too slow per input.
inline std::string EcrireEntree(const std::string& nom, const uint8_t* data, size_t size) {
    std::string f = Dossier().Fichier(nom);
    std::ofstream(f, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
    return f;
}

inline void EcrireTexte(const std::string& nom, const std::string& octets) {
    EcrireEntree(nom, reinterpret_cast<const uint8_t*>(octets.data()), octets.size());
}

// The example game's files (DEMO.QOR, DEMO.NOM, DEMO01.DOC), generated once.
struct Exemple {
    std::string qor, noms, ordres;
};
inline const Exemple& FichiersExemple() {
    static const Exemple e = [] {
        test::DossierTemp d;
        test::GenererDemo(d.Chemin());
        return Exemple{LireFichier(d.Fichier("DEMO.QOR")), LireFichier(d.Fichier("DEMO.NOM")),
                       LireFichier(d.Fichier("DEMO01.DOC"))};
    }();
    return e;
}

} // namespace qorvel::fuzz
