// The game file: layout, round trips, history, lock, refusals and failed saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "data/atomique.h"
#include "data/codepage.h"
#include "data/platform.h"
#include "data/store.h"
#include "fixtures/partie.h"

using namespace qorvel;
using namespace qorvel::test;

namespace {

// Reads the whole game file as a byte string, so layout checks can index raw offsets.
std::string Octets(const std::string& chemin) { return LireFichier(chemin); }

// Copies the four bytes at pos into an Int32 field, which stores them little-endian, and returns
// its value. This is how the size prefixes of the blocks and the orders sections are read.
int32_t Int32A(const std::string& s, size_t pos) {
    Int32 v;
    std::memcpy(&v, s.data() + pos, 4);
    return v;
}

// The header is copied from offset 4, after the file's first four bytes, so the file must be
// longer than 4 + sizeof(TEntetePartie).
TEntetePartie EnteteDe(const std::string& s) {
    TEntetePartie e;
    std::memcpy(&e, s.data() + 4, sizeof e);
    return e;
}

// Builds an order record that starts zeroed, so bytes no field sets compare equal in the byte
// comparisons. Erreur is derived from arg0 so this field also varies; arg0 100 gives Erreur 8.
TOrdre Ordre(int joueur, int liste, int genre, int arg0, const char* mot) {
    TOrdre o{};
    o.Joueur = joueur;
    o.Liste = liste;
    o.Genre = genre;
    o.Args[0] = arg0;
    o.Mots[1] = mot;
    o.Erreur = arg0 % 46;
    return o;
}

// Each order differs from its neighbours: player cycles 1..3, list 1..21, kind 0..7, and arg0 runs
// from base. With base 100 * t, orders of different turns never share arg0; for example i = 4
// gives player 2, list 5, kind 4, arg0 base + 4.
std::vector<TOrdre> Ordres(int n, int base) {
    std::vector<TOrdre> v;
    for (int i = 0; i < n; ++i) v.push_back(Ordre(1 + i % 3, 1 + i % 21, i % 8, base + i, "F"));
    return v;
}

// Byte comparison of whole records. The empty case skips memcmp, because data() of an empty vector
// may be null.
bool MemesOrdres(const std::vector<TOrdre>& a, const std::vector<TOrdre>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TOrdre)) == 0);
}

// A game of three players whose turn 0 is written; turns 1..n are added as the
// evaluation adds them, turn t with t orders (turn 2 without any).
struct Jeu {
    // Collects every message the store shows; most tests require it to stay empty.
    DialoguesEnregistres dlg;
    PartieTest partie{"ESSAI", 4, 4};
    // Starts with the empty orders of turn 0, so ordres[t] always holds the orders written for
    // turn t.
    std::vector<std::vector<TOrdre>> ordres{{}};

    // Three players, three worlds chained a-b-c, one fleet and treasure 100 at c. Ecrire then
    // stores turn 0, so the file exists before any turn is added.
    Jeu() {
        partie.AjouterJoueur("Hélène Dupré", "Çà et là", Empereur, 1);
        partie.AjouterJoueur("Bob", "Zorg", Pirate, 2);
        partie.AjouterJoueur("Ana", "Nova", Marchand, 3);
        int a = partie.AjouterMonde(1, 1, 1, 50, 10);
        int b = partie.AjouterMonde(3, 1, 2, 40, 8);
        int c = partie.AjouterMonde(2, 3, 3, 30, 5);
        partie.Relier(a, b);
        partie.Relier(b, c);
        partie.AjouterFlotte(1, a, 5, 2);
        partie.PlacerTresor(100, c);
        partie.Ecrire();
    }
    std::string Nom() const { return partie.NomFichier(); }
    std::string Chemin() const { return partie.NomFichier() + ".QOR"; }
    // Each turn t is made from the stored turn t - 1 and written through the evaluation path,
    // which also writes its orders section. Turn t gets score t * 10 for player 1, so a later load
    // shows which turn was read. With n = 3, the order counts are 1, 0, 3.
    void AjouterTours(int n) {
        for (int t = 1; t <= n; ++t) {
            auto c = partie.Charger(t - 1);
            ASSERT_TRUE(c.ok);
            c.tour->Joueurs[1].Score = t * 10;
            c.stats->Points[1][1] = t;
            ordres.push_back(Ordres(t == 2 ? 0 : t, 100 * t));
            ASSERT_TRUE(EcrireTourEvaluation(*c.tour, *c.stats, *c.tourEv, ordres.back(), Nom(), t));
        }
    }
    // Reads only the header, with every block pointer null, and writes only the header back. Turn
    // 0 is passed, so the save is accepted whatever the lock; a value of -1 unlocks.
    void Verrouiller(int t) {
        TEntetePartie e;
        ASSERT_TRUE(LireTour(nullptr, nullptr, nullptr, nullptr, &e, Nom(), 0));
        e.TourVerrouille = t;
        ASSERT_TRUE(EcrireTour(nullptr, nullptr, nullptr, nullptr, &e, Nom(), 0));
    }
};

} // namespace

