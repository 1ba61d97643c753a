// Whole evaluations of a game built in code: the game, the recorders that stand in
// for the dialogues, the draws and the progress bar while it is evaluated, and the
// evaluation of a turn read back from the store.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/evaluation.h"
#include "fixtures/partie.h"

namespace qorvel::essai {

struct PartieEvaluee {
    test::PartieTest p;
    test::DialoguesEnregistres dialogues;
    test::AleatoireScripte aleatoire;
    test::ProgressionEnregistree progression;

    PartieEvaluee(const std::string& nom, int largeur, int hauteur) : p(nom, largeur, hauteur) {}

    // Links worlds 1 - 2 - ... - n in a row.
    void RelierEnLigne(int n) {
        for (int w = 1; w < n; ++w) p.Relier(w, w + 1);
    }

    // Evaluates turn t from the written game and its orders; the evaluation must store
    // the turn and the store must read it back into `c`. Call it through
    // ASSERT_NO_FATAL_FAILURE so that a refusal ends the test.
    void Evaluer(int t, test::PartieTest::Charge& c) {
        TResultatEvaluation r = EvaluerTour(p.Nom(), t, p.Dossier());
        ASSERT_TRUE(r.Stocke()) << r.Message;
        c = p.Charger(t);
        ASSERT_TRUE(c.ok);
    }
};

} // namespace qorvel::essai
