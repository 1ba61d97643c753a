// The line layer of the report writer: placing at columns, cutting at the last
// blank with a hanging indent, and the hard cut of a line without a cut place.
#include <gtest/gtest.h>

#include "data/platform.h"
#include "fixtures/partie.h"
#include "reports/imprime.h"

namespace qorvel {
namespace {

// Runs the calls on an empty pending line and returns what reached the file.
template <class F>
std::string Ecrit(F appels) {
    test::DossierTemp d;
    std::string f = d.Fichier("LIGNES.TXT");
    LigneCourante.clear();
    Colonne = 1;
    FichierRapport.Ouvrir(f, false);
    appels();
    FichierRapport.Fermer();
    return LireFichier(f);
}

std::string X(int n, char c = 'x') { return std::string(n, c); }

TEST(LignesRapport, PlacerAuxColonnes) {
    struct Cas {
        const char* nom;
        std::function<void()> appels;
        std::string attendu;
    };
    const Cas cas[] = {
        {"trois lettres en colonne 5", [] { Placer("abc", 5); EXPECT_EQ(Colonne, 8); FinLigne(); },
         "    abc\r\n"},
        {"une colonne deja passee n'ajoute rien", [] { Placer("abc", 5); Placer("de", 5); FinLigne(); },
         "    abcde\r\n"},
        {"texte vide en colonne 5", [] { Placer("", 5); FinLigne(); }, "    \r\n"},
        {"ligne vide", [] { FinLigne(); }, "\r\n"},
        {"79 caracteres tiennent", [] { Placer(X(79), 1); FinLigne(); }, X(79) + "\r\n"},
        {"nombre negatif", [] { PlacerNombre(-12, 3); FinLigne(); }, "  -12\r\n"},
        {"coupe au dernier blanc, retrait suspendu",
         [] { Placer(X(40) + " " + X(30) + " " + X(20), 5); FinLigne(); },
         "    " + X(40) + " " + X(30) + "\r\n    " + X(20) + "\r\n"},
        {"blanc en position 81", [] { Placer(X(80) + " yy", 1); FinLigne(); }, X(80) + "\r\nyy\r\n"},
        {"le blanc entre libelle et valeur sert a couper",
         [] { Placer("Populations : ", 2); Placer(X(70), 5); FinLigne(); },
         " Populations :\r\n    " + X(70) + "\r\n"},
        // A word longer than the line after a hanging indent: the indent is no
        // cut place; the line is cut hard at column 80.
        {"mot sans blanc en colonne 5", [] { Placer(X(100), 5); FinLigne(); },
         "    " + X(76) + "\r\n    " + X(24) + "\r\n"},
        {"mot sans blanc en colonne 1", [] { Placer(X(80), 1); FinLigne(); }, X(80) + "\r\n\r\n"},
        {"nom entre guillemets sans blanc",
         [] { Placer("\"" + X(200, 'n') + "\"", 1); FinLigne(); },
         "\"" + X(79, 'n') + "\r\n" + X(80, 'n') + "\r\n" + X(41, 'n') + "\"\r\n"},
        {"colonne au-dela de la ligne", [] { Placer("abc", 90); FinLigne(); }, X(79, ' ') + "a\r\n" +
                                                                                    X(79, ' ') + "b\r\n" +
                                                                                    X(79, ' ') + "c\r\n" + X(79, ' ') + "\r\n"},
        {"EcrireBrut coupe a 85", [] { EcrireBrut(X(90)); EcrireLigne("ab"); }, X(85) + "ab\r\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Ecrit(c.appels), c.attendu);
    }
}

TEST(LignesRapport, NomJoueurCite) {
    auto tour = test::Bloc<TTour>();
    tour->Joueurs[3].Pseudo = "Zorg";
    TourImpr = tour.get();
    EXPECT_EQ(NomJoueurCite(3), "\"Zorg\"");
    EXPECT_EQ(NomJoueurCite(0), "\"\"");
    EXPECT_EQ(NomJoueurCite(40), "\"\"");
    TourImpr = nullptr;
}

TEST(LignesRapport, NomsDesFichiers) {
    EXPECT_EQ(NomFichierRapport("/jeu", "ARCTUR", 3, 7), Joindre("/jeu", "ARCR0307.TXT"));
    EXPECT_EQ(NomFichierRapport("/jeu", "AB", 12, 10), Joindre("/jeu", "ABR1210.TXT"));
}

} // namespace
} // namespace qorvel