TEST(Store, NewGameFileHoldsTurnZeroWithAnEmptyOrdersSection) {
    Jeu j;
    std::string s = Octets(j.Chemin());
    // Header area 12539 bytes, turn 0's blocks 215139 bytes, then the 4-byte count of an empty
    // orders section.
    ASSERT_EQ(s.size(), 12539u + 215139u + 4u);
    TEntetePartie e = EnteteDe(s);
    EXPECT_EQ(e.VersionFichier.str(), "2.46");
    EXPECT_EQ(e.DernierTour, 0);
    EXPECT_EQ(e.TourVerrouille, -1);
    EXPECT_EQ(e.PositionsTours[0], 12539);
    for (int t = 1; t <= 50; ++t) EXPECT_EQ(e.PositionsTours[t], 0);
    // The four bytes before the header, and bytes 243..246, are checked to be zero.
    for (size_t i : {0u, 1u, 2u, 3u, 243u, 244u, 245u, 246u}) EXPECT_EQ(s[i], 0) << i;
    // The turn is three size-prefixed blocks: 4 + 116311 puts the second prefix at 116315, and
    // 116315 + 4 + 16128 puts the third at 132447. Then 132447 + 4 + 82688 = 215139, where the
    // orders section's byte count starts.
    EXPECT_EQ(Int32A(s, 12539), 116311);
    EXPECT_EQ(Int32A(s, 12539 + 116315), 16128);
    EXPECT_EQ(Int32A(s, 12539 + 132447), 82688);
    EXPECT_EQ(Int32A(s, 12539 + 215139), 0);
    // The empty section reads as zero orders; the reader is closed before the next use.
    EXPECT_EQ(OuvrirLectureOrdres(j.Nom(), 0), 0);
    FermerLectureOrdres();
    EXPECT_TRUE(j.dlg.messages.empty());
}

