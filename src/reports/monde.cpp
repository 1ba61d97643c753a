// The paragraph that describes one world as a viewer sees it: its name, its state,
// the treasures on it, the fleets at it and the fleets that passed through it.
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "../data/etat.h"
#include "../data/noms.h"
#include "../data/platform.h"
#include "../data/temporaires.h"
#include "imprime.h"

namespace qorvel {

namespace {

// Decimal text of n, sign included, used to build the pieces handed to Placer.
std::string N(long long n) { return std::to_string(n); }

// Only 1..MaxJoueurs counts as a player, so viewer 0 (the game master) and any number out of range
// fall outside.
bool EstJoueur(int p) { return p >= 1 && p <= MaxJoueurs; }

// Empty for a non-player, so an owner of 0 or a stray number never indexes Joueurs; needs TourImpr
// set.
std::string Pseudo(int p) { return EstJoueur(p) ? TourImpr->Joueurs[p].Pseudo.str() : std::string(); }

// Viewer v sees world x this turn (v a player).
bool Voit(const TTourEv& tourEv, int v, int x) {
    // A world number outside 1..MaxMondes is never seen, which also keeps PresenceMondes from
    // being indexed out of range.
    return x >= 1 && x <= MaxMondes && DansEnsemble(tourEv.PresenceMondes[x], v);
}

// The game master (v 0) always gets the number; a player gets "?" for a world outside his presence
// set, e.g. v 3 and unseen world 12 gives "?", v 0 gives "12".
std::string MondeVu(const TTourEv& tourEv, int v, int x) {
    return v != 0 && !Voit(tourEv, v, x) ? std::string("?") : N(x);
}

// After "T_" at column 15 the cursor is at 17, so the number follows directly (treasure 5 leaves
// it at 18) and the name is padded out to column 21.
void LigneTresor(int t) {
    Placer("T_", 15);
    PlacerNombre(t, 15);
    Placer("<" + NomTresor(t) + ">", 21);
    FinLigne();
}

// What stands at each world, in number order, so that a report describes its
// worlds without walking every fleet and treasure for each of them. Built for one
// turn's blocks; DecrireMonde uses it only for those blocks.
struct IndexMondes {
    // Both pointers null mean no usable index; together they name the blocks the lists were built
    // from.
    const TTour* tour = nullptr;
    const TTourEv* tourEv = nullptr;
    std::vector<std::vector<int>> flottes;                  // [w]: fleets at w
    std::vector<std::vector<std::pair<int, int>>> passages; // [w]: (fleet, step) of the paths through w
    std::vector<std::vector<int>> tresorsMonde;             // [w]: treasures lying on w
    std::vector<std::vector<int>> tresorsFlotte;            // [f]: treasures aboard f
    std::vector<bool> depart;                               // [w]: the start world of a player
} index;

// Every list emptied, the room it took kept for the next run's index.
template <class T>
void Vider(std::vector<std::vector<T>>& listes, size_t n) {
    // Resizing to n drops lists beyond n; clearing the others keeps their capacity, so a rebuild
    // reuses the room.
    listes.resize(n);
    for (auto& l : listes) l.clear();
}

// Compares with TourImpr, not with the worlds passed to DecrireMonde, so the index is used only
// for the printed turn's blocks.
bool Indexe(const TTourEv& tourEv) { return index.tour && index.tour == TourImpr && index.tourEv == &tourEv; }

} // namespace

void IndexerMondesImpr() {
    // Marked invalid first, so a return or an exception midway never leaves half-built lists
    // looking valid.
    index.tour = nullptr;
    index.tourEv = nullptr;
    if (!TourImpr || !TourEvImpr) return;
    const int nbFlottes = static_cast<int>(Borner(TourImpr->NbFlottes, 0, MaxFlottes));
    Vider(index.flottes, MaxMondes + 1);
    Vider(index.passages, MaxMondes + 1);
    Vider(index.tresorsMonde, MaxMondes + 1);
    Vider(index.tresorsFlotte, MaxFlottes + 1);
    auto monde = [](int w) { return w >= 1 && w <= MaxMondes; };
    index.depart.assign(MaxMondes + 1, false);
    const int nbJoueurs = static_cast<int>(Borner(TourImpr->NbJoueurs, 0, MaxJoueurs));
    for (int p = 1; p <= nbJoueurs; ++p)
        if (monde(TourImpr->Joueurs[p].MondeDepart)) index.depart[static_cast<size_t>(int(TourImpr->Joueurs[p].MondeDepart))] = true;
    for (int f = 1; f <= nbFlottes; ++f) {
        const int w = TourImpr->Flottes[f].Localisation;
        if (monde(w)) index.flottes[static_cast<size_t>(w)].push_back(f);
        const TFlotteTour& ft = TourEvImpr->FlottesTour[f];
        // Steps 1..8 are recorded as (fleet, step); a path that crosses a world twice puts the
        // fleet in its list twice, as the fallback walk does.
        for (int k = 1; k <= 8; ++k)
            if (monde(ft.Chemin[k])) index.passages[static_cast<size_t>(int(ft.Chemin[k]))].emplace_back(f, k);
    }
    // All MaxTresors slots are walked; SurFlotte 0 means Localisation is a world, 1 a fleet, and
    // any other value lands in neither list.
    for (int t = 1; t <= MaxTresors; ++t) {
        const TTresor& r = TourImpr->Tresors[t];
        const int l = r.Localisation;
        if (r.SurFlotte == 0 && monde(l)) index.tresorsMonde[static_cast<size_t>(l)].push_back(t);
        if (r.SurFlotte == 1 && l >= 1 && l <= MaxFlottes) index.tresorsFlotte[static_cast<size_t>(l)].push_back(t);
    }
    // Set last, once every list is complete, so Indexe only accepts a finished index.
    index.tour = TourImpr;
    index.tourEv = TourEvImpr;
}

void OublierIndexMondes() {
    index.tour = nullptr;
    index.tourEv = nullptr;
    // Each family is emptied at its own current size so its room is kept for the next run.
    Vider(index.flottes, index.flottes.size());
    Vider(index.passages, index.passages.size());
    Vider(index.tresorsMonde, index.tresorsMonde.size());
    Vider(index.tresorsFlotte, index.tresorsFlotte.size());
}

// StatsImpr is left null, so statistics-only parts (the exploration count) stay out of paragraphs
// made outside a run.
void InitImpression(TTour* tour, TTourEv* tourEv) {
    LigneCourante.clear();
    Colonne = 1;
    TourImpr = tour;
    StatsImpr = nullptr;
    TourEvImpr = tourEv;
}

void DecrireMonde(TMondes& mondes, TTourEv& tourEv, int v, int w) {
    // Nothing is written for a world out of range or with no printed turn set.
    if (w < 1 || w > MaxMondes || !TourImpr) return;
    const TMonde& m = mondes[w];
    const TMondeTour& mt = tourEv.MondesTour[w];
    // Null for the game master and for an out-of-range viewer; every restricted detail below
    // checks v == 0 or this pointer, so such a viewer gets neither the master's nor a player's
    // extras.
    const TJoueur* spectateur = EstJoueur(v) ? &TourImpr->Joueurs[v] : nullptr;
    const int nbJoueurs = static_cast<int>(Borner(TourImpr->NbJoueurs, 0, MaxJoueurs));
    const int nbFlottes = static_cast<int>(Borner(TourImpr->NbFlottes, 0, MaxFlottes));

    // 0. Name line.
    if (!RepertoireImpr.empty() && !PartieImpr.empty() && TourImpr->Mondes[w].NomIndex > 0) {
        // The name index is read from TourImpr's worlds, not from mondes; it needs the game folder
        // and name set and a positive index.
        Placer("\"" + LireNom(TourImpr->Mondes[w].NomIndex, Joindre(RepertoireImpr, PartieImpr)) + "\"", 1);
        FinLigne();
    }

    // 1. World line.
    Placer("M", 1);
    // The fleets, treasures and start worlds to describe come from the index when
    // it is built for these blocks, else from walking them all; the same, in the
    // same order.
    const bool indexe = Indexe(tourEv);
    bool depart = indexe && index.depart[static_cast<size_t>(w)];
    if (!indexe)
        for (int p = 1; p <= nbJoueurs; ++p)
            if (TourImpr->Joueurs[p].MondeDepart == w) depart = true;
    // The start mark is shown only to the game master or to the player whose own start world this
    // is.
    if (depart && (v == 0 || (spectateur && spectateur->MondeDepart == w))) Placer("d", 1);
    Placer(m.Bombe() ? "#" : "_", 1);
    PlacerNombre(w, 1);

    const int proprio = m.Proprio;
    const int ancien = mt.AncienProprio;
    // A black hole replaces links, owner, events, industries, population and mining, but the
    // coordinates may still follow.
    if (m.TrouNoir()) {
        Placer("*** Trou noir ***", 8);
    } else {
        // e. Links.
        Placer("(", 8);
        bool premier = true;
        // Empty link slots (0) are skipped, with a comma before every link but the first: slots 3,
        // 0, 7 give "(3,7) ".
        for (int k = 1; k <= 8; ++k) {
            int l = m.Connexions[k];
            if (l == 0) continue;
            if (!premier) Placer(",", 8);
            premier = false;
            // Only the game master or an explorer-class player sees which links lead to a black
            // hole ("@").
            bool voitTrous = v == 0 || (spectateur && spectateur->Classe == Explorateur);
            if (voitTrous && l >= 1 && l <= MaxMondes && mondes[l].TrouNoir()) Placer("@", 8);
            PlacerNombre(l, 8);
        }
        Placer(") ", 8);

        // f. Owner.
        if (proprio > 0 || ancien > 0) {
            Placer("\"", 8);
            // Owner 2 with former owner 5 and Duree 3 gives quoted "B(E):3" with the players'
            // pseudonyms; the former owner is shown only when it differs.
            if (proprio > 0) Placer(Pseudo(proprio), 8);
            if (ancien > 0 && ancien != proprio) Placer("(" + Pseudo(ancien) + ")", 8);
            if (m.Duree > 0 && proprio > 0) Placer(":" + N(m.Duree), 8);
            // Shown whenever there are explorations, even with no owner: Duree 3 and one
            // exploration gives ":5".
            if (m.NbExplorationsCM > 0) Placer(":" + N(m.Duree + 2 * m.NbExplorationsCM), 8);
            Placer("\"", 8);
        }
        // g, h. Events of the turn.
        if (mt.Statut & 1) Placer("!", 8);
        if (mt.Statut & 2) Placer("P", 8);
        if (mt.Statut & 4) Placer("C", 8);
        // The separating blank follows only an owner block or "!", so "P" or "C" alone runs
        // straight into the next item.
        if (proprio > 0 || ancien > 0 || (mt.Statut & 1)) Placer(" ", 8);

        // i. Industries.
        const bool vi = m.VI > 0 || mt.ActionVI > 0;
        if (vi) Placer("[", 8);
        if (m.Industries > 0) Placer("I=", 8);
        // Free industries appear only when fewer than the total: 2 free of 5 gives "I=2/5".
        if (mt.IndLibres < m.Industries) Placer(N(mt.IndLibres) + "/", 8);
        if (m.Industries > 0) PlacerNombre(m.Industries, 8);
        if (vi) Placer("]", 8);
        if (m.VI > 0) Placer("=" + N(m.VI), 8);
        if (mt.ActionVI == 3) Placer("*F_" + N(mt.CibleVI), 8);
        if (mt.ActionVI == 4) Placer("**", 8);
        if (m.Industries > 0 || mt.ActionVI > 0 || m.VI > 0) Placer(" ", 8);

        // j. Population.
        const bool vp = m.VP > 0 || mt.ActionVP > 0;
        if (vp) Placer("[", 8);
        Placer("P=", 8);
        // With robots on the world the population number is replaced by the robot count ("3R").
        if (m.Rob == 0) PlacerNombre(m.Pop, 8);
        if (m.Pop == m.Conv && m.Pop > 0) Placer("C", 8);
        if (m.Rob > 0) Placer(N(m.Rob) + "R", 8);
        // PopMortes includes converted deaths, so they are split: 7 dead with 2 converts gives
        // "{-5P}{-2C}".
        if (mt.PopMortes - mt.ConvMorts > 0) Placer("{-" + N(mt.PopMortes - mt.ConvMorts) + "P}", 8);
        if (mt.ConvMorts > 0) Placer("{-" + N(mt.ConvMorts) + "C}", 8);
        if (mt.RobMorts > 0) Placer("{-" + N(mt.RobMorts) + "R}", 8);
        Placer("(" + N(m.MaxPop) + ")", 8);
        // Converts are listed apart only when not the whole population, and their owner is cited
        // only when not the world's owner.
        if (m.Conv > 0 && m.Conv != m.Pop) {
            Placer("/" + N(m.Conv) + "C", 8);
            if (m.ProprioConv != proprio) Placer(":" + NomJoueurCite(m.ProprioConv), 8);
        }
        if (vp) Placer("]", 8);
        if (m.VP > 0) Placer("=" + N(m.VP), 8);
        switch (int(mt.ActionVP)) {
        case 1: Placer("*C", 8); break;
        case 2: Placer("*N", 8); break;
        case 3: Placer("*F_" + N(mt.CibleVP), 8); break;
        case 4: Placer("**", 8); break;
        default: break;
        }
        if (m.Pop > 0 || m.Rob > 0 || m.MaxPop > 0 || mt.ActionVP > 0) Placer(" ", 8);

        // k. Mining.
        if (m.MP > 0 || m.PlusMP > 0) Placer("MP=", 8);
        if (m.MP > 0) PlacerNombre(m.MP, 8);
        if (m.PlusMP > 0) Placer("(+" + N(m.PlusMP) + ")", 8);

        // l. Pillage.
        if ((m.Etat.v & 0x3F) != 0) {
            // Pillage is shown when any of the low six bits of the state is set.
            Placer(" Pi=" + N(m.NbPille()), 8);
            if (m.TourPille() > 0) Placer("/" + N(m.TourPille()), 8);
        }
        // m, n.
        if (m.PC > 0) Placer(" PC=" + N(m.PC), 8);
        // Needs StatsImpr, so only report runs show explorations.
        if (StatsImpr && m.NbExplorations > 0) Placer(" E=" + N(m.NbExplorations) + "/4", 8);
    }
    // o. Coordinates.
    if (v == 0 || (spectateur && (spectateur->NiveauxTech[RAD] >= 2 ||
                                  (spectateur->NiveauxTech[RAD] == 1 && proprio == v))))
        Placer(" [" + N(m.X) + "," + N(m.Y) + "]", 8);
    FinLigne();

    std::vector<int> tous;
    // Fallback source 1..n; the loops below still filter by location, so indexed and walked output
    // are the same lines in the same order.
    auto tousJusqua = [&](int n) -> const std::vector<int>& {
        tous.resize(static_cast<size_t>(n));
        for (int i = 1; i <= n; ++i) tous[static_cast<size_t>(i - 1)] = i;
        return tous;
    };

    // 2. Treasures lying on the world.
    for (int t : indexe ? index.tresorsMonde[static_cast<size_t>(w)] : tousJusqua(MaxTresors)) {
        const TTresor& r = TourImpr->Tresors[t];
        if (r.SurFlotte == 0 && r.Localisation == w) LigneTresor(t);
    }

    // 3. Fleets at the world.
    for (int f : indexe ? index.flottes[static_cast<size_t>(w)] : tousJusqua(nbFlottes)) {
        const TFlotte& fl = TourImpr->Flottes[f];
        if (fl.Localisation != w) continue;
        const TFlotteTour& ft = tourEv.FlottesTour[f];
        Placer("F", 8);
        Placer(fl.Bombe() ? "#" : "_", 8);
        PlacerNombre(f, 8);
        // Pads to column 15 only when the fleet number ended before it.
        Placer("", 15);
        const int fp = fl.Proprio;
        if (fp > 0) {
            // Parentheses around the quoted owner mark a fleet at peace.
            if (fl.EnPaix()) Placer("(", 8);
            Placer("\"", 14);
            Placer(Pseudo(fp), 8);
            if (ft.AncienProprio > 0 && ft.AncienProprio != fp) Placer("(" + Pseudo(ft.AncienProprio) + ")", 8);
            Placer("\"", 8);
            if (fl.EnPaix()) Placer(")", 8);
        }
        const int statut = ft.Statut;
        if (statut & 1) Placer("!", 8);
        if (statut & 2) Placer("P", 8);
        if (statut & 4) Placer("C", 8);
        if (statut & 16) Placer("D", 8);
        if (statut & 32) Placer("E", 8);
        if (fp > 0) Placer(" ", 8);

        // Summed in long long so two large counts cannot overflow an int.
        const long long vaisseaux = static_cast<long long>(fl.VC) + fl.VT;
        const int exclusif = ft.OrdreExclusif;
        if (vaisseaux > 0 || (exclusif >= 1 && exclusif <= 6) || (statut & 8)) {
            Placer("[", 8);
            // A player sees the cargo of another owner's armed fleet only as "?".
            if (v != 0 && fp != v && vaisseaux > 0) {
                Placer("?", 8);
            } else {
                bool ecrit = false;
                // Comma before every item but the first: MP 10 and 3 people give "[10,3N]"; MP is
                // shown when nonzero, the others when positive.
                auto article = [&](int q, bool present, const std::string& lettre) {
                    if (!present) return;
                    Placer((ecrit ? "," : "") + N(q) + lettre, 8);
                    ecrit = true;
                };
                article(fl.MP, fl.MP != 0, "");
                article(fl.Pop, fl.Pop > 0, "N");
                article(fl.Conv, fl.Conv > 0, "C");
                article(fl.Rob, fl.Rob > 0, "R");
            }
            Placer("]", 8);
            if (vaisseaux > 0) {
                Placer("=", 8);
                // Exact ships go to the game master, the owner or a player with any ALI level;
                // others get the total, capped: 30000 + 5000 gives "32767?".
                if (v == 0 || (spectateur && spectateur->NiveauxTech[ALI] != 0) || fp == v) {
                    if (fl.VC > 0) PlacerNombre(fl.VC, 8);
                    if (fl.VC > 0 && fl.VT > 0) Placer("+", 8);
                    if (fl.VT > 0) Placer(N(fl.VT) + "T", 8);
                } else {
                    // The count of a fleet's ships saturates as the data file's does.
                    Placer(N(std::min(vaisseaux, 32767LL)) + "?", 8);
                }
            }
            switch (exclusif) {
            case 1: Placer("*F_" + N(ft.Cible), 8); break;
            case 2: Placer("*M", 8); break;
            case 3: Placer("*P", 8); break;
            case 4: Placer("*I", 8); break;
            case 5: Placer("*R", 8); break;
            case 6: Placer("*B", 8); break;
            default: break;
            }
            if (statut & 8) Placer("**", 8);
            Placer(" ", 8);
        }
        // g. Where the fleet came from: the last world of its path.
        if (ft.Chemin[1] > 0)
            for (int k = 2; k <= 9; ++k)
                if (ft.Chemin[k - 1] > 0 && ft.Chemin[k] == 0) Placer("du M_" + MondeVu(tourEv, v, ft.Chemin[k - 1]), 8);
        // Before this the last nonzero step before a 0 was named: path 4, 9, 0 gives "du M_9"; a
        // path filled through step 9 names none.
        FinLigne();
        auto aBord = [&](int t) {
            const TTresor& r = TourImpr->Tresors[t];
            // Rechecks the place so the walk over all treasures keeps only this fleet's cargo.
            if (r.SurFlotte == 1 && r.Localisation == f) LigneTresor(t);
        };
        if (indexe)
            for (int t : index.tresorsFlotte[static_cast<size_t>(f)]) aBord(t);
        else
            for (int t = 1; t <= MaxTresors; ++t) aBord(t);
    }

    // 4. Fleets that passed through the world.
    std::vector<std::pair<int, int>> chemins;
    // Builds the same (fleet, step) pairs, in the same order, as the index lists.
    if (!indexe)
        for (int f = 1; f <= nbFlottes; ++f)
            for (int k = 1; k <= 8; ++k)
                if (tourEv.FlottesTour[f].Chemin[k] == w) chemins.emplace_back(f, k);
    for (auto [f, k] : indexe ? index.passages[static_cast<size_t>(w)] : chemins) {
        const TFlotteTour& ft = tourEv.FlottesTour[f];
        Placer("{F_", 7);
        PlacerNombre(f, 8);
        // The former owner is cited; one out of the players gives "".
        Placer(NomJoueurCite(ft.AncienProprio) + " ", 15);
        if (k > 1) Placer("du M_" + MondeVu(tourEv, v, ft.Chemin[k - 1]) + " ", 8);
        // The next step, or at the path's end the fleet's present place; unlike the "du" world
        // this number is not masked.
        int vers = ft.Chemin[k + 1] > 0 ? int(ft.Chemin[k + 1]) : int(TourImpr->Flottes[f].Localisation);
        Placer("vers M_" + N(vers), 8);
        Placer("}", 8);
        FinLigne();
    }
}

std::string TexteParagrapheMonde(TTour& tour, TTourEv& tourEv, int joueur, int noMonde) {
    // The destructor closes the shared report file if still open, ignoring a failure, and deletes
    // the temporary file on every exit, exceptions included.
    struct Temp {
        std::string chemin = NomFichierTemp();
        ~Temp() {
            if (FichierRapport.Ouvert()) {
                try {
                    FichierRapport.Fermer();
                } catch (...) {
                }
            }
            SupprimerFichierTemp(chemin);
        }
    } temp;
    // Uses the global report file; Ouvrir drops whatever file was open on it first.
    FichierRapport.Ouvrir(temp.chemin, false);
    InitImpression(&tour, &tourEv);
    DecrireMonde(tour.Mondes, tourEv, joueur, noMonde);
    // Closing puts the written file in place before it is read back.
    FichierRapport.Fermer();
    return LireFichier(temp.chemin);
}

} // namespace qorvel
