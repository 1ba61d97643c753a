// Tables of order lines for the economic phases (constructions, industries,
// unloading, transfers, loading), played on the small universe of
// test_phases_etat.h: each line goes through the order grammar, so the order holds
// its list, kind, numbers and words as in a real turn.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ordrefile.h"
#include "test_phases_etat.h"

namespace qorvel::essai {

// Order line `texte` given by player `joueur`, as the grammar reads it.
inline TOrdre Ligne(int joueur, const std::string& texte) {
    TContexteOrdres ctx;
    ctx.NbJoueurs = NbJoueurs;
    ctx.NbMondes = NbMondes;
    ctx.NbFlottes = NbFlottes;
    int courant = joueur;
    return AnalyserLigneOrdre(texte, courant, ctx);
}

struct CasOrdres {
    const char* nom;
    int auteur;
    std::vector<std::string> lignes; // given in this order by the author
    std::function<void()> avant;     // set-up beyond the phase's common one
    std::vector<int> erreurs;        // the stored code of each line
    std::function<void()> effet;     // checks of what the phase changed
    std::vector<int> entiers = {};   // pinned draws of Random(n), all to be used
    std::vector<long double> reels = {}; // pinned draws of RandomReel, all to be used
};

struct TailleUnivers {
    int joueurs, mondes, flottes;
};

// Plays each case on a fresh universe: common set-up, the case's own, its orders in
// list `liste`, the phase; then the codes, the effects and the draws.
inline void JouerCas(const std::vector<CasOrdres>& cas, TailleUnivers taille, const std::function<void()>& preparer,
                     int liste, void (*phase)()) {
    for (const CasOrdres& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(taille.joueurs, taille.mondes, taille.flottes);
        if (preparer) preparer();
        if (c.avant) c.avant();
        for (const std::string& l : c.lignes) {
            const TOrdre o = Ligne(c.auteur, l);
            ASSERT_EQ(int(o.Liste), liste) << l;
            AjouterOrdre(o);
        }
        u.tirages.entiers.assign(c.entiers.begin(), c.entiers.end());
        u.tirages.reels.assign(c.reels.begin(), c.reels.end());
        phase();
        ASSERT_EQ(ListeOrdres[liste].size(), c.erreurs.size());
        for (size_t i = 0; i < c.erreurs.size(); ++i)
            EXPECT_EQ(int(ListeOrdres[liste][i].Erreur), c.erreurs[i]) << c.lignes[i];
        if (c.effet) c.effet();
        EXPECT_TRUE(u.tirages.entiers.empty()) << "tirages entiers non faits : " << u.tirages.entiers.size();
        EXPECT_TRUE(u.tirages.reels.empty()) << "tirages réels non faits : " << u.tirages.reels.size();
    }
}

} // namespace qorvel::essai
