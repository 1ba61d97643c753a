// Damaged inputs: game files cut or scrambled, turn blocks holding values outside
// their bounds, names, order and message files with odd bytes. Whatever they hold,
// every command of the store, the evaluation, the report and the data files ends
// normally, with a refusal or with a RunTimeError, and a game file is left exactly
// as it was by a command that refused or failed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <typeinfo>
#include <vector>

#include "data/atomique.h"
#include "data/codepage.h"
#include "data/noms.h"
#include "data/platform.h"
#include "data/store.h"
#include "engine/evaluation.h"
#include "fixtures/partie.h"
#include "reports/donnees.h"
#include "reports/imprime.h"

namespace qorvel {
namespace {

// The three outcomes of a command. Ok means it returned true and Refus means it returned false.
// Erreur means it threw a RunTimeError, or any other exception, which Executer has already
// recorded as a failure.
enum class Fin { Ok, Refus, Erreur };

// Runs one command: true = done, false = refused, RunTimeError = failed. Any other
// exception is a fault of the command.
Fin Executer(const std::string& quoi, const std::function<bool()>& commande) {
    // Only a RunTimeError counts as an expected failure. Any other std::exception is reported with
    // its dynamic type name and its text, and an exception of no std type is reported too. Both
    // then fall through to the final return, so the caller still gets an outcome and can go on
    // with its own checks.
    try {
        return commande() ? Fin::Ok : Fin::Refus;
    } catch (const RunTimeError&) {
        return Fin::Erreur;
    } catch (const std::exception& e) {
        ADD_FAILURE() << quoi << ": " << typeid(e).name() << ": " << e.what();
    } catch (...) {
        ADD_FAILURE() << quoi << ": exception of an unknown type";
    }
    // Reached only after an unexpected exception has been recorded. Erreur lets the caller, for
    // example Ecrivant, still compare the game file with its bytes from before the command.
    return Fin::Erreur;
}

// The evaluation turns every exception into a failed outcome: one that does not
// come from a RunTimeError shows the library's own English text.
bool MessageDeBibliotheque(const std::string& m) {
    // Fragments that appear in the texts of standard library exceptions, such as an out_of_range
    // thrown by at() or a failed stoi. A match means the evaluation turned a library exception
    // into its failure message instead of one of its own RunTimeError texts.
    for (const char* s : {"basic_string", "vector", "stoi", "stol", "bad_", "std::", "map::at", "out_of_range"})
        if (m.find(s) != std::string::npos) return true;
    return false;
}

// Writes v at pos as four bytes, low byte first. For example, v = 168 gives A8 00 00 00 and v = -1
// gives FF FF FF FF. When pos + 4 passes the end of s, as on a file cut short, nothing is written,
// so a damage never lengthens the string or writes past it.
void Poser32(std::string& s, size_t pos, int32_t v) {
    if (pos + 4 > s.size()) return;
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) s[pos + static_cast<size_t>(i)] = static_cast<char>(u >> (8 * i));
}
// The 16-bit form, low byte first. For example, v = 32767 puts FF at pos and 7F at pos + 1. A
// write that would pass the end is skipped, just as in Poser32.
void Poser16(std::string& s, size_t pos, int16_t v) {
    if (pos + 2 > s.size()) return;
    auto u = static_cast<uint16_t>(v);
    s[pos] = static_cast<char>(u & 0xFF);
    s[pos + 1] = static_cast<char>(u >> 8);
}

// Two turns stored (0 and 1, with orders), names and message files: the game the
// cases damage.
class Robustesse : public ::testing::Test {
protected:
    // Builds game TEST. Turn 0 has three players, four worlds linked in a chain 1-2-3-4, four
    // fleets, two treasures and one world name. The orders of turn 1 are then evaluated, so the
    // file holds two stored turns, which the damage cases need (PositionsTours[1], the orders of
    // turn 1). An ASSERT here ends SetUp and the test body does not run.
    void SetUp() override {
        partie.AjouterJoueur("Éloïse", "Elo", Empereur, 1);
        partie.AjouterJoueur("Bob", "Bobby", Pirate, 2);
        partie.AjouterJoueur("Zoé", "Zo", Explorateur, 3);
        partie.AjouterMonde(1, 1, 1, 50, 5);
        partie.AjouterMonde(3, 1, 2, 50, 5);
        partie.AjouterMonde(3, 3, 3, 40, 2);
        partie.AjouterMonde(5, 4);
        partie.Relier(1, 2);
        partie.Relier(2, 3);
        partie.Relier(3, 4);
        partie.AjouterFlotte(1, 1, 5, 2);
        partie.AjouterFlotte(2, 2, 3);
        partie.AjouterFlotte(3, 3, 4);
        partie.AjouterFlotte(0, 4, 2);
        partie.PlacerTresor(5, 1, true);
        partie.PlacerTresor(7, 4);
        partie.AjouterNomMonde("Alpha");
        partie.Ecrire();
        // Orders are given per player, each between an @Begin Player line and an @End line.
        partie.EcrireOrdres(1, "@Begin Player 01\nF 1 P\nM 1 C 5 VI\nM 4 = \"Nouvelle Terre\"\n@End\n"
                               "@Begin Player 02\nF 2 * M\nDECLARE 1 ALLIE\n@End\n");
        // The evaluation must store turn 1. Otherwise the file has no second turn, so pos1 and
        // ordres1 would have nothing to point at.
        const TResultatEvaluation r = EvaluerTour(partie.Nom(), 1, partie.Dossier());
        ASSERT_EQ(r.Issue, IssueEvaluation::TourStocke) << r.Message;
        // jeu and noms are the undamaged bytes that every case starts from. t1 holds turn 1 and
        // the header as read back, and the cases use it both for the offsets they damage and for
        // the blocks they save again.
        jeu = LireFichier(Chemin(".QOR"));
        noms = Lire(Chemin(".NOM"));
        t1 = partie.Charger(1);
        ASSERT_TRUE(t1.ok);
    }