TEST(Store, BlocksRoundTripByteForByteWithNamesInOemOnDisk) {
    DialoguesEnregistres dlg;
    PartieTest p("RT", 6, 6);
    p.AjouterJoueur("Hélène Dupré", "Mère Noël", Antiquaire);
    p.AjouterJoueur("Zoé", "Garçon", Robotron);
    TTour& t = p.Tour();
    // Bytes that no field covers, and the unused tails of strings.
    for (int i = 0; i < 11; ++i) t.Inutilise1[i] = static_cast<uint8_t>(0xA0 + i);
    for (int i = 0; i < 910; ++i) t.Inutilise2[i] = static_cast<uint8_t>(i * 7);
    t.Joueurs[1].Nom.Ch[29] = 'Q';
    t.Joueurs[1].Inutilise[49] = 0x5A;
    t.Mondes[1].Inutilise[0] = 0x77;
    t.Flottes[1024].Inutilise[19] = 0x66;
    t.Tresors[7].Inutilise[3] = 0x55;
    // A player beyond NbJoueurs is carried as it is, never converted.
    t.Joueurs[3].Nom = A("é");
    // Fills stats and evaluation blocks with position-dependent patterns, so any byte moved or
    // dropped on the way shows in the memcmp below.
    auto* s = reinterpret_cast<uint8_t*>(&p.Stats());
    for (size_t i = 0; i < sizeof(TStats); ++i) s[i] = static_cast<uint8_t>(i * 13 + 1);
    auto* e = reinterpret_cast<uint8_t*>(&p.TourEv());
    for (size_t i = 0; i < sizeof(TTourEv); ++i) e[i] = static_cast<uint8_t>(i * 31 + 3);
    p.Grille().Cellules[6][6].Inutilise = 0x4242;
    p.Ecrire();

    std::string f = Octets(p.NomFichier() + ".QOR");
    // Offset of player 1's name length byte: turn 0 start, its first block's 4-byte prefix, then
    // 19 bytes. The checks below find the length 12 there and the characters from nom1 + 1.
    const size_t nom1 = 12539 + 4 + 19;
    // "Hélène" in CP850: é = 0x82, è = 0x8A; CP1252 would be 0xE9, 0xE8.
    EXPECT_EQ(static_cast<uint8_t>(f[nom1]), 12);
    EXPECT_EQ(static_cast<uint8_t>(f[nom1 + 2]), 0x82);
    EXPECT_EQ(static_cast<uint8_t>(f[nom1 + 4]), 0x8A);
    EXPECT_EQ(f[nom1 + 30], 'Q');
    // Player 3 lies 2 * 257 bytes after player 1. Its é stays 0xE9 because players beyond
    // NbJoueurs are written without conversion.
    EXPECT_EQ(static_cast<uint8_t>(f[12539 + 4 + 19 + 2 * 257 + 1]), 0xE9);

    auto c = p.Charger(0);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(AnsiVersUtf8(c.tour->Joueurs[1].Nom.str()), "Hélène Dupré");
    EXPECT_EQ(AnsiVersUtf8(c.tour->Joueurs[2].Pseudo.str()), "Garçon");
    EXPECT_EQ(std::memcmp(c.tour.get(), &p.Tour(), sizeof(TTour)), 0);
    EXPECT_EQ(std::memcmp(c.stats.get(), &p.Stats(), sizeof(TStats)), 0);
    EXPECT_EQ(std::memcmp(c.tourEv.get(), &p.TourEv(), sizeof(TTourEv)), 0);
    EXPECT_EQ(std::memcmp(c.grille.get(), &p.Grille(), sizeof(TGrilleUnivers)), 0);
    // The loaded header must equal the one on disk at offset 4.
    EXPECT_EQ(std::memcmp(&c.entete, f.data() + 4, sizeof(TEntetePartie)), 0);

    // Saved again unchanged, the file keeps every byte.
    ASSERT_TRUE(EcrireTour(c.tour.get(), c.stats.get(), c.tourEv.get(), c.grille.get(), nullptr, p.NomFichier(), 0));
    EXPECT_EQ(Octets(p.NomFichier() + ".QOR"), f);
    EXPECT_TRUE(dlg.messages.empty());
}

TEST(Store, TurnsZeroToThreeAndTheirOrdersLieWhereTheHeaderSays) {
    Jeu j;
    j.AjouterTours(3);
    std::string s = Octets(j.Chemin());
    TEntetePartie e = EnteteDe(s);
    const long T = 215139;
    EXPECT_EQ(e.DernierTour, 3);
    EXPECT_EQ(e.TourVerrouille, -1);
    EXPECT_EQ(e.PositionsTours[0], 12539);
    // Turn 0 had no orders: turn 1 follows its blocks and the empty section's 4 bytes.
    EXPECT_EQ(e.PositionsTours[1], 12539 + T + 4);
    // Turn 1 carried one order (168 bytes) and turn 2 none, so turn 3 adds only T + 4.
    EXPECT_EQ(e.PositionsTours[2], 12539 + 2 * (T + 4) + 168);
    EXPECT_EQ(e.PositionsTours[3], 12539 + 3 * (T + 4) + 168);
    for (int t = 4; t <= 50; ++t) EXPECT_EQ(e.PositionsTours[t], 0);
    // Turn 3 ends the file: its blocks, the count and three 168-byte orders.
    EXPECT_EQ(s.size(), static_cast<size_t>(e.PositionsTours[3] + T + 4 + 3 * 168));
    for (int t = 0; t <= 3; ++t) {
        long p = e.PositionsTours[t];
        EXPECT_EQ(Int32A(s, p), 116311);
        EXPECT_EQ(Int32A(s, p + 116315), 16128);
        EXPECT_EQ(Int32A(s, p + 132447), 82688);
        // The section's prefix is a byte count (orders * 168); OuvrirLectureOrdres converts it to
        // a count of orders.
        EXPECT_EQ(Int32A(s, p + T), static_cast<int32_t>(j.ordres[t].size() * 168)) << t;
        EXPECT_TRUE(MemesOrdres(LireOrdresTour(j.Nom(), t), j.ordres[t])) << t;
        auto c = j.partie.Charger(t);
        ASSERT_TRUE(c.ok);
        EXPECT_EQ(c.tour->Joueurs[1].Score, t * 10);
        EXPECT_EQ(AnsiVersUtf8(c.tour->Joueurs[1].Nom.str()), "Hélène Dupré");
    }
    // The reading protocol: the count, then the records one by one.
    ASSERT_EQ(OuvrirLectureOrdres(j.Nom(), 3), 3);
    TOrdre o;
    for (int i = 0; i < 3; ++i) {
        LireOrdre(o);
        EXPECT_EQ(o.Args[0], 300 + i);
    }
    // Reading past the announced count is a run-time error, not a read of the next turn's bytes.
    EXPECT_THROW(LireOrdre(o), RunTimeError);
    FermerLectureOrdres();
    FermerLectureOrdres(); // harmless when nothing is open
    EXPECT_TRUE(j.dlg.messages.empty());
}

