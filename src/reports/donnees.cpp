// The players' data files.
#include "donnees.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "../data/acces.h"
#include "../data/atomique.h"
#include "../data/codepage.h"
#include "../data/etat.h"
#include "../data/grille.h"
#include "../data/platform.h"
#include "../data/store.h"

namespace qorvel {

// Builds the path of one player's data file: the prefix DebutNom gives for the game name and 4,
// then the player and the turn as at least two zero-padded digits each, then ".HLD". For example,
// player 3 on turn 12 gives the prefix followed by "0312.HLD".
std::string NomFichierDonnees(const std::string& repertoire, const std::string& partie, int joueur, int tour) {
    char numeros[32];
    std::snprintf(numeros, sizeof numeros, "%.2d%.2d.HLD", joueur, tour);
    return Joindre(repertoire, DebutNom(partie, 4) + numeros);
}

void RemplirPlan(TPlan& plan, int j, const std::string& partie, int tour, const TTour& t, const TStats& stats,
                 const TGrilleUnivers& grille, const TTourEv& tourEv) {
    // Zeroing the whole record first leaves every pseudo, world, fleet and treasure the player may
    // not see at 0. The steps below only fill in what the visibility tests allow.
    std::memset(static_cast<void*>(&plan), 0, sizeof plan);
    const TJoueur& joueur = t.Joueurs[j];
    plan.Signature = SignaturePlan;
    // The player's program reads the record's texts in the ANSI code page.
    plan.NomPartie = CheminAffiche(DebutNom(partie, 6));
    plan.Joueur = j;

    // The count is bounded to 0..MaxJoueurs before it indexes Joueurs and Pseudos.
    const int nbJoueurs = static_cast<int>(Borner(t.NbJoueurs, 0, MaxJoueurs));
    // Only the player's own pseudo and those of players in his contact set are written; all others
    // stay empty.
    for (int p = 1; p <= nbJoueurs; ++p)
        if (p == j || DansEnsemble(t.Contacts[j], p)) plan.Pseudos[p] = t.Joueurs[p].Pseudo.str();

    plan.Tour = tour;
    // La Chose may take a technology below 0 (and investments may take it far
    // up): the levels the player's program reads are bytes, kept within 0..255.
    plan.NiveauRadar.Sature(joueur.NiveauxTech[RAD]);
    plan.NiveauDep.Sature(joueur.NiveauxTech[DEP]);
    plan.MondeDepart = joueur.MondeDepart;
    plan.Classe = joueur.Classe;
    plan.NbMondes = t.NbMondes;
    plan.Largeur = grille.Largeur;
    plan.Hauteur = grille.Hauteur;

    // At the start of the game a player knows the ways out of his home world.
    if (tour == 0 && joueur.MondeDepart >= 1)
        for (int k = 1; k <= 8; ++k)
            plan.Mondes[joueur.MondeDepart].Connexions[k] = t.Mondes[joueur.MondeDepart].Connexions[k];

    // The player's bit in the sets of players (DansEnsemble for each world).
    const uint32_t moi = j >= 1 ? Bit(j - 1) : 0;
    // For j below 1, moi is 0, so voit, aVu and situe are then false for every world. voit also
    // checks w's range because fleet and treasure locations reach it unchecked.
    auto voit = [&](int w) { return w >= 1 && w <= MaxMondes && (tourEv.PresenceMondes[w] & moi) != 0; };
    auto aVu = [&](int w) { return (stats.ConnexionsVuesPar[w] & moi) != 0; };
    auto situe = [&](int w) { return (stats.CoordonneesVuesPar[w] & moi) != 0; };

    const bool grilleUtilisable = GrilleUtilisable(grille);
    const int nbMondes = t.NbMondes;
    for (int w = 1; w <= nbMondes; ++w) {
        TPlanMonde& e = plan.Mondes[w];
        const TMonde& m = t.Mondes[w];
        if (voit(w)) {
            e.Proprio = m.Proprio;
            e.Industries = m.Industries;
            e.TrouNoir = m.TrouNoir() ? 1 : 0;
            e.VI = m.VI;
            e.VP = m.VP;
        }
        // Connections are copied only for a world whose connections the player has seen, and never
        // for a black hole.
        if (aVu(w) && !m.TrouNoir())
            for (int k = 1; k <= 8; ++k) e.Connexions[k] = m.Connexions[k];
        if (situe(w)) {
            e.X = m.X;
            e.Y = m.Y;
            if (aVu(w)) {
                e.TrouNoir = m.TrouNoir() ? 1 : 0;
                // Link directions are derived from the grid only for a located, seen world that is
                // not a black hole, and only when the grid is usable.
                if (!m.TrouNoir() && grilleUtilisable)
                    for (int k = 1; k <= 8; ++k) {
                        if (grille.Liens[m.X][m.Y][k] == 0) continue;
                        int w2 = MondeDansDirection(grille, m.X, m.Y, k);
                        if (w2 < 1 || !situe(w2)) continue;
                        // Bit k-1 of DirectionsLiens marks direction k (1..8) as a link to a world
                        // the player has located.
                        e.DirectionsLiens.v = static_cast<uint8_t>(e.DirectionsLiens.v | (1u << (k - 1)));
                        if (!aVu(w2)) {
                            // k2 is k four steps round the eight directions: k=1 gives 5, k=5
                            // gives 1, k=8 gives 4. This marks the same link on the neighbour's
                            // side, which would otherwise be missing because that world's own
                            // connections were not seen.
                            int k2 = ((k + 3) % 8) + 1;
                            TPlanMonde& e2 = plan.Mondes[w2];
                            e2.DirectionsLiens.v = static_cast<uint8_t>(e2.DirectionsLiens.v | (1u << (k2 - 1)));
                        }
                    }
            }
        }
    }

    const int nbFlottes = t.NbFlottes;
    for (int f = 1; f <= nbFlottes; ++f) {
        const TFlotte& fl = t.Flottes[f];
        // A fleet is shown only if it is the player's own or lies on a world he sees.
        if (fl.Proprio != j && !voit(fl.Localisation)) continue;
        TPlanFlotte& e = plan.Flottes[f];
        e.Localisation = fl.Localisation;
        e.Proprio = fl.Proprio;
        e.VC = fl.VC;
        // For another player's fleet, without at least level 1 in ALI, VT stays 0 and VC carries
        // the sum, so the split between the two counts is hidden.
        if (fl.Proprio == j || joueur.NiveauxTech[ALI] >= 1)
            e.VT = fl.VT;
        else
            e.VC.Sature(static_cast<long long>(fl.VC) + fl.VT); // both counts are legal: the 16-bit sum saturates
    }

    for (int n = 1; n <= MaxTresors; ++n) {
        const TTresor& r = t.Tresors[n];
        // A treasure with SurFlotte 0 lies on world Localisation. With SurFlotte 1, Localisation
        // is the index of the fleet carrying it, and the treasure is shown at that fleet's world.
        if (r.Localisation < 1) continue;
        TPlanTresor& e = plan.Tresors[n];
        if (r.SurFlotte == 0 && voit(r.Localisation)) {
            e.Monde = r.Localisation;
            e.Proprio = r.Proprio;
        } else if (r.SurFlotte == 1 && voit(t.Flottes[r.Localisation].Localisation)) {
            e.Monde = t.Flottes[r.Localisation].Localisation;
            e.Flotte = r.Localisation;
            e.Proprio = r.Proprio;
        }
    }
}

void EcrireFichierDonnees(int joueur, TPlan& plan, const std::string& partie, const std::string& repertoire, int tour,
                          const TTour& t, const TStats& stats, const TGrilleUnivers& grille, const TTourEv& tourEv) {
    // The same plan is reused from one player to the next; RemplirPlan zeroes it each time, so
    // nothing carries over from the previous player.
    RemplirPlan(plan, joueur, partie, tour, t, stats, grille, tourEv);
    // A data file is made again from the game file at will: no flush to the disk.
    // The record's bytes are written as they are, without a copy.
    EcrireFichierAtomique(NomFichierDonnees(repertoire, partie, joueur, tour),
                          std::string_view(reinterpret_cast<const char*>(&plan), sizeof plan), Durabilite::Cache);
}

TFichiersEcrits GenererFichiersDonnees(const std::string& partie, const std::string& repertoire, int tour, int joueur,
                                       bool messages) {
    // One flag per player, all false until that player's file is written; the caller receives them
    // even on failure.
    TFichiersEcrits ecrits{};
    // What a stopped evaluation left is finished or undone before the game is read.
    RemettreEnOrdre(Joindre(repertoire, partie));
    auto plan = std::make_unique<TPlan>();
    auto blocTour = std::make_unique<TTour>();
    auto blocStats = std::make_unique<TStats>();
    auto blocTourEv = std::make_unique<TTourEv>();
    auto grille = std::make_unique<TGrilleUnivers>();
    // A player number outside 0..MaxJoueurs, or a failed read of the turn, writes no file and
    // returns all flags false.
    bool charge = joueur >= 0 && joueur <= MaxJoueurs &&
                  LireTour(blocTour.get(), blocStats.get(), blocTourEv.get(), grille.get(), nullptr,
                           Joindre(repertoire, partie), tour);
    if (!charge) {
        if (messages) ShowMessage(A("La génération des fichiers de données a échoué"));
        return ecrits;
    }
    auto ecrire = [&](int p) {
        EcrireFichierDonnees(p, *plan, partie, repertoire, tour, *blocTour, *blocStats, *grille, *blocTourEv);
        ecrits[p] = true;
    };
    // Player 0 stands for every player from 1 to the bounded count.
    if (joueur == 0) {
        const int n = static_cast<int>(Borner(blocTour->NbJoueurs, 0, MaxJoueurs));
        for (int p = 1; p <= n; ++p) ecrire(p);
    } else {
        ecrire(joueur);
    }
    if (messages) ShowMessage(A("Génération des fichiers de données effectuée"));
    return ecrits;
}

} // namespace qorvel
