// Evaluates one turn of a game from the command line, with the tests' pinned
// generator, so that two runs on the same files give the same bytes; used by the
// scripts that stop evaluations on the way:
//   evaluer_tour <folder> <GAME> <turn>    exit 0 when the turn is stored
//   evaluer_tour <folder> <GAME>           only takes the game's lock (which
//                                          finishes or undoes a stopped run)
#include <exception>
#include <iostream>
#include <string>

#include "data/acces.h"
#include "data/codepage.h"
#include "data/platform.h"
#include "engine/evaluation.h"
#include "fixtures/partie.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: evaluer_tour <folder> <GAME> [<turn>]\n";
        return 2;
    }
    try {
        qorvel::test::AleatoireScripte aleatoire;
        const std::string dossier = argv[1], partie = argv[2];
        if (argc == 3) {
            qorvel::TVerrouPartie verrou(qorvel::Joindre(dossier, partie));
            return verrou.Obtenu() ? 0 : 1;
        }
        const qorvel::TResultatEvaluation r = qorvel::EvaluerTour(partie, std::stoi(argv[3]), dossier);
        if (!r.Message.empty()) std::cerr << qorvel::AnsiVersUtf8(r.Message) << '\n';
        return r.Stocke() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "evaluer_tour: " << qorvel::AnsiVersUtf8(e.what()) << '\n';
        return 1;
    }
}