    // The three blocks of turn t as read ("" when the store refuses or fails).
    std::string BlocsLus(int t) const {
        // The three blocks are joined as raw bytes so that two reads of the same turn compare byte
        // for byte. An empty string stands for a turn that could not be read, and callers skip
        // such turns when comparing.
        try {
            auto c = partie.Charger(t);
            if (!c.ok) return "";
            // Each block is copied by its sizeof, padding included. Two reads match only if every
            // byte of the three structures is the same.
            return std::string(reinterpret_cast<const char*>(c.tour.get()), sizeof(TTour)) +
                   std::string(reinterpret_cast<const char*>(c.stats.get()), sizeof(TStats)) +
                   std::string(reinterpret_cast<const char*>(c.tourEv.get()), sizeof(TTourEv));
        } catch (const RunTimeError&) {
            return "";
        }
    }

    // For example, ext ".QOR" gives the folder joined with "TEST.QOR".
    std::string Chemin(const std::string& ext) const { return Joindre(partie.Dossier(), partie.Nom() + ext); }
    // A file's bytes in one read ("" when missing).
    static std::string Lire(const std::string& chemin) {
        // The file is opened at its end so that tellg gives its size. The string is sized to that,
        // then filled by one read from the start. A missing file and an empty file both give "".
        std::ifstream f(chemin, std::ios::binary | std::ios::ate);
        if (!f) return "";
        std::string s(static_cast<size_t>(f.tellg()), '\0');
        f.seekg(0);
        f.read(s.data(), static_cast<std::streamsize>(s.size()));
        return s;
    }
    std::string Jeu() const { return Lire(Chemin(".QOR")); }
    // Puts a file's bytes in place, quicker than a save (nothing to keep safe here).
    static void Poser(const std::string& chemin, const std::string& octets) {
        // Truncates and writes directly, with no temporary file. An ASSERT failure here returns
        // only from Poser, but it is still recorded, so the HasFailure checks in the loops stop
        // them.
        std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
        f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
        ASSERT_TRUE(f.good()) << chemin;
    }
    void PoserJeu(const std::string& octets) const { Poser(Chemin(".QOR"), octets); }
    void PoserNoms(const std::string& octets) const { Poser(Chemin(".NOM"), octets); }

    // A command that may write the game file: refused or failed, the file is as before.
    Fin Ecrivant(const std::string& quoi, const std::function<bool()>& commande) {
        // The snapshot is taken inside the call, after any damage the caller made. A successful
        // command may change the file. A refused or failed one must leave exactly these bytes.
        const std::string avant = Jeu();
        const Fin f = Executer(quoi, commande);
        if (f != Fin::Ok) {
            EXPECT_TRUE(Jeu() == avant) << quoi << ": game file changed";
        }
        return f;
    }

    // The evaluation of turn t: stored, or the game file and the names file as before.
    void Evaluer(const std::string& cas, int t) {
        // Both files are read before the run because a run that does not store its turn must leave
        // them byte for byte. The lambda always returns true, so the outcome is judged from r and
        // not from Executer.
        const std::string avant = Jeu(), nomsAvant = Lire(Chemin(".NOM"));
        TResultatEvaluation r;
        Executer(cas + " EvaluerTour", [&] {
            r = EvaluerTour(partie.Nom(), t, partie.Dossier());
            return true;
        });
        // A failed run must carry a message of its own. Library text in it means some exception
        // escaped the evaluation's own checks.
        if (r.Issue == IssueEvaluation::Echec) {
            EXPECT_FALSE(MessageDeBibliotheque(r.Message)) << cas << ": " << r.Message;
        }
        // Stocke() is false for every outcome but a stored turn. All of those, the refusals
        // included, must leave the game file and the names file untouched.
        if (!r.Stocke()) {
            EXPECT_TRUE(Jeu() == avant) << cas << ": game file changed by a run that did not store its turn";
            EXPECT_TRUE(Lire(Chemin(".NOM")) == nomsAvant) << cas << ": names file changed";
        }
    }

    // The report of every player and the data files of turn t; the game file is only read.
    void Rapports(const std::string& cas, int t) {
        // Both commands run even when the first one fails, and a refusal or a RunTimeError from
        // either is accepted. Only an exception of another type, or a change to the game file,
        // fails the case.
        const std::string avant = Jeu();
        Executer(cas + " ImprimerTour", [&] {
            ImprimerTour(partie.Nom(), t, 0, partie.Dossier(), NomFichierRapport(partie.Dossier(), partie.Nom(), 0, t),
                         ImprCreer);
            return true;
        });
        Executer(cas + " GenererFichiersDonnees", [&] {
            GenererFichiersDonnees(partie.Nom(), partie.Dossier(), t, 0, true);
            return true;
        });
        EXPECT_TRUE(Jeu() == avant) << cas << ": game file changed by a report";
    }