TEST(Store, OnlyTheEvaluationEndsTheHistory) {
    Jeu j;
    j.AjouterTours(3);
    auto c1 = j.partie.Charger(1);
    c1.tour->Joueurs[2].Score = 77;
    // The turn editor's save of turn 1 keeps turns 2 and 3 and their orders.
    std::string avant = Octets(j.Chemin());
    // A non-evaluation save of an existing turn rewrites that turn in place: the file keeps its
    // size and later turns.
    ASSERT_TRUE(EcrireTour(c1.tour.get(), c1.stats.get(), c1.tourEv.get(), nullptr, nullptr, j.Nom(), 1));
    std::string apres = Octets(j.Chemin());
    ASSERT_EQ(apres.size(), avant.size());
    EXPECT_EQ(EnteteDe(apres).DernierTour, 3);
    EXPECT_EQ(j.partie.Charger(1).tour->Joueurs[2].Score, 77);
    EXPECT_EQ(j.partie.Charger(3).tour->Joueurs[1].Score, 30);
    EXPECT_TRUE(MemesOrdres(LireOrdresTour(j.Nom(), 1), j.ordres[1]));
    EXPECT_TRUE(MemesOrdres(LireOrdresTour(j.Nom(), 3), j.ordres[3]));

    // Appending turn 4 without orders gives it an empty section.
    auto c3 = j.partie.Charger(3);
    // Saving turn DernierTour + 1 appends it at the old end of the file, followed by an empty
    // orders section.
    ASSERT_TRUE(EcrireTour(c3.tour.get(), nullptr, nullptr, nullptr, nullptr, j.Nom(), 4));
    TEntetePartie e = EnteteDe(Octets(j.Chemin()));
    EXPECT_EQ(e.DernierTour, 4);
    EXPECT_EQ(e.PositionsTours[4], static_cast<int32_t>(apres.size()));
    EXPECT_EQ(OuvrirLectureOrdres(j.Nom(), 4), 0);
    FermerLectureOrdres();
    EXPECT_TRUE(MemesOrdres(LireOrdresTour(j.Nom(), 3), j.ordres[3]));

    // The evaluation's save of turn 1 forgets turns 2..4; the file ends with its orders.
    auto nouveaux = Ordres(5, 900);
    // An evaluation save of turn 1 truncates after it: DernierTour becomes 1, later positions are
    // cleared, and the five new orders end the file.
    ASSERT_TRUE(EcrireTourEvaluation(*c1.tour, *c1.stats, *c1.tourEv, nouveaux, j.Nom(), 1));
    std::string s = Octets(j.Chemin());
    e = EnteteDe(s);
    EXPECT_EQ(e.DernierTour, 1);
    for (int t = 2; t <= 50; ++t) EXPECT_EQ(e.PositionsTours[t], 0);
    EXPECT_EQ(s.size(), static_cast<size_t>(e.PositionsTours[1] + 215139 + 4 + 5 * 168));
    EXPECT_TRUE(MemesOrdres(LireOrdresTour(j.Nom(), 1), nouveaux));
    // Turn 0's empty section is unaffected by the rewrite of turn 1.
    EXPECT_TRUE(MemesOrdres(LireOrdresTour(j.Nom(), 0), {}));
    EXPECT_TRUE(j.dlg.messages.empty());
}

