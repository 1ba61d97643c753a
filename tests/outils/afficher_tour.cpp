// Prints a stored turn field by field, so that two turns (or a turn and an
// expected print) can be compared with diff:
//   afficher_tour <folder/GAME> <turn>     (the game file is GAME.QOR)
#include <exception>
#include <iostream>
#include <string>

#include "data/codepage.h"
#include "data/platform.h"
#include "fixtures/partie.h"
#include "fixtures/vidage_tour.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: afficher_tour <folder/GAME> <turn>\n";
        return 2;
    }
    std::string partie = argv[1];
    if (partie.size() > 4 && (partie.substr(partie.size() - 4) == ".QOR" || partie.substr(partie.size() - 4) == ".qor"))
        partie.resize(partie.size() - 4);
    try {
        qorvel::test::DialoguesEnregistres dialogues;
        const int tour = std::stoi(argv[2]);
        const std::string texte = qorvel::test::VidageTourStocke(partie, tour);
        std::cout << texte;
    } catch (const std::exception& e) {
        std::cerr << "afficher_tour: " << qorvel::AnsiVersUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}