    // The fixture's game, "TEST", in its own folder. The recorded dialogues keep the messages the
    // commands show, so none reaches the screen. The scripted random source stays in place for
    // every evaluation the cases run.
    test::PartieTest partie{"TEST"};
    test::DialoguesEnregistres dialogues;
    test::AleatoireScripte aleatoire;
    std::string jeu, noms;
    // Turn 1 as loaded in SetUp: header, blocks and grid, kept unchanged for the whole test.
    test::PartieTest::Charge t1;
};

// Every command of the store, the evaluation and the reports on a damaged game file.
TEST_F(Robustesse, FichierDePartieEndommage) {
    // Offsets into the file. The turn positions are read as signed 32-bit values, and each turn's
    // orders section starts TailleTourStocke bytes after the turn's position. The header fields
    // are located at PosEntete plus their offset in TEntetePartie.
    const size_t taille = jeu.size();
    const TEntetePartie& e = t1.entete;
    const size_t pos0 = static_cast<size_t>(int32_t(e.PositionsTours[0]));
    const size_t pos1 = static_cast<size_t>(int32_t(e.PositionsTours[1]));
    const size_t ordres0 = pos0 + TailleTourStocke, ordres1 = pos1 + TailleTourStocke;
    const size_t offDernier = PosEntete + offsetof(TEntetePartie, DernierTour);
    const size_t offVerrou = PosEntete + offsetof(TEntetePartie, TourVerrouille);
    const size_t offPositions = PosEntete + offsetof(TEntetePartie, PositionsTours);
    // Twelve cut lengths, one per genre-0 case. They fall on the empty file, inside the header, at
    // the grid, just before and at the first turn, inside turn 0 and its orders, at turn 1, inside
    // turn 1's blocks, just past the orders size of turn 1, inside those orders, and one byte
    // short of the whole file.
    const size_t coupes[] = {0,           10,      static_cast<size_t>(PosGrille), static_cast<size_t>(PosPremierTour) - 1,
                             static_cast<size_t>(PosPremierTour), pos0 + 100, ordres0 + 2, pos1, pos1 + 200000,
                             ordres1 + 4, ordres1 + 100, taille - 1};
    // Edge values for the 16-bit and 32-bit fields. Cast to int16_t, several of them collapse:
    // 65535 and INT32_MAX both become -1, and INT32_MIN becomes 0. Case 4 also multiplies each of
    // them by 168.
    const int32_t grands[] = {0, -1, 1, 2, 50, 51, -32768, 32767, 65535, INT32_MIN, INT32_MAX, 167, 168, 169};
    // A fixed seed gives the same 96 files on every run, so the "cas N" named in a failure can be
    // replayed.
    std::mt19937 gen(20261215);
    auto tirage = [&](size_t n) { return static_cast<size_t>(gen() % n); };

    // Each case starts from the undamaged bytes. genre = cas % 8 gives each kind of damage 12
    // cases.
    for (int cas = 0; cas < 96; ++cas) {
        std::string s = jeu;
        const int genre = cas % 8;
        switch (genre) {
        case 0: // cut at a place that matters, or anywhere
            // For genre 0, cas is 0, 8, ..., 88, so cas / 8 runs 0 to 11 and takes each cut of
            // coupes once.
            s.resize(cas < 8 * 12 ? coupes[cas / 8] : tirage(taille));
            break;
        case 1:
            Poser16(s, offDernier, static_cast<int16_t>(grands[tirage(std::size(grands))]));
            break;
        case 2:
            Poser16(s, offVerrou, static_cast<int16_t>(grands[tirage(std::size(grands))]));
            break;
        case 3: { // a turn placed elsewhere: first on another turn, then anywhere
            // Cases 3, 11 and 19. Case 3 places turn 0 at pos1, that is on turn 1. Case 11 places
            // turn 1 at pos0. Case 19 places turn 1 on the last byte of turn 0's stored bytes.
            if (cas < 24) {
                const int32_t autre[] = {static_cast<int32_t>(pos1), static_cast<int32_t>(pos0),
                                         static_cast<int32_t>(pos0 + TailleTourStocke - 1)};
                Poser32(s, offPositions + (cas < 8 ? 0 : 4), autre[cas / 8]);
                break;
            }
            // Positions outside the file, at or just before its end, one byte off a turn, on
            // another turn, on the orders of turn 1, or random.
            const int32_t places[] = {0,
                                      -1,
                                      INT32_MIN,
                                      INT32_MAX,
                                      static_cast<int32_t>(taille),
                                      static_cast<int32_t>(taille) - 1,
                                      static_cast<int32_t>(pos0) + 1,
                                      static_cast<int32_t>(pos1),
                                      static_cast<int32_t>(pos0),
                                      static_cast<int32_t>(ordres1),
                                      static_cast<int32_t>(gen())};
            // tirage(3) picks the position entry of turn 0, 1 or 2, which lie 4 bytes apart.
            Poser32(s, offPositions + 4 * tirage(3), places[tirage(std::size(places))]);
            break;
        }
        case 4: { // the size of an orders section
            // The product is computed as an unsigned value, so it wraps instead of overflowing.
            // For example, 2 gives 336, and INT32_MAX wraps to a large value that is then written
            // as its low 32 bits. A quarter of the cases use a random value instead.
            const int32_t v = tirage(4) == 0 ? static_cast<int32_t>(gen()) : static_cast<int32_t>(static_cast<uint32_t>(grands[tirage(std::size(grands))]) * 168u);
            // Damages the first four bytes of the orders section of turn 0 or of turn 1.
            Poser32(s, tirage(2) ? ordres0 : ordres1, v);
            break;
        }
        case 5: // the size prefixes of the blocks
            // Each of the three blocks of turn 1 is preceded by a 4-byte prefix. The prefix before
            // TTour is at pos1, the one before TStats is 4 bytes past TTour, and the one before
            // TTourEv is 8 bytes past TTour and TStats. Each is chosen one time in three.
            Poser32(s, pos1 + (tirage(3) == 0 ? 0 : tirage(2) ? 4 + sizeof(TTour) : 8 + sizeof(TTour) + sizeof(TStats)),
                    grands[tirage(std::size(grands))]);
            break;
        case 6: // random bytes in the header, the grid or the turns
            for (int k = 0; k < 8; ++k) {
                // One byte in four falls before the first turn, in the header or the grid. The
                // rest fall anywhere. The length is unchanged, so every index stays inside s.
                size_t p = tirage(4) == 0 ? tirage(static_cast<size_t>(PosPremierTour)) : tirage(taille);
                s[p] = static_cast<char>(gen());
            }
            break;
        default: // nothing but random bytes
            // Genre 7: a quarter of the files are under 300 bytes, the others shorter than the
            // game file, and every byte is random.
            s.resize(tirage(4) == 0 ? tirage(300) : tirage(taille));
            for (char& c : s) c = static_cast<char>(gen());
            break;
        }
        const std::string nom = "cas " + std::to_string(cas);
        SCOPED_TRACE(nom);

        // Each read fills fresh blocks and a zeroed header, so nothing from an earlier read can
        // hide a bad one.
        auto lire = [&](int t) {
            auto c = test::Bloc<TTour>();
            auto st = test::Bloc<TStats>();
            auto ev = test::Bloc<TTourEv>();
            auto g = test::Bloc<TGrilleUnivers>();
            TEntetePartie en{};
            return LireTour(c.get(), st.get(), ev.get(), g.get(), &en, partie.NomFichier(), t);
        };
        PoserJeu(s);
        // Turns 0 and 1 are stored, turn 2 lies just past the last one, and turn 51 is far beyond
        // it. Any of done, refused or a RunTimeError is accepted.
        for (int t : {0, 1, 2, 51}) Executer(nom + " LireTour", [&] { return lire(t); });
        // Null block pointers: the header alone is read.
        Executer(nom + " LireTour entete", [&] {
            TEntetePartie en{};
            return LireTour(nullptr, nullptr, nullptr, nullptr, &en, partie.NomFichier(), 0);
        });
        Executer(nom + " LireOrdresTour", [&] {
            (void)LireOrdresTour(partie.NomFichier(), 0);
            (void)LireOrdresTour(partie.NomFichier(), 1);
            return true;
        });
        // Exactly as many orders as the opening announces are read, then the reading is closed. A
        // RunTimeError midway skips the close.
        Executer(nom + " LireOrdre", [&] {
            const int n = OuvrirLectureOrdres(partie.NomFichier(), 1);
            TOrdre o;
            for (int i = 0; i < n; ++i) LireOrdre(o);
            FermerLectureOrdres();
            return true;
        });

        // Saves: a save that succeeds gives back what it wrote, and the turns
        // before it that could be read are read as before.
        const int tEcrit = genre == 3 && cas < 24 ? 1 : static_cast<int>(tirage(3));
        // The turns before the one saved are read from the damaged file before the save, so the
        // save can be checked not to change them.
        std::vector<std::string> avant;
        // Each writing command starts again from the damaged bytes, because the previous one may
        // have rewritten the file.
        PoserJeu(s);
        for (int t = 0; t < tEcrit; ++t) avant.push_back(BlocsLus(t));
        // A successful save wrote t1's blocks, so turn tEcrit must read back as turn 1 does. Every
        // earlier turn that was readable before must read back identical. Turns that were
        // unreadable before are not compared.
        auto verifier = [&](const char* quoi) {
            auto c = partie.Charger(tEcrit);
            EXPECT_TRUE(c.ok && std::memcmp(c.tour.get(), t1.tour.get(), sizeof(TTour)) == 0)
                << quoi << ": turn " << tEcrit << " saved but not read back";
            for (int t = 0; t < tEcrit; ++t) {
                if (!avant[static_cast<size_t>(t)].empty()) {
                    EXPECT_TRUE(BlocsLus(t) == avant[static_cast<size_t>(t)])
                        << quoi << ": the save of turn " << tEcrit << " changed turn " << t;
                }
            }
        };
        // No grid and no header are passed, so only the turn's blocks are written. For the first
        // three genre-3 cases the saved turn is 1, the turn whose position was moved.
        if (Ecrivant(nom + " EcrireTour", [&] {
                return EcrireTour(t1.tour.get(), t1.stats.get(), t1.tourEv.get(), t1.grille.get(), nullptr,
                                  partie.NomFichier(), tEcrit);
            }) == Fin::Ok)
            verifier("EcrireTour");
        PoserJeu(s);
        // The undamaged header of t1 is written over the damaged file. Any outcome is accepted,
        // but a refused or failed one must leave the file unchanged.
        Ecrivant(nom + " EcrireTour entete", [&] {
            return EcrireTour(nullptr, nullptr, nullptr, nullptr, &e, partie.NomFichier(), 0);
        });
        PoserJeu(s);
        const std::vector<TOrdre> ordres(3, test::Ordre(1, 0, "F 1 P"));
        // On success, turn tEcrit must hold exactly the three orders just saved.
        if (Ecrivant(nom + " EcrireTourEvaluation", [&] {
                return EcrireTourEvaluation(*t1.tour, *t1.stats, *t1.tourEv, ordres, partie.NomFichier(), tEcrit);
            }) == Fin::Ok) {
            EXPECT_EQ(LireOrdresTour(partie.NomFichier(), tEcrit).size(), 3u);
            verifier("EcrireTourEvaluation");
        }
        PoserJeu(s);
        // The incremental orders protocol on turn 1: open, write three orders, close. A refused
        // opening counts as a refusal, and the orders are not written.
        Ecrivant(nom + " ordres", [&] {
            if (!OuvrirOrdresTour(partie.NomFichier(), 1)) return false;
            for (const TOrdre& o : ordres) EcrireOrdre(o);
            FermerOrdresTour();
            return true;
        });

        PoserJeu(s);
        // Even cases evaluate turn 1 again, and odd cases evaluate turn 2, the one after the last
        // stored turn.
        Evaluer(nom, 1 + cas % 2); // the next turn, or a re-evaluation
        PoserJeu(s);
        // The names file is put back because a stored evaluation may have rewritten it, and the
        // reports read it.
        PoserNoms(noms);
        Rapports(nom, 1);
        // The loop stops at the first case that recorded a failure. The SCOPED_TRACE then names
        // that case alone.
        if (HasFailure()) break;
    }
}

// Orders of turn 2 that reach most phases.
const char* const OrdresTour2 =
    "@Begin Player 01\nA : 2\nF 1 P\nM 1 C 5 VI\nM 1 C 2 VC F 1\nM 1 C 3 I\nF 1 * 2\nF 1 D MP\nF 1 C 2 N\n"
    "F 1 X F 2\nVI M 1 S M 2\nM 1 T 1 R VI\nT 5 M\nF 1 C : 2\nM 1 C : 3\nM 1 E 5 P M 2\nF 1 L BOMBE\n"
    "M 2 = \"Beta\"\n@End\n"
    "@Begin Player 02\nF 2 X M\nF 2 * 1 * 2\nM 2 C 10 VP\nVP M 2 X C\nM 2 P\nF 2 C BOMBE\nF 2 D PC\n@End\n"
    "@Begin Player 03\nE : 1\nF 3 * 4\nF 3 E 2 VC P\nVI M 3 X F 2\nM 3 C 1 E 2\nF 3 C P\nT 7 F 3\n@End\n";

// A header that places a turn over another, or a last turn cut short: a save
// would overwrite or run into another stored turn, so it fails and changes nothing.
TEST_F(Robustesse, SauvegardeSurTourEmpieteOuCoupe) {
    // Position entries are 32-bit, so +4 selects the entry of turn 1.
    const size_t pos0 = static_cast<size_t>(int32_t(t1.entete.PositionsTours[0]));
    const size_t pos1 = static_cast<size_t>(int32_t(t1.entete.PositionsTours[1]));
    const size_t offPos1 = PosEntete + offsetof(TEntetePartie, PositionsTours) + 4;
    struct Ligne {
        const char* nom;
        std::function<void(std::string&)> abimer;
        int tour;
    };
    // The first two damages make turn 1 overlap turn 0, and the save targets turn 1. The third
    // cuts the file inside turn 1, and the save targets turn 2, which would come after it.
    const Ligne lignes[] = {
        {"turn 1 on turn 0", [&](std::string& s) { Poser32(s, offPos1, static_cast<int32_t>(pos0)); }, 1},
        {"turn 1 in the end of turn 0",
         [&](std::string& s) { Poser32(s, offPos1, static_cast<int32_t>(pos0 + TailleTourStocke - 1)); }, 1},
        {"last turn cut", [&](std::string& s) { s.resize(pos1 + 200000); }, 2},
    };
    const std::vector<TOrdre> ordres(1, test::Ordre(1, 0, "F 1 P"));
    for (const Ligne& l : lignes) {
        SCOPED_TRACE(l.nom);
        std::string s = jeu;
        l.abimer(s);
        PoserJeu(s);
        // A refusal is not enough here: both saves must end with a RunTimeError. Ecrivant also
        // checks the bytes are unchanged.
        EXPECT_EQ(Ecrivant("EcrireTour", [&] {
                      return EcrireTour(t1.tour.get(), t1.stats.get(), t1.tourEv.get(), nullptr, nullptr,
                                        partie.NomFichier(), l.tour);
                  }),
                  Fin::Erreur);
        EXPECT_EQ(Ecrivant("EcrireTourEvaluation", [&] {
                      return EcrireTourEvaluation(*t1.tour, *t1.stats, *t1.tourEv, ordres, partie.NomFichier(),
                                                  l.tour);
                  }),
                  Fin::Erreur);
        // The evaluation of the same turn may end in any outcome. If it does not store, both files
        // must be as before.
        Evaluer(l.nom, l.tour);
    }
}

// Names read from names files of odd shapes: a line is what ends with LF (a CR
// before it is dropped), a last line without its end counts, a line is cut to 255.
TEST(NomsEtranges, LignesLuesEtAjoutees) {
    // LireNom and AjouterNom take the path without ".NOM", which is why the contents are written
    // to fichier + ".NOM".
    test::DossierTemp d;
    const std::string fichier = d.Fichier("NOMS");
    struct Ligne {
        std::string contenu;
        int numero;
        std::string nom;
    };
    const Ligne lignes[] = {
        {"Alpha\r\nBeta", 2, "Beta"},
        {"Alpha\r\nBeta", 3, ""},
        {"A\n\nB\r\n", 2, ""},
        {"A\n\nB\r\n", 3, "B"},
        {"A\n\nB\r\n", 4, ""},
        {"\r", 1, ""},
        {"", 1, ""},
        {"A\r\r\nB", 1, "A\r"},
        {"A\rB\rC", 1, "A\rB\rC"},
        {"A\rB\rC", 2, ""},
        {std::string("a\0b\r\n", 5), 1, std::string("a\0b", 3)},
        {std::string(300, 'x') + "\r\ny", 1, std::string(255, 'x')},
        {std::string(300, 'x') + "\r\ny", 2, "y"},
        {"A\r\nB", 0, ""},
        {"A\r\nB", -3, ""},
        {"A\r\nB", 32767, ""},
    };
    for (const Ligne& l : lignes) {
        // Written with a temporary file and a rename, so each line of the table reads a whole
        // file.
        EcrireFichierAtomique(fichier + ".NOM", l.contenu);
        EXPECT_EQ(LireNom(l.numero, fichier), l.nom) << l.numero << " of [" << l.contenu.substr(0, 20) << "]";
    }
    // An appended name comes after a last line without its end, with its number.
    for (const auto& [contenu, numero] : std::vector<std::pair<std::string, int>>{
             {"", 1}, {"A", 2}, {"A\r\n", 2}, {"A\rB", 2}, {"A\n\n", 3}}) {
        EcrireFichierAtomique(fichier + ".NOM", contenu);
        EXPECT_EQ(AjouterNom("Zed", fichier), numero) << "[" << contenu << "]";
        EXPECT_EQ(LireNom(numero, fichier), "Zed") << "[" << contenu << "]";
    }
}

// The orders protocols used out of order, or with the game file changed between
// the opening and the closing: a RunTimeError, and the file stays as it was.
TEST_F(Robustesse, ProtocolesDesOrdresHorsDeLeurOrdre) {
    const TOrdre o = test::Ordre(1, 0, "F 1 P");
    TOrdre lu;
    // Writing an order with no opening must throw and leave the game file unchanged.
    EXPECT_EQ(Ecrivant("EcrireOrdre sans ouverture", [&] {
                  EcrireOrdre(o);
                  return true;
              }),
              Fin::Erreur);
    EXPECT_EQ(Executer("LireOrdre sans ouverture", [&] {
                  LireOrdre(lu);
                  return true;
              }),
              Fin::Erreur);
    // Reading one order past the announced count must throw.
    EXPECT_EQ(Executer("LireOrdre au-delà", [&] {
                  const int n = OuvrirLectureOrdres(partie.NomFichier(), 1);
                  for (int i = 0; i <= n; ++i) LireOrdre(lu);
                  return true;
              }),
              Fin::Erreur);
    // Called outside Executer because the exception left the reading open, and the next checks
    // need it closed.
    FermerLectureOrdres();
    // Only the absence of an unexpected exception type is checked. Whether closing with nothing
    // open succeeds or fails is not asserted.
    Executer("FermerOrdresTour sans ouverture", [&] {
        FermerOrdresTour();
        return true;
    });
    // None of these misuses may have touched the game file.
    EXPECT_TRUE(Jeu() == jeu);

    // Changed between the opening and the closing: cut inside turn 1, or turn 2 added.
    const std::function<void()> changements[] = {
        [&] { PoserJeu(jeu.substr(0, jeu.size() - 100000)); },
        [&] {
            // Adds turn 2 through a save while the orders of turn 1 are still open for writing.
            ASSERT_TRUE(EcrireTour(t1.tour.get(), t1.stats.get(), t1.tourEv.get(), nullptr, nullptr,
                                   partie.NomFichier(), 2));
        },
    };
    for (const auto& changer : changements) {
        // Each change starts from the undamaged file. The opening must succeed, and one order is
        // written before the file is changed under it.
        PoserJeu(jeu);
        ASSERT_TRUE(OuvrirOrdresTour(partie.NomFichier(), 1));
        EcrireOrdre(o);
        changer();
        // Ecrivant takes its snapshot after the change, so the closing must fail and leave the
        // changed file exactly as the change left it.
        EXPECT_EQ(Ecrivant("FermerOrdresTour", [&] {
                      FermerOrdresTour();
                      return true;
                  }),
                  Fin::Erreur);
    }
}

// Turn blocks holding values outside their bounds, stored through the store as
// turn 1 (sometimes with damaged orders), then evaluated and reported.
TEST_F(Robustesse, BlocsDeTourHorsBornes) {
    // The orders of turn 2 are written once. Every evaluation of turn 2 in the loop reads them.
    partie.EcrireOrdres(2, OrdresTour2);
    const std::vector<TOrdre> ordres1 = LireOrdresTour(partie.NomFichier(), 1);
    // A fixed seed makes the 80 cases the same on every run.
    std::mt19937 gen(1512);
    auto tirage = [&](size_t n) { return static_cast<size_t>(gen() % n); };
    // Returns one of the listed values, each with the same chance.
    auto choix = [&](std::initializer_list<int> v) { return *(v.begin() + tirage(v.size())); };

    // Each case damages fresh copies of t1's blocks and orders, so no damage carries over to the
    // next case.
    for (int cas = 0; cas < 80; ++cas) {
        auto t = std::make_unique<TTour>(*t1.tour);
        auto st = std::make_unique<TStats>(*t1.stats);
        auto ev = std::make_unique<TTourEv>(*t1.tourEv);
        auto g = std::make_unique<TGrilleUnivers>(*t1.grille);
        std::vector<TOrdre> ordres = ordres1;
        // One to three damages per case.
        const int nb = 1 + static_cast<int>(tirage(3));
        std::string quoi;
        for (int k = 0; k < nb; ++k) {
            // Three times in four the player is one of the three in play (1 to 3). Otherwise it is
            // any slot up to MaxJoueurs.
            const int p = tirage(4) ? 1 + static_cast<int>(tirage(3)) : 1 + static_cast<int>(tirage(MaxJoueurs));
            const int w = 1 + static_cast<int>(tirage(4)), f = 1 + static_cast<int>(tirage(4));
            TMonde& m = t->Mondes[w];
            TFlotte& fl = t->Flottes[f];
            // Each damage kind is shifted by 7 from the previous one, so a case mixes different
            // kinds. For example, cas 5 with three damages gives kinds 5, 12 and 19. Kind 31 is
            // the default branch, which damages the orders.
            const int genre = (cas + k * 7) % 32;
            quoi += " " + std::to_string(genre);
            switch (genre) {
            case 0: t->NbJoueurs.Brut(static_cast<int16_t>(choix({-1, 0, 33, 32767, -32768, 32, 4}))); break;
            case 1: t->NbMondes.Brut(static_cast<int16_t>(choix({-1, 0, 1025, 32767, 1024, 5}))); break;
            case 2: t->NbFlottes.Brut(static_cast<int16_t>(choix({-1, 0, 1025, 32767, 1024, 5}))); break;
            case 3: m.Proprio.Brut(static_cast<int16_t>(choix({-1, 4, 33, 32767, -32768}))); break;
            case 4:
                // The values include w itself, a world linked to its own slot.
                m.Connexions[1 + static_cast<long long>(tirage(8))].Brut(
                    static_cast<int16_t>(choix({-1, 0, 5, 1025, 32767, w, -32768})));
                break;
            case 5: m.NomIndex.Brut(static_cast<int16_t>(choix({-1, 2, 1000, 32767, -32768}))); break;
            case 6: (tirage(2) ? m.X : m.Y).v = static_cast<uint8_t>(choix({0, 6, 33, 255})); break;
            case 7: fl.Localisation.Brut(static_cast<int16_t>(choix({-1, 0, 5, 1025, 32767, -32768}))); break;
            case 8: fl.Proprio.v = static_cast<uint8_t>(choix({0, 4, 33, 255})); break;
            case 9: t->Joueurs[p].Classe.Brut(static_cast<int16_t>(choix({0, -1, 8, 32767, -32768}))); break;
            case 10: t->Joueurs[p].MondeDepart.Brut(static_cast<int16_t>(choix({-1, 0, 5, 1025, 32767}))); break;
            case 11:
                t->Joueurs[p].NiveauxTech[1 + static_cast<long long>(tirage(6))].Brut(
                    static_cast<int16_t>(choix({-1, 0, 70, 200, 32767, -32768})));
                break;
            case 12: {
                // The pointers let one random choice damage any of these fields with the same
                // code.
                Int16* champs[] = {&t->Joueurs[p].CA, &t->Joueurs[p].CD, &t->Joueurs[p].Score,
                                   &t->Joueurs[p].NbJihad, &t->Joueurs[p].CibleJihad,
                                   &t->Joueurs[p].ProgresTech[1 + static_cast<long long>(tirage(6))]};
                champs[tirage(std::size(champs))]->Brut(static_cast<int16_t>(choix({-32768, 32767, -1, 33})));
                break;
            }
            case 13: {
                TTresor& r = t->Tresors[1 + static_cast<long long>(tirage(MaxTresors))];
                Int16* champs[] = {&r.Proprio, &r.Localisation, &r.SurFlotte};
                champs[tirage(3)]->Brut(static_cast<int16_t>(choix({-1, 2, 5, 1025, 32767})));
                break;
            }
            case 14:
                (tirage(2) ? g->Largeur : g->Hauteur).Brut(static_cast<int16_t>(choix({-1, 0, 1, 3, 33, 32767, 4})));
                break;
            case 15:
                g->Cellules[1 + static_cast<long long>(tirage(5))][1 + static_cast<long long>(tirage(5))].Monde.Brut(
                    static_cast<int16_t>(choix({-1, 5, 1025, 32767, 1, 3})));
                break;
            case 16:
                g->Liens[1 + static_cast<long long>(tirage(5))][1 + static_cast<long long>(tirage(5))]
                        [1 + static_cast<long long>(tirage(8))]
                            .v = static_cast<uint8_t>(choix({1, 2, 255}));
                break;
            case 17:
                // Points are 32-bit, so the extremes are the limits of int32_t.
                st->Points[p][1 + static_cast<long long>(tirage(NbCategoriesPoints))] =
                    choix({INT32_MAX, INT32_MIN, -1});
                break;
            case 18:
                ev->NiveauxStat[p][1 + static_cast<long long>(tirage(NbCategoriesStat))].Brut(
                    static_cast<int16_t>(choix({-1, 11, 32767, -32768})));
                break;
            case 19: {
                TFlotteTour& ft = ev->FlottesTour[f];
                Int16* champs[] = {&ft.Chemin[1 + static_cast<long long>(tirage(9))], &ft.Cible, &ft.JoueurCible,
                                   &ft.AncienProprio, &ft.OrdreExclusif};
                champs[tirage(std::size(champs))]->Brut(static_cast<int16_t>(choix({-1, 1025, 32767, -32768})));
                break;
            }
            case 20: {
                Int16* champs[] = {&m.Pop, &m.Industries, &m.MP, &m.Conv, &m.Rob, &m.MaxPop, &m.VI, &m.VP};
                champs[tirage(std::size(champs))]->Brut(static_cast<int16_t>(choix({32767, -32768, -1})));
                break;
            }
            case 21: {
                Int16* champs[] = {&fl.VC, &fl.VT, &fl.MP, &fl.Pop, &fl.Conv, &fl.Rob};
                champs[tirage(std::size(champs))]->Brut(static_cast<int16_t>(choix({32767, -32768, -1})));
                break;
            }
            case 22:
                (tirage(2) ? t->TechCoutClasse : t->TechMaxClasse)[1 + static_cast<long long>(tirage(6))]
                                                                  [1 + static_cast<long long>(tirage(7))]
                                                                      .v = static_cast<uint8_t>(choix({0, 255}));
                break;
            // Six random bytes anywhere in the TTour block, padding included.
            case 23:
                for (int i = 0; i < 6; ++i) reinterpret_cast<uint8_t*>(t.get())[tirage(sizeof(TTour))] =
                                                static_cast<uint8_t>(gen());
                break;
            case 24:
                for (int i = 0; i < 6; ++i) reinterpret_cast<uint8_t*>(ev.get())[tirage(sizeof(TTourEv))] =
                                                static_cast<uint8_t>(gen());
                break;
            // A whole random word in one player's entry of the contacts, allies or the third
            // bitset.
            case 25: (tirage(2) ? t->Contacts : tirage(2) ? t->Allies : t->Chargeurs)[p] = gen(); break;
            // The length byte is set to 255 while the characters stay as they were.
            case 26: (tirage(2) ? t->Joueurs[p].Nom : t->Joueurs[p].Pseudo).Len = 255; break;
            case 27: {
                Byte* champs[] = {&m.Etat, &m.Duree, &m.PC, &m.PlusMP, &m.ProprioConv, &m.NbExplorations};
                champs[tirage(std::size(champs))]->v = 255;
                break;
            }
            case 28: {
                TMondeTour& mt = ev->MondesTour[w];
                Int16* champs[] = {&mt.AncienProprio, &mt.Statut, &mt.CibleVI, &mt.CibleVP, &mt.IndLibres,
                                   &mt.PopLibres};
                champs[tirage(std::size(champs))]->Brut(static_cast<int16_t>(choix({-1, 1025, 32767, -32768})));
                break;
            }
            case 29: t->TourFinal.Brut(static_cast<int16_t>(choix({-1, 1, 2, 32767}))); break;
            case 30: fl.Etat.v = 255; break;
            // Damages one of the stored orders of turn 1 instead of a block field.
            default: { // damaged stored orders
                TOrdre& o = ordres[tirage(ordres.size())];
                switch (tirage(6)) {
                case 0: o.Joueur.Brut(static_cast<int16_t>(choix({-1, 0, 33, 4, 32767}))); break;
                case 1: o.Erreur.Brut(static_cast<int16_t>(choix({-1, 0, 46, 47, 100, 32767}))); break;
                case 2: o.Liste.Brut(static_cast<int16_t>(choix({-1, 0, 22, 32767}))); break;
                case 3: o.Genre.Brut(static_cast<int16_t>(choix({-1, 100, 32767}))); break;
                case 4:
                    o.Args[static_cast<long long>(tirage(8))].Brut(
                        static_cast<int16_t>(choix({-1, 32767, -32768, 1025, 0})));
                    break;
                default: o.Mots[1 + static_cast<long long>(tirage(NbMotsOrdre))].Len = 255; break;
                }
                break;
            }
            }
        }
        // The name lists the kinds applied. For example, "cas 5 : 5 12 19".
        const std::string nom = "cas " + std::to_string(cas) + " :" + quoi;
        SCOPED_TRACE(nom);
        // Every case stores its damage over the undamaged game and names file.
        PoserJeu(jeu);
        PoserNoms(noms);
        // Turn 1 is stored with the damaged blocks and orders, then the damaged grid through a
        // save of turn 0 with no other block. If either save is refused or fails, which Ecrivant
        // checks for unchanged bytes, the case ends there. The second save runs only after the
        // first succeeds.
        if (Ecrivant(nom + " EcrireTourEvaluation",
                     [&] { return EcrireTourEvaluation(*t, *st, *ev, ordres, partie.NomFichier(), 1); }) != Fin::Ok ||
            Ecrivant(nom + " EcrireTour", [&] {
                return EcrireTour(nullptr, nullptr, nullptr, g.get(), nullptr, partie.NomFichier(), 0);
            }) != Fin::Ok)
            continue;
        // Reports of turn 1, then the evaluation of turn 2 from the damaged turn, then the reports
        // of turn 2. Those reports run even when the evaluation stored nothing.
        Rapports(nom, 1);
        Evaluer(nom, 2);
        Rapports(nom, 2);
        if (HasFailure()) break;
    }
}

// Names, order and message files with odd bytes: binary, NUL, no line end, very
// long lines, CR alone. The evaluation of turn 2 and the reports of turns 1 and 2.
TEST_F(Robustesse, FichiersTexteEtranges) {
    // A fixed seed makes the same 3000 random bytes every run.
    std::mt19937 gen(77);
    std::string binaire(3000, '\0');
    for (char& c : binaire) c = static_cast<char>(gen());
    const std::string longue(100000, 'A');
    std::string longueMots;
    // 5000 repeats of "M 1 ", a line of 20000 characters.
    for (int i = 0; i < 5000; ++i) longueMots += "M 1 ";
    const std::vector<std::string> contenus = {
        "",
        "\r",
        "\n\n\n",
        "\r\r\r\r",
        "sans fin de ligne",
        std::string("\0\0\0\r\n\0", 6),
        binaire,
        longue,
        longue + "\r\n" + longue,
        longueMots,
        std::string(5000, ' ') + "x",
        "Alpha\rBeta\rGamma\r@Tour 01\r@Tour 02\r",
        "@Tour 01\r\n@Tour 01\r\n@Tour 02\r\n\xff\xfe\x80\r\n",
    };
    // Lines of an order file that test the reader's limits.
    const std::vector<std::string> ordres = {
        "@Begin Player 99\r\nF 1 P\r\n@End\r\n",
        "@Begin Player -1\r\nF 1 P\r\n@End\r\n",
        "@Begin Player 4294967297\r\nF 1 P\r\n@End\r\n",
        "@Begin Player\r\nF 1 P\r\n",
        "@Begin Player 01\r\nF 99999999999999999999 P\r\nM 1 C 99999999999 VI\r\nM 1 C -5 VI\r\n"
        "F 1 * 1 * 2 * 3 * 4 * 1 * 2 * 3 * 4 * 1 * 2 * 3\r\nM 1 = \"\"\r\nM 1 = \"" +
            std::string(300, 'x') + "\"\r\nM 1 = \"@Tour 03\"\r\nM 1 = \"a" + std::string(1, '\0') +
            "b\"\r\nM 1 = \"\r\nM 1 = \"" + std::string(300, ' ') + "\"\r\nT 0 M\r\nT 201 M\r\nF 0 P\r\n"
            "F 1025 P\r\nM 0 C 1 VI\r\nM 1 E 1 P M 1025\r\nF 1 * 0\r\nF 1 * 1025\r\nA : 0\r\nA : 33\r\n"
            "A : 99999999999\r\nF 1 C : 0\r\nZ " + std::string(200, 'z') + "\r\n@End\r\n",
        "@Begin Player 02\r\n" + binaire + "\r\n@End\r\n",
        "@Begin Player 03\r" + longue + "\r@End\r",
        "@Begin Player 01\r\n" + longueMots + "\r\n@End\r\n",
    };
    // One file to damage and which commands read it.
    struct Cible {
        std::string fichier;
        bool ordres;   // the order file of turn 2: its contents follow the turn's orders
        bool tourUn;   // read by the report of turn 1
        bool tourDeux; // read by the evaluation of turn 2 or its report
    };
    // Each target is checked only by the commands its flags name. For example, the names file goes
    // through the report of turn 1 and through the evaluation and report of turn 2.
    const std::vector<Cible> cibles = {{".NOM", false, true, true},    {"02.DOC", true, false, true},
                                       {"01.M01", false, true, false}, {"01.A02", false, true, false},
                                       {"02.M01", false, false, true}, {".D01", false, false, true},
                                       {".D03", false, false, true}};
    // The case counter runs across all targets, so every name in a trace is unique.
    int cas = 0;
    for (const Cible& c : cibles) {
        std::vector<std::string> liste = contenus;
        // The order file also gets the lines that test the order reader's limits.
        if (c.ordres) liste.insert(liste.end(), ordres.begin(), ordres.end());
        for (const std::string& contenu : liste) {
            const std::string nom = "cas " + std::to_string(cas++) + " " + c.fichier;
            SCOPED_TRACE(nom);
            PoserJeu(jeu);
            PoserNoms(noms);
            // Rewritten every case because the previous case replaced or removed an order file.
            partie.EcrireOrdres(2, OrdresTour2);
            std::string texte = contenu;
            // For the order file, the odd contents come after the turn's proper orders, so those
            // orders are still read first.
            if (c.ordres) texte = LireFichier(partie.CheminOrdres(2)) + contenu;
            Poser(Chemin(c.fichier), texte);
            if (c.tourUn) Rapports(nom, 1);
            if (c.tourDeux) {
                Evaluer(nom, 2);
                Rapports(nom, 2);
            }
            // The odd file is removed so it does not reach the next case. The fixture's files are
            // put back at the top of the loop.
            std::remove(Chemin(c.fichier).c_str());
            // The first failure ends the whole test, not just this target.
            if (HasFailure()) return;
        }
    }
}

} // namespace
} // namespace qorvel