TEST(Store, OrdersWriterCommitsAtCloseAndOnlyForTheLastTurn) {
    Jeu j;
    j.AjouterTours(2);
    std::string avant = Octets(j.Chemin());
    // Opening succeeds only for the last stored turn. The records are buffered until
    // FermerOrdresTour.
    ASSERT_TRUE(OuvrirOrdresTour(j.Nom(), 2));
    auto v = Ordres(4, 50);
    for (const auto& o : v) EcrireOrdre(o);
    EXPECT_EQ(Octets(j.Chemin()), avant); // nothing written before the close
    FermerOrdresTour();
    std::string s = Octets(j.Chemin());
    TEntetePartie e = EnteteDe(s);
    EXPECT_EQ(s.size(), static_cast<size_t>(e.PositionsTours[2] + 215139 + 4 + 4 * 168));
    EXPECT_TRUE(MemesOrdres(LireOrdresTour(j.Nom(), 2), v));
    // Everything before turn 2's orders section is byte-identical; only the section and the file
    // length change.
    EXPECT_EQ(s.substr(0, static_cast<size_t>(e.PositionsTours[2]) + 215139), avant.substr(0, static_cast<size_t>(e.PositionsTours[2]) + 215139));
    FermerOrdresTour(); // nothing open: nothing happens
    // Once closed, writing an order without an open turn throws.
    EXPECT_THROW(EcrireOrdre(v[0]), RunTimeError);
    EXPECT_EQ(Octets(j.Chemin()), s);
}

TEST(Store, LockRefusesTurnSavesAndChangesNothing) {
    Jeu j;
    j.AjouterTours(3);
    // With the lock at 2, the cases below show turns 0..2 refused whenever a block is given, even
    // with the header, while turn 3 is accepted.
    j.Verrouiller(2);
    auto c = j.partie.Charger(2);
    auto c3 = j.partie.Charger(3);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.entete.TourVerrouille, 2);
    const std::string verrou = "Le tour n'a pu être sauvé car il est verrouillé";
    struct Cas {
        const char* quoi;
        std::function<bool()> faire;
        bool resultat;
        std::string message; // empty: none
    };
    // Header-only saves pass even at a locked or nonexistent turn number.
    std::vector<Cas> cas = {
        {"turn 2", [&] { return EcrireTour(c.tour.get(), nullptr, nullptr, nullptr, nullptr, j.Nom(), 2); }, false, verrou},
        {"turn 0 stats", [&] { return EcrireTour(nullptr, c.stats.get(), nullptr, nullptr, nullptr, j.Nom(), 0); }, false,
         verrou},
        {"evaluation of turn 2",
         [&] { return EcrireTourEvaluation(*c.tour, *c.stats, *c.tourEv, {}, j.Nom(), 2); }, false, verrou},
        {"header and turn 1 given",
         [&] { return EcrireTour(c.tour.get(), nullptr, nullptr, nullptr, &c.entete, j.Nom(), 1); }, false, verrou},
        {"header only, turn 2", [&] { return EcrireTour(nullptr, nullptr, nullptr, nullptr, &c.entete, j.Nom(), 2); },
         true, ""},
        {"header only, turn 99", [&] { return EcrireTour(nullptr, nullptr, nullptr, nullptr, &c.entete, j.Nom(), 99); },
         true, ""},
        {"turn 3", [&] { return EcrireTour(c3.tour.get(), nullptr, nullptr, nullptr, nullptr, j.Nom(), 3); }, true, ""},
    };
    for (const auto& k : cas) {
        j.dlg.Vider();
        std::string avant = Octets(j.Chemin());
        EXPECT_EQ(k.faire(), k.resultat) << k.quoi;
        // An accepted save of an unchanged turn rewrites identical bytes, so the same comparison
        // covers both outcomes.
        EXPECT_EQ(Octets(j.Chemin()), avant) << k.quoi; // refused: untouched; accepted: same bytes again
        if (k.message.empty()) {
            EXPECT_TRUE(j.dlg.messages.empty()) << k.quoi;
        } else {
            ASSERT_EQ(j.dlg.messages.size(), 1u) << k.quoi;
            EXPECT_EQ(j.dlg.DernierUtf8(), k.message) << k.quoi;
        }
    }
    // The orders of a locked last turn.
    j.Verrouiller(3);
    j.dlg.Vider();
    std::string avant = Octets(j.Chemin());
    // The orders writer refuses a locked last turn at open, before anything is buffered.
    EXPECT_FALSE(OuvrirOrdresTour(j.Nom(), 3));
    EXPECT_EQ(j.dlg.DernierUtf8(), "Les ordres n'ont pu être écrits car le tour est verrouillé");
    EXPECT_EQ(Octets(j.Chemin()), avant);
    // Unlocked again through the header, the turn can be saved.
    j.Verrouiller(-1);
    EXPECT_TRUE(EcrireTour(c3.tour.get(), nullptr, nullptr, nullptr, nullptr, j.Nom(), 3));
}

