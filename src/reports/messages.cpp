// The messages and orders sections of a player's turn report.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "../data/codepage.h"
#include "../data/dossiers.h"
#include "../data/etat.h"
#include "../data/noms.h"
#include "../data/ordres.h"
#include "../data/platform.h"
#include "../data/store.h"
#include "imprime.h"

namespace qorvel {

namespace {

std::string DeuxChiffres(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%.2d", n);
    return b;
}

bool Existe(const std::string& chemin) {
    struct stat st;
    return ::stat(chemin.c_str(), &st) == 0; // a link to nothing is nothing
}

// The lines of an optional text file (a line ends at CR LF, LF or CR); false when
// there is none. The file is found as TrouverFichier finds it: the name as
// written (existe: something bears it), otherwise the first of the names that
// match it (trouves). Anything but a regular file of that name, or a read error,
// is a run-time error.
bool LireLignes(const std::string& chemin, bool existe, const std::vector<std::string>& trouves,
                std::vector<std::string>& lignes) {
    std::string trouve = chemin;
    if (!existe) {
        if (trouves.empty() || !Existe(trouves.front())) return false;
        trouve = trouves.front();
    }
    lignes = LignesTexte(LireFichier(trouve));
    return true;
}

std::string Couper(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// A word read as a number; 0 when it is not one.
long long ValeurMot(std::string_view mot) {
    size_t i = 0;
    bool negatif = false;
    if (i < mot.size() && (mot[i] == '+' || mot[i] == '-')) negatif = mot[i++] == '-';
    if (i == mot.size()) return 0;
    long long v = 0;
    for (; i < mot.size(); ++i) {
        if (mot[i] < '0' || mot[i] > '9') return 0;
        v = v * 10 + (mot[i] - '0');
        if (v > 1000000000LL) return 0;
    }
    return negatif ? -v : v;
}

// Word j of an order (1..NbMotsOrdre), as str() gives it; empty outside.
std::string_view Mot(const TOrdre& o, int j) {
    if (j < 1 || j > NbMotsOrdre) return {};
    const auto& m = o.Mots[j];
    return std::string_view(m.Ch, std::min<size_t>(m.Len, sizeof m.Ch));
}

// Places the words of an order; a failed order (echec) keeps the numbers after
// "=" and, for code 1, after ":".
void PlacerMots(const TOrdre& o, bool echec) {
    const std::string_view erreur = "!! ERREUR !!";
    for (int j = 1; j <= NbMotsOrdre; ++j) {
        const std::string_view mot = Mot(o, j);
        if (mot.empty()) continue;
        const std::string_view precedent = Mot(o, j - 1);
        if (precedent == ":" && !(echec && o.Erreur == 1)) {
            long long v = ValeurMot(mot);
            if (v < 1 || v > MaxJoueurs) {
                Placer(erreur, 1);
                return;
            }
            Placer(TourImpr->Joueurs[v].Pseudo.str(), 1);
        } else if (precedent == "=" && !echec) {
            // Name numbers are lines of the names file, which also counts the
            // turn markers: any line from 1 is a name (empty beyond the end).
            long long v = ValeurMot(mot);
            if (v < 1) {
                Placer(erreur, 1);
                return;
            }
            Placer("\"" + LireNom(static_cast<int>(v), Joindre(RepertoireImpr, PartieImpr)) + "\"", 1);
        } else {
            Placer(mot, 1);
        }
        const std::string_view suivant = Mot(o, j + 1);
        bool souligne = mot == "F" || (mot == "M" && !suivant.empty()) || (mot == "T" && j == 1);
        Placer(souligne ? "_" : " ", 1);
    }
}

// The message file of kind ('M' the game master's, 'A' the players') of player p
// for the printed turn.
std::string NomMessage(char genre, int p) {
    return Joindre(RepertoireImpr, PartieImpr + TourTexteImpr) + "." + genre + DeuxChiffres(p);
}

// During a run whose one scan of the folder (made for the files of every player
// of the run when the first report needs it) could list the folder: what it found
// for the two message files of the printed player. False otherwise.
bool MessagesDuRun(std::vector<std::vector<std::string>>& trouves) {
    TLecturesRun& run = LecturesRun;
    const auto joueur = std::find(run.Joueurs.begin(), run.Joueurs.end(), JoueurImpr);
    if (!run.EnCours || joueur == run.Joueurs.end()) return false;
    if (!run.MessagesCherches) {
        std::vector<std::string> chemins;
        for (int p : run.Joueurs) {
            chemins.push_back(NomMessage('M', p));
            chemins.push_back(NomMessage('A', p));
        }
        run.Messages = TrouverFichiersDUnDossier(chemins, &run.DossierLu);
        run.MessagesCherches = true;
    }
    if (!run.DossierLu) return false;
    const size_t i = 2 * static_cast<size_t>(joueur - run.Joueurs.begin());
    trouves = {run.Messages[i], run.Messages[i + 1]};
    return true;
}

// The orders of player j in turn tour, in their order: during a run from the
// turn's orders read once for every report, else read for this one (into propres).
std::vector<const TOrdre*> OrdresDuJoueur(const std::string& repertoire, const std::string& partie, int tour, int j,
                                          std::vector<TOrdre>& propres) {
    const std::string chemin = Joindre(repertoire, partie);
    std::vector<const TOrdre*> ordres;
    TLecturesRun& run = LecturesRun;
    if (!run.EnCours) {
        propres = LireOrdresTour(chemin, tour);
        for (const TOrdre& o : propres)
            if (o.Joueur == j) ordres.push_back(&o);
        return ordres;
    }
    if (!run.OrdresLus || run.CheminOrdres != chemin || run.TourOrdres != tour) {
        run.OrdresLus = false;
        run.Ordres = LireOrdresTour(chemin, tour);
        run.OrdresJoueur.assign(MaxJoueurs + 1, {});
        for (size_t i = 0; i < run.Ordres.size(); ++i) {
            const int auteur = run.Ordres[i].Joueur;
            if (auteur >= 0 && auteur <= MaxJoueurs) run.OrdresJoueur[static_cast<size_t>(auteur)].push_back(i);
        }
        run.CheminOrdres = chemin;
        run.TourOrdres = tour;
        run.OrdresLus = true;
    }
    if (j >= 0 && j <= MaxJoueurs)
        for (size_t i : run.OrdresJoueur[static_cast<size_t>(j)]) ordres.push_back(&run.Ordres[i]);
    return ordres;
}

} // namespace

void ImprimerMessages() {
    std::vector<std::string> lignes;
    const std::string arbitre = NomMessage('M', JoueurImpr), recus = NomMessage('A', JoueurImpr);
    // Most players have neither file: one scan of the folder looks for both, when
    // one is not there as written. A run's scan comes first and also shows which
    // names nothing bears.
    std::vector<std::vector<std::string>> trouves(2);
    bool arbitreExiste, recusExiste;
    if (MessagesDuRun(trouves)) {
        arbitreExiste = !trouves[0].empty() && Existe(arbitre);
        recusExiste = !trouves[1].empty() && Existe(recus);
    } else {
        arbitreExiste = Existe(arbitre);
        recusExiste = Existe(recus);
        if (!arbitreExiste || !recusExiste) trouves = TrouverFichiersDUnDossier({arbitre, recus});
    }
    if (LireLignes(arbitre, arbitreExiste, trouves[0], lignes)) {
        Placer("Message de l'arbitre :", 1);
        FinLigne();
        for (const std::string& l : lignes) {
            Placer(Couper(l, 85), 5);
            FinLigne();
        }
        FinLigne();
    }
    if (LireLignes(recus, recusExiste, trouves[1], lignes)) {
        for (const std::string& l : lignes) {
            Placer(Couper(l, 85), 1);
            FinLigne();
        }
        FinLigne();
    }
    FinLigne();
}

void ImprimerOrdres(const std::string& repertoire, const std::string& partie, int tour) {
    const int j = JoueurImpr;
    RepertoireImpr = repertoire; // a directory is never cut
    Placer("Ordres du joueur " + NomJoueurCite(j), 1);
    FinLigne();
    FinLigne();

    std::vector<TOrdre> propres;
    const std::vector<const TOrdre*> ordres = OrdresDuJoueur(repertoire, partie, tour, j, propres);
    int nbOrdres = 0, nbEchecs = 0, k = 0;
    for (const TOrdre* ordre : ordres) {
        const TOrdre& o = *ordre;
        ++nbOrdres;
        if (o.Erreur > 0) {
            ++nbEchecs;
            continue;
        }
        Placer("", 40 * (k % 2) + 1);
        PlacerMots(o, false);
        if (k % 2 == 1) FinLigne();
        ++k;
    }
    FinLigne();

    if (nbEchecs > 0) {
        if (k % 2 == 1) FinLigne();
        Placer(nbEchecs == 1 ? A("L'ordre suivant n'a pu être exécuté :")
                             : A("Les ordres suivants n'ont pu être exécutés :"),
               1);
        FinLigne();
        FinLigne();
        for (const TOrdre* ordre : ordres) {
            const TOrdre& o = *ordre;
            if (o.Erreur <= 0) continue;
            PlacerMots(o, true);
            Placer(" <- ", 1);
            Placer(Couper(TexteErreur(o.Erreur), 59), 1);
            FinLigne();
        }
    }

    FinLigne();
    Placer("Nombre d'ordres : ", 1);
    PlacerNombre(nbOrdres, 1);
    FinLigne();
    FinLigne();
    EcrireBrut(Couper("Fin des ordres du joueur " + NomJoueurCite(j), 60));
}

} // namespace qorvel
