/*
 * Checks the pirate seizure phase case by case: each case builds a new universe with players 1 and
 * 3 as Pirates, runs its own setup, calls Piratages and tests the result. The cases bear out one
 * rule. A pirate's force at a world must reach three times the force of the others there before he
 * seizes their fleets. World defenses count on both sides, and transports count on neither.
 */
#include <gtest/gtest.h>

#include <functional>

#include "test_phases_etat.h"

namespace qorvel {
namespace {

using essai::Univers;

// Players 1 and 3 are Pirates, 2 an Empereur; one world (unowned unless a case
// says otherwise) and the fleets of each case.
struct Cas {
    const char* nom;
    std::function<void()> avant;
    std::function<bool()> effet;
};

// A seized fleet belongs to the pirate, carries bit 2 in its turn status and is no longer at
// peace, so a fleet that was at peace must lose that state when it is taken.
bool Saisie(int f, int pirate) {
    return Flottes[f].Proprio == pirate && (FlottesTour[f].Statut & 2) && !Flottes[f].EnPaix();
}
// Untouched means the owner is the given one and the turn status is wholly zero, so any mark the
// phase leaves on the fleet fails it.
bool Intacte(int f, int proprio) { return Flottes[f].Proprio == proprio && FlottesTour[f].Statut == 0; }

TEST(Piratages, TroisFoisLaForceDesAutres) {
    const Cas cas[] = {
        {"30 contre 10 VI: il saisit tout",
         [] {
             // Player 2's world holds 10 VI, so 30 VC is the least force that wins: 30 >= 3 x 10.
             // The next case's 29 falls short and leaves the peaceful fleet as it was.
             Mondes[1].Proprio = 2; Mondes[1].VI = 10;
             Univers::Flotte(1, 1, 1, 30);
             Univers::Flotte(2, 2, 1, 0, 5).SetEnPaix(true);
             // An unowned fleet at the world is seized as well, while the world itself stays with
             // player 2.
             Univers::Flotte(3, 0, 1, 0);
         },
         [] { return Intacte(1, 1) && Saisie(2, 1) && Saisie(3, 1) && Mondes[1].Proprio == 2; }},
        {"29 contre 10 VI: rien",
         [] {
             Mondes[1].Proprio = 2; Mondes[1].VI = 10;
             Univers::Flotte(1, 1, 1, 29);
             Univers::Flotte(2, 2, 1, 0, 5).SetEnPaix(true);
         },
         [] { return Intacte(2, 2) && Flottes[2].EnPaix(); }},
        {"ses transports ne comptent ni pour ni contre lui",
         [] { Mondes[1].VP = 3; Univers::Flotte(1, 1, 1, 9, 100); Univers::Flotte(2, 2, 1, 0); },
         [] { return Saisie(2, 1); }},
        {"8 VC et 100 VT contre 3 VP: rien",
         [] { Mondes[1].VP = 3; Univers::Flotte(1, 1, 1, 8, 100); Univers::Flotte(2, 2, 1, 0); },
         [] { return Intacte(2, 2); }},
        {"seul avec ses transports: il saisit les flottes en paix",
         [] { Univers::Flotte(1, 1, 1, 0, 5); Univers::Flotte(2, 2, 1, 10).SetEnPaix(true); },
         [] { return Saisie(2, 1) && Flottes[2].VC == 10; }},
        {"aucune force presente: rien",
         [] { Univers::Flotte(1, 1, 1, 0); Univers::Flotte(2, 2, 1, 10).SetEnPaix(true); },
         [] { return Intacte(2, 2); }},
        {"un allie n'est ni saisi ni decompte",
         [] {
             // The two ally cases differ only in the pirate's VC. Against fleet 2's 5 VC, 15
             // seizes the unowned fleet 3 and 14 does not. So the ally's ships weigh against him,
             // while the ally's fleet itself is never taken.
             Allies[1] = Bit(1);
             Univers::Flotte(1, 1, 1, 15); Univers::Flotte(2, 2, 1, 5); Univers::Flotte(3, 0, 1, 0);
         },
         [] { return Intacte(2, 2) && Saisie(3, 1); }},
        {"un allie compte dans la force des autres",
         [] {
             Allies[1] = Bit(1);
             Univers::Flotte(1, 1, 1, 14); Univers::Flotte(2, 2, 1, 5); Univers::Flotte(3, 0, 1, 0);
         },
         [] { return Intacte(2, 2) && Intacte(3, 0); }},
        {"les convertis saisis deviennent population",
         [] {
             // The victim has no VC, so any force wins (3 >= 3 x 0), and its 5 converts are folded
             // into population: 3 + 5 = 8.
             Univers::Flotte(1, 1, 1, 3);
             TFlotte& f = Univers::Flotte(2, 2, 1, 0, 1);
             f.Conv = 5; f.Pop = 3;
         },
         [] { return Saisie(2, 1) && Flottes[2].Pop == 8 && Flottes[2].Conv == 0; }},
        {"la defense de son monde compte pour lui",
         [] { Mondes[1].Proprio = 1; Mondes[1].VI = 30; Univers::Flotte(2, 2, 1, 10); },
         [] { return Saisie(2, 1); }},
        {"deux pirates pesent la force d'avant toute saisie",
         [] { Univers::Flotte(1, 1, 1, 30); Univers::Flotte(2, 3, 1, 2); },
         [] { return Saisie(2, 1) && Intacte(1, 1); }},
        {"hors du monde: rien",
         [] { Univers::Flotte(1, 1, 1, 30); Univers::Flotte(2, 2, 2, 0); },
         [] { return Intacte(2, 2); }},
        {"compteurs 32 bits: 30 VC contre 65536",
         [] {
             // The others' VC add up to 32767 + 2 = 32769, past a 16-bit count. A wrapped sum
             // would let 30 VC win, so both victims must stay untouched.
             Univers::Flotte(1, 1, 1, 30);
             Univers::Flotte(2, 2, 1, 32767, 32767);
             Univers::Flotte(3, 2, 1, 2);
         },
         [] { return Intacte(2, 2) && Intacte(3, 2); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case gets a fresh universe. The Pirate classes are set before the case's setup, so
        // a case can still change them.
        Univers u(3, 2, 3);
        Joueurs[1].Classe = Pirate;
        Joueurs[3].Classe = Pirate;
        c.avant();
        Piratages();
        EXPECT_TRUE(c.effet());
    }
}

} // namespace
} // namespace qorvel