TEST(Store, RefusalsShowTheirTextAndLeaveTheFileAsItWas) {
    Jeu j;
    j.AjouterTours(3);
    auto c = j.partie.Charger(3);
    const std::string nom = j.Nom();
    // Messages show the file name converted to UTF-8, with the .QOR suffix.
    const std::string qor = AnsiVersUtf8(nom) + ".QOR";
    const std::string absent = Joindre(j.partie.Dossier(), "AUTRE");
    struct Cas {
        const char* quoi;
        std::function<long()> faire;
        long resultat;
        std::string message;
    };
    auto lire = [&](int t) { return static_cast<long>(LireTour(c.tour.get(), nullptr, nullptr, nullptr, nullptr, nom, t)); };
    auto ecrire = [&](const std::string& n, int t) {
        return static_cast<long>(EcrireTour(c.tour.get(), c.stats.get(), nullptr, nullptr, nullptr, n, t));
    };
    const std::string hors = " n'existe pas : les tours d'une partie vont de 0 à 50";
    // Reads of turns 6 and 51 both give the not-stored message, while -1 gets the 0..50 range
    // message. Writes past DernierTour + 1 name DernierTour + 1, here turn 4.
    std::vector<Cas> cas = {
        {"read missing game",
         [&] { return static_cast<long>(LireTour(c.tour.get(), nullptr, nullptr, nullptr, nullptr, absent, 0)); }, 0,
         "Erreur : la partie n'est pas stocké dans le fichier " + absent + ".QOR"},
        {"read turn 6", [&] { return lire(6); }, 0, "Erreur : le tour n'est pas stocké dans le fichier " + qor},
        {"read turn 51", [&] { return lire(51); }, 0, "Erreur : le tour n'est pas stocké dans le fichier " + qor},
        {"read turn -1", [&] { return lire(-1); }, 0, "Le tour -1" + hors},
        {"write turn 3 of a missing game", [&] { return ecrire(absent, 3); }, 0,
         "Impossible d'écrire un tour > 0 dans un fichier vide"},
        {"write turn 5 after turn 3", [&] { return ecrire(nom, 5); }, 0,
         "Impossible de sauver la partie\rIl est interdit de sauver la partie à un tour après le \rtour 4"},
        {"write turn 51", [&] { return ecrire(nom, 51); }, 0, "Impossible de sauver la partie\rLe tour 51" + hors},
        {"write turn -1", [&] { return ecrire(nom, -1); }, 0, "Impossible de sauver la partie\rLe tour -1" + hors},
        {"evaluation of turn 5",
         [&] { return static_cast<long>(EcrireTourEvaluation(*c.tour, *c.stats, *c.tourEv, {}, nom, 5)); }, 0,
         "Impossible de sauver la partie\rIl est interdit de sauver la partie à un tour après le \rtour 4"},
        {"evaluation of turn 60",
         [&] { return static_cast<long>(EcrireTourEvaluation(*c.tour, *c.stats, *c.tourEv, {}, nom, 60)); }, 0,
         "Impossible de sauver la partie\rLe tour 60" + hors},
        {"header only of a missing game",
         [&] { return static_cast<long>(EcrireTour(nullptr, nullptr, nullptr, nullptr, &c.entete, absent, 0)); }, 0,
         "Impossible d'accéder au fichier " + absent + ".QOR"},
        {"orders of turn 5", [&] { return static_cast<long>(OuvrirOrdresTour(nom, 5)); }, 0,
         "Erreur écriture des ordres, le tour 5\rdépasse le dernier tour (3dans le fichier"},
        {"orders of turn 1", [&] { return static_cast<long>(OuvrirOrdresTour(nom, 1)); }, 0,
         "Erreur écriture des ordres, le tour 1\rn'est pas le dernier tour stocké (3) dans le fichier"},
        {"orders of turn 51", [&] { return static_cast<long>(OuvrirOrdresTour(nom, 51)); }, 0,
         "Erreur écriture des ordres\rLe tour 51" + hors},
        {"orders of a missing game", [&] { return static_cast<long>(OuvrirOrdresTour(absent, 0)); }, 0,
         "Impossible d'accéder au fichier " + absent + ".QOR"},
        {"read orders of turn 5", [&] { return static_cast<long>(OuvrirLectureOrdres(nom, 5)); }, 0,
         "Le tour 5n'est pas stocké dans le fichier"},
        {"read orders of turn -3", [&] { return static_cast<long>(OuvrirLectureOrdres(nom, -3)); }, 0, "Le tour -3" + hors},
        {"read orders of a missing game", [&] { return static_cast<long>(OuvrirLectureOrdres(absent, 0)); }, 0,
         "Impossible d'accéder au fichier " + absent + ".QOR"},
    };
    for (const auto& k : cas) {
        j.dlg.Vider();
        std::string avant = Octets(j.Chemin());
        EXPECT_EQ(k.faire(), k.resultat) << k.quoi;
        // Closes any reader a case may have left open, so the next case starts clean.
        FermerLectureOrdres();
        ASSERT_EQ(j.dlg.messages.size(), 1u) << k.quoi;
        EXPECT_EQ(j.dlg.DernierUtf8(), k.message) << k.quoi;
        EXPECT_EQ(Octets(j.Chemin()), avant) << k.quoi;
        // No refusal may create the missing game's file.
        EXPECT_FALSE(FichierExiste(absent + ".QOR")) << k.quoi;
    }
    // A refused read of a turn still gives the header.
    TEntetePartie e{};
    // The header is filled even when the turn itself is refused.
    EXPECT_FALSE(LireTour(nullptr, nullptr, nullptr, nullptr, &e, nom, 6));
    EXPECT_EQ(e.DernierTour, 3);
}

