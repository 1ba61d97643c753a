#include "controle.h"

#include <initializer_list>

#include "codepage.h"

namespace qorvel {

namespace {

void Compte(std::vector<std::string>& r, const char* quoi, int n, int max) {
    if (n < 0 || n > max)
        r.push_back(A("Le nombre de ") + quoi + " (" + std::to_string(n) + A(") est hors de 0..") + std::to_string(max));
}

struct Champ16 {
    const char* nom;
    int valeur;
};

// The object is named (its kind, in ANSI, and its number) only when one of its
// fields is negative: the worlds and fleets of a sound turn cost no text.
void Negatifs(std::vector<std::string>& r, const std::string& genre, int numero, std::initializer_list<Champ16> champs) {
    for (const Champ16& c : champs)
        if (c.valeur < 0)
            r.push_back(genre + std::to_string(numero) + A(" a une valeur négative : ") + c.nom + " = " +
                        std::to_string(c.valeur));
}

// An owner is nobody (0) or one of the players' records; a slot beyond the game's
// players is a record too (a player without a class, whom the rules read as one
// without maxima), a number outside them has none.
void Proprietaire(std::vector<std::string>& r, const std::string& genre, int numero, const char* nom, int valeur) {
    if (valeur < 0 || valeur > MaxJoueurs)
        r.push_back(genre + std::to_string(numero) + A(" a un propriétaire hors de 0..") + std::to_string(MaxJoueurs) +
                    " : " + nom + " = " + std::to_string(valeur));
}

} // namespace

std::vector<std::string> ValeursInterdites(const TTour& t) {
    std::vector<std::string> r;
    Compte(r, "joueurs", t.NbJoueurs, MaxJoueurs);
    Compte(r, "mondes", t.NbMondes, MaxMondes);
    Compte(r, "flottes", t.NbFlottes, MaxFlottes);
    const int nbJoueurs = static_cast<int>(Borner(t.NbJoueurs, 0, MaxJoueurs));
    const int nbMondes = static_cast<int>(Borner(t.NbMondes, 0, MaxMondes));
    const int nbFlottes = static_cast<int>(Borner(t.NbFlottes, 0, MaxFlottes));

    // Every rule and the points count take the class of a player as an index.
    for (int p = 1; p <= nbJoueurs; ++p) {
        const int c = t.Joueurs[p].Classe;
        if (c < Empereur || c > Explorateur)
            r.push_back(A("Le joueur ") + std::to_string(p) + A(" n'a pas de classe (") + std::to_string(c) + ")");
    }
    // Counts of things: the rules take from them and divide by them. Owners: the
    // rules take them as an index of the players (converts' owners only where
    // there are converts, the rules read no owner of none).
    const std::string monde = A("Le monde "), flotte = A("La flotte ");
    for (int w = 1; w <= nbMondes; ++w) {
        const TMonde& m = t.Mondes[w];
        Proprietaire(r, monde, w, "Proprio", m.Proprio);
        if (m.Conv > 0) Proprietaire(r, monde, w, "ProprioConv", m.ProprioConv);
        Negatifs(r, monde, w,
                 {{"Industries", m.Industries}, {"Pop", m.Pop}, {"Conv", m.Conv}, {"Rob", m.Rob},
                  {"MaxPop", m.MaxPop}, {"MP", m.MP}, {"VI", m.VI}, {"VP", m.VP}});
    }
    for (int f = 1; f <= nbFlottes; ++f) {
        const TFlotte& fl = t.Flottes[f];
        Proprietaire(r, flotte, f, "Proprio", fl.Proprio);
        Negatifs(r, flotte, f,
                 {{"VC", fl.VC}, {"VT", fl.VT}, {"MP", fl.MP}, {"Pop", fl.Pop}, {"Conv", fl.Conv}, {"Rob", fl.Rob}});
    }
    return r;
}

std::string ListeValeursInterdites(const std::vector<std::string>& messages, size_t max) {
    std::string texte;
    for (size_t i = 0; i < messages.size() && i < max; ++i) texte += (i ? "\r" : "") + messages[i];
    if (messages.size() > max) texte += A("\r... et ") + std::to_string(messages.size() - max) + A(" autres");
    return texte;
}

} // namespace qorvel
