/*
 * Counts a stored turn's orders per player and builds the text lines of the refused-order list.
 * Both public counters tally orders into an array indexed by player number, then walk the turn
 * block's players in order. LignesErreursOrdres renders each refused order through
 * JoindreMotsOrdre, which turns a player number into a pseudonym with the help of Entier.
 */
#include "ordresrendus.h"

#include <algorithm>
#include <optional>

#include "data/codepage.h"
#include "data/ordres.h"

namespace qorvel {

namespace {

// Players of the block: never beyond the 32 records.
int NbJoueurs(const TTour& t) {
    // A negative count gives 0 and one above MaxJoueurs is capped, so the loops over Joueurs stay
    // inside the records.
    int n = t.NbJoueurs;
    return n < 0 ? 0 : (n > MaxJoueurs ? MaxJoueurs : n);
}

// Accepts an optional sign followed by at least one decimal digit: "-7" gives -7, while "", "+"
// and "3a" give nullopt.
std::optional<long> Entier(const std::string& s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i == s.size()) return std::nullopt;
    long v = 0;
    for (size_t k = i; k < s.size(); ++k) {
        if (s[k] < '0' || s[k] > '9') return std::nullopt;
        v = v * 10 + (s[k] - '0');
    }
    // s is known to be non-empty here, so s[0] is the sign when one was given.
    return s[0] == '-' ? -v : v;
}

} // namespace

OrdresRendus CompterOrdresRendus(const TTour& tour, const std::vector<TOrdre>& ordres) {
    // Orders whose player number is outside 1..MaxJoueurs are dropped, so slot 0 stays unused.
    int c[MaxJoueurs + 1] = {};
    for (const auto& o : ordres)
        if (o.Joueur >= 1 && o.Joueur <= MaxJoueurs) ++c[int(o.Joueur)];
    OrdresRendus r;
    std::vector<std::pair<int, std::string>> rendus;
    // Orders of a number above the block's player count are tallied but never listed.
    for (int p = 1; p <= NbJoueurs(tour); ++p) {
        std::string pseudo = tour.Joueurs[p].Pseudo.str();
        if (c[p] == 0)
            r.NonRendus.push_back(pseudo);
        else
            rendus.push_back({c[p], pseudo + " (" + std::to_string(c[p]) + ")"});
    }
    // Stable, so players with equal counts keep player order: A 2, B 5, C 2 gives "B (5)", "A
    // (2)", "C (2)".
    std::stable_sort(rendus.begin(), rendus.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& e : rendus) r.Rendus.push_back(std::move(e.second));
    return r;
}

std::string JoindreMotsOrdre(const TOrdre& o, const TTour& tour) {
    std::string r;
    for (int i = 1; i <= NbMotsOrdre; ++i) {
        std::string mot = o.Mots[i].str();
        if (mot.empty()) continue;
        std::string montre = mot;
        // A word after ":" is a player number shown as a pseudonym. An invalid number ends the
        // text with the marker after the words already joined.
        if (i > 1 && o.Mots[i - 1].str() == ":" && o.Erreur != 1) {
            auto v = Entier(mot);
            if (!v || *v < 1 || *v > MaxJoueurs) return r + "!! ERREUR !!";
            montre = tour.Joueurs[*v].Pseudo.str();
        }
        // Empty past the last word, so Mots is never read beyond NbMotsOrdre.
        std::string suivant = i < NbMotsOrdre ? o.Mots[i + 1].str() : "";
        // "F" always joins the next word with "_", "M" only when a word follows, "T" only as the
        // first word. Every word, the last included, is followed by "_" or a space.
        bool souligne = mot == "F" || (mot == "M" && !suivant.empty()) || (mot == "T" && i == 1);
        r += montre + (souligne ? "_" : " ");
    }
    return r;
}

std::vector<std::string> LignesErreursOrdres(const TTour& tour, const std::vector<TOrdre>& ordres) {
    // Unlike the count of returned orders, slot 0 counts here: refused orders of player 0 get
    // their own group.
    int c[MaxJoueurs + 1] = {};
    for (const auto& o : ordres)
        if (o.Erreur > 0 && o.Joueur >= 0 && o.Joueur <= MaxJoueurs) ++c[int(o.Joueur)];
    std::vector<std::string> r;
    for (int p = 0; p <= NbJoueurs(tour); ++p) {
        if (c[p] < 1) continue;
        std::string entete = p == 0 ? std::string("0 : ")
                                    : "\"" + tour.Joueurs[p].Pseudo.str() + ":" + std::to_string(p) + "\" : ";
        r.push_back(entete + std::to_string(c[p]) + " erreur(s)");
        for (const auto& o : ordres) {
            if (o.Joueur != p || o.Erreur <= 0) continue;
            std::string texte = TexteErreur(o.Erreur);
            // The error text is cut to 59 characters and the whole line to 255.
            if (texte.size() > 59) texte.resize(59);
            std::string ligne = "  " + JoindreMotsOrdre(o, tour) + " <- " + texte;
            if (ligne.size() > 255) ligne.resize(255);
            r.push_back(ligne);
        }
        r.push_back("");
    }
    return r;
}

} // namespace qorvel