TEST(Store, FailedSaveLeavesTheGameFileAsItWas) {
    Jeu j;
    j.AjouterTours(1);
    auto c = j.partie.Charger(1);
    c.tour->Joueurs[1].Score = 999;
    std::string avant = Octets(j.Chemin());
    // The file size limit makes every write beyond 100,000 bytes fail (as a full
    // disk would), for root too.
    struct rlimit ancienne;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &ancienne), 0);
    // SIGXFSZ would otherwise end the process when a write crosses the limit. Ignored, the write
    // fails with an error the store turns into a RunTimeError.
    auto ancienSignal = signal(SIGXFSZ, SIG_IGN);
    struct rlimit basse = ancienne;
    // The file already holds two turns (over 430000 bytes), so any rewrite of it crosses 100000
    // bytes.
    basse.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &basse), 0);
    bool ecrireRefuse = false, evaluationRefusee = false, ordresRefuses = false;
    try {
        EcrireTour(c.tour.get(), c.stats.get(), c.tourEv.get(), nullptr, nullptr, j.Nom(), 1);
    } catch (const RunTimeError&) {
        ecrireRefuse = true;
    }
    try {
        EcrireTourEvaluation(*c.tour, *c.stats, *c.tourEv, Ordres(3, 1), j.Nom(), 2);
    } catch (const RunTimeError&) {
        evaluationRefusee = true;
    }
    try {
        // The orders of the last turn (1) commit at close; the refusal must come from that write.
        if (OuvrirOrdresTour(j.Nom(), 1)) {
            EcrireOrdre(Ordre(1, 1, 1, 1, "A"));
            FermerOrdresTour();
        }
    } catch (const RunTimeError&) {
        ordresRefuses = true;
    }
    // The limit and the handler are restored before the checks, so a failed check cannot leave
    // them in place.
    setrlimit(RLIMIT_FSIZE, &ancienne);
    signal(SIGXFSZ, ancienSignal);
    EXPECT_TRUE(ecrireRefuse);
    EXPECT_TRUE(evaluationRefusee);
    EXPECT_TRUE(ordresRefuses);
    EXPECT_EQ(Octets(j.Chemin()), avant);
    // No temporary file is left beside the game.
    for (const auto& f : std::filesystem::directory_iterator(j.partie.Dossier())) {
        std::string n = f.path().filename().string();
        EXPECT_TRUE(n == "ESSAI.QOR" || n == "ESSAI.NOM") << n;
    }
    // Turn 1 still holds the score 10 from AjouterTours, not 999.
    EXPECT_EQ(j.partie.Charger(1).tour->Joueurs[1].Score, 10);
}

