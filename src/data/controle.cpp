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

// A number the rules take as an index of one of the arrays (the players'
// records, the worlds, the fleets): named with its field when it lies outside
// bas..haut. `quoi` tells what it numbers, in UTF-8: "un propriétaire".
void Indice(std::vector<std::string>& r, const std::string& genre, int numero, const char* quoi, const std::string& nom,
            int valeur, int bas, int haut) {
    if (valeur < bas || valeur > haut)
        r.push_back(genre + std::to_string(numero) + A(" a ") + A(quoi) + A(" hors de ") + std::to_string(bas) + ".." +
                    std::to_string(haut) + " : " + nom + " = " + std::to_string(valeur));
}

// An owner is nobody (0) or one of the players' records; a slot beyond the game's
// players is a record too (a player without a class, whom the rules read as one
// without maxima), a number outside them has none.
void Proprietaire(std::vector<std::string>& r, const std::string& genre, int numero, const char* nom, int valeur) {
    Indice(r, genre, numero, "un propriétaire", nom, valeur, 0, MaxJoueurs);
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
    // The Jihad target of a player counts, among the players' records, whether the
    // target took part in a fight that killed the player's converts.
    const std::string joueur = A("Le joueur ");
    for (int p = 1; p <= nbJoueurs; ++p) {
        const TJoueur& j = t.Joueurs[p];
        const int c = j.Classe;
        if (c < Empereur || c > Explorateur)
            r.push_back(joueur + std::to_string(p) + A(" n'a pas de classe (") + std::to_string(c) + ")");
        Indice(r, joueur, p, "une cible de Jihad", "CibleJihad", j.CibleJihad, 0, MaxJoueurs);
    }
    // Counts of things: the rules take from them and divide by them. Owners: the
    // rules take them as an index of the players (converts' owners only where
    // there are converts, the rules read no owner of none). Places: a fleet
    // stands on a world of the arrays or on none (0), and each turn marks its
    // owner present there; a link is followed into the worlds' sightings by a
    // radar, an empty slot (0, or below) links to nothing. A world or a fleet
    // beyond the game's counts but inside the arrays is a record the rules read.
    const std::string monde = A("Le monde "), flotte = A("La flotte ");
    for (int w = 1; w <= nbMondes; ++w) {
        const TMonde& m = t.Mondes[w];
        Proprietaire(r, monde, w, "Proprio", m.Proprio);
        if (m.Conv > 0) Proprietaire(r, monde, w, "ProprioConv", m.ProprioConv);
        for (int k = 1; k <= 8; ++k)
            if (m.Connexions[k] > 0)
                Indice(r, monde, w, "un lien", "Connexions[" + std::to_string(k) + "]", m.Connexions[k], 1, MaxMondes);
        Negatifs(r, monde, w,
                 {{"Industries", m.Industries}, {"Pop", m.Pop}, {"Conv", m.Conv}, {"Rob", m.Rob},
                  {"MaxPop", m.MaxPop}, {"MP", m.MP}, {"VI", m.VI}, {"VP", m.VP}});
    }
    for (int f = 1; f <= nbFlottes; ++f) {
        const TFlotte& fl = t.Flottes[f];
        Proprietaire(r, flotte, f, "Proprio", fl.Proprio);
        Indice(r, flotte, f, "un monde", "Localisation", fl.Localisation, 0, MaxMondes);
        Negatifs(r, flotte, f,
                 {{"VC", fl.VC}, {"VT", fl.VT}, {"MP", fl.MP}, {"Pop", fl.Pop}, {"Conv", fl.Conv}, {"Rob", fl.Rob}});
    }
    // Treasures: one in play (a place of 1 or more) takes the owner of the fleet
    // (SurFlotte not 0) or of the world where it lies; one at 0 or below is out
    // of play and its place is never read.
    const std::string tresor = A("Le trésor ");
    for (int n = 1; n <= MaxTresors; ++n) {
        const TTresor& tr = t.Tresors[n];
        if (tr.Localisation < 1) continue;
        if (tr.SurFlotte != 0)
            Indice(r, tresor, n, "une flotte", "Localisation", tr.Localisation, 1, MaxFlottes);
        else
            Indice(r, tresor, n, "un monde", "Localisation", tr.Localisation, 1, MaxMondes);
    }
    // La Chose acts on its owner. Marked neither on a world (0) nor aboard (1), it
    // takes the owner of fleet Localisation yet acts on world Localisation: that
    // fleet's owner must then be a player's record, even beyond the game's fleets.
    const TTresor& chose = t.Tresors[LaChose];
    if (chose.SurFlotte != 0 && chose.SurFlotte != 1 && chose.Localisation >= 1 && chose.Localisation <= nbMondes &&
        t.Flottes[chose.Localisation].Proprio > MaxJoueurs)
        r.push_back(tresor + std::to_string(LaChose) + A(" a une valeur hors de 0..1 : SurFlotte = ") +
                    std::to_string(chose.SurFlotte));
    return r;
}

std::string ListeValeursInterdites(const std::vector<std::string>& messages, size_t max) {
    std::string texte;
    for (size_t i = 0; i < messages.size() && i < max; ++i) texte += (i ? "\r" : "") + messages[i];
    if (messages.size() > max) texte += A("\r... et ") + std::to_string(messages.size() - max) + A(" autres");
    return texte;
}

} // namespace qorvel