TEST(Store, FileMadeBeforeTurnZeroHadAnOrdersSectionStillReads) {
    Jeu j;
    // The older form: turn 0's blocks end the file, without an orders section.
    std::string s = Octets(j.Chemin());
    // Drops the empty section's 4-byte count, so turn 0's blocks end the file.
    s.resize(s.size() - 4);
    EcrireFichierAtomique(j.Chemin(), s);
    // A missing section reads as zero orders.
    EXPECT_EQ(OuvrirLectureOrdres(j.Nom(), 0), 0);
    FermerLectureOrdres();
    auto c = j.partie.Charger(0);
    ASSERT_TRUE(c.ok);
    auto v = Ordres(2, 7);
    ASSERT_TRUE(EcrireTourEvaluation(*c.tour, *c.stats, *c.tourEv, v, j.Nom(), 1));
    TEntetePartie e = EnteteDe(Octets(j.Chemin()));
    // Turn 1 is appended right after turn 0's blocks; no count is inserted for turn 0.
    EXPECT_EQ(e.PositionsTours[1], 12539 + 215139);
    EXPECT_TRUE(LireOrdresTour(j.Nom(), 0).empty());
    EXPECT_TRUE(MemesOrdres(LireOrdresTour(j.Nom(), 1), v));
    EXPECT_TRUE(j.partie.Charger(1).ok);
    EXPECT_TRUE(j.dlg.messages.empty());
}

TEST(Store, GameFileIsFoundWithoutRegardToCaseAndKeepsItsName) {
    Jeu j;
    std::string bas = Joindre(j.partie.Dossier(), "essai.qor");
    // The game's file is found whatever the case of its name, and a save rewrites it under that
    // same name.
    std::filesystem::rename(j.Chemin(), bas);
    EXPECT_EQ(CheminPartie(j.Nom()), bas);
    auto c = j.partie.Charger(0);
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(EcrireTour(c.tour.get(), nullptr, nullptr, nullptr, nullptr, j.Nom(), 0));
    EXPECT_TRUE(std::filesystem::exists(bas));
    // No upper-case twin is created beside it.
    EXPECT_FALSE(std::filesystem::exists(j.Chemin()));
    EXPECT_TRUE(j.dlg.messages.empty());
}

TEST(Store, DamagedHeaderIsARunTimeErrorNotACrash) {
    Jeu j;
    std::string s = Octets(j.Chemin());
    TEntetePartie e = EnteteDe(s);
    e.DernierTour = 1;
    e.PositionsTours[1] = 50000000; // beyond the end of the file
    // Writes the damaged header back at offset 4 so the turn 1 entry points past the end.
    std::memcpy(&s[4], &e, sizeof e);
    EcrireFichierAtomique(j.Chemin(), s);
    auto t = Bloc<TTour>();
    // Each entry point checks the position against the file size and throws rather than reading
    // out of range.
    EXPECT_THROW(LireTour(t.get(), nullptr, nullptr, nullptr, nullptr, j.Nom(), 1), RunTimeError);
    EXPECT_THROW(OuvrirLectureOrdres(j.Nom(), 1), RunTimeError);
    EXPECT_THROW(EcrireTour(t.get(), nullptr, nullptr, nullptr, nullptr, j.Nom(), 1), RunTimeError);
    FermerLectureOrdres();
    // None of the failing calls touched the file.
    EXPECT_EQ(Octets(j.Chemin()), s);
}
