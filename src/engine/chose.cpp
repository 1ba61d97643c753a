// La Chose (treasure 100): once per turn it does nothing half of the time, or one
// of nineteen actions drawn at random on its owner, his neighbours or the world
// where it lies; when nobody owns it, it teleports. One sentence goes to both logs.
#include "chose.h"

#include <algorithm>
#include <string>

#include "../data/codepage.h"
#include "../data/etat.h"
#include "../data/platform.h"
#include "apipoints.h"
#include "moteur.h"

namespace qorvel {

namespace {

// x drawn uniformly in a..b.
int Tirer(int a, int b) { return a + Random(b - a + 1); }

std::string Dec(long long n) { return std::to_string(n); }

bool MondeDuJeu(int w) { return w >= 1 && w <= NbMondes; }

// The world where la Chose lies: its world, or the world of the fleet that
// carries it; 0 when it is in no world of the game.
int LieuChose() {
    const TTresor& chose = Tresors[LaChose];
    int lieu = chose.Localisation;
    if (chose.SurFlotte == 1) lieu = lieu >= 1 && lieu <= NbFlottes ? int(Flottes[lieu].Localisation) : 0;
    return MondeDuJeu(lieu) ? lieu : 0;
}

// Lowering a population cuts its converts to it; converts gone have no owner.
void BornerConvertis(TMonde& m) {
    if (m.Conv > m.Pop) m.Conv = std::max(0, int(m.Pop));
    if (m.Conv == 0) m.ProprioConv = 0;
}

// Writes w into the first empty slot of the fleet's path; a full path keeps its
// nine worlds.
void NoterDansChemin(int f, int w) {
    auto& chemin = FlottesTour[f].Chemin;
    for (int k = 1; k <= 9; ++k)
        if (chemin[k] == 0) {
            chemin[k] = w;
            return;
        }
}

void Ajouter(Int16& champ, int x) { champ.Sature(std::max(0LL, static_cast<long long>(champ) + x)); }
void AjouterOctet(Byte& champ, int x) { champ.Sature(static_cast<long long>(champ) + x); }

// Moves fleet f out of world w to a random free world (it stays when none is
// free); its owner sees where it lands. True when it moved.
bool Expulser(int f, int w) {
    const int dest = MondeLibreAuHasard();
    if (dest == 0) return false;
    NoterDansChemin(f, w);
    TFlotte& fl = Flottes[f];
    fl.Localisation = dest;
    if (fl.Proprio != 0) MarquerPresence(dest, fl.Proprio);
    return true;
}

void TrouNoir(int w) {
    TMonde& m = Mondes[w];
    m.Etat = 0x40;
    m.Proprio = 0;
    m.ProprioConv = 0;
    for (int f = 1; f <= NbFlottes; ++f) {
        if (Flottes[f].Localisation != w) continue;
        if (!Expulser(f, w)) continue;
        TFlotte& fl = Flottes[f];
        const int r = Random(11);
        fl.VC = (std::max(0, int(fl.VC)) * r + 9) / 10;
        const int r2 = Random(11);
        fl.VT = (std::max(0, int(fl.VT)) * r2 + 9) / 10;
    }
    for (int t = 1; t <= MaxTresors; ++t) {
        TTresor& tr = Tresors[t];
        if (tr.Localisation != w || tr.SurFlotte != 0) continue;
        const int dest = MondeLibreAuHasard();
        if (dest == 0) continue;
        tr.Localisation = dest;
        tr.SurFlotte = 0;
        tr.Proprio = int(Mondes[dest].Proprio);
    }
}

const char* const NomsTechnos[] = {"", "DEP", "ATT", "DEF", "RAD", "ALI", "CAR"};

std::string Technologie(int proprio) {
    const int t = Tirer(1, 6);
    int d = Tirer(-2, 1);
    if (d >= 0) ++d;
    TJoueur& j = Joueurs[proprio];
    long long niveau = static_cast<long long>(j.NiveauxTech[t]) + d;
    // The owner may be a slot beyond the game's players (the world that holds la
    // Chose was given to it outside the program): without a class there is no
    // class maximum, as with a maximum of 0.
    const int classe = j.Classe;
    const int max = classe >= Empereur && classe <= Explorateur ? int(TechMaxClasse[t][classe]) : 0;
    if (max != 0 && niveau > max) niveau = max;
    j.NiveauxTech[t].Sature(niveau);
    return A("a augmenté de ") + Dec(d) + A(" le ") + NomsTechnos[t];
}

// Teleport: la Chose lands on a random free world and takes its owner.
std::string Teleporter() {
    const int w = MondeLibreAuHasard();
    if (w == 0) return A("n'a rien fait");
    TTresor& chose = Tresors[LaChose];
    chose.SurFlotte = 0;
    chose.Localisation = w;
    chose.Proprio = int(Mondes[w].Proprio);
    return A("s'est téléportée au M_") + Dec(w);
}

// The action and its sentence.
std::string Agir(int action, int proprio, int lieu) {
    TMonde& m = Mondes[lieu];
    switch (action) {
    case 1: {
        const int x = Tirer(-10, 10);
        Ajouter(m.Industries, x);
        return A("a construit ") + Dec(x) + A(" industries");
    }
    case 2: {
        const int x = Tirer(-20, 20);
        m.MaxPop = Borner(static_cast<long long>(m.MaxPop) + x, 0, 255);
        return A("a augmenté de ") + Dec(x) + A(" la limite de population");
    }
    case 3: {
        const int x = Tirer(-20, 20);
        const int avant = m.Pop;
        const long long pop = static_cast<long long>(avant) + x;
        if (pop > 255)
            m.Pop = 255;
        else if (pop < 0)
            m.Pop = 0;
        else if (m.Rob == 0)
            m.Pop = pop;
        if (m.Pop < avant) BornerConvertis(m);
        return A("a augmenté de ") + Dec(x) + A(" la population");
    }
    case 4: {
        const int x = Tirer(-5, 5);
        AjouterOctet(m.PlusMP, x);
        return A("a augmenté de ") + Dec(x) + A(" la capacité minière");
    }
    case 5:
        for (int j = 1; j <= NbJoueurs; ++j) {
            const int depart = Joueurs[j].MondeDepart;
            if (ConnaitJoueur(proprio, j) && MondeDuJeu(depart)) MarquerPresence(depart, proprio);
        }
        return A("a montré les mondes de départ de ses voisins");
    case 6: {
        const int k = Tirer(1, 10);
        for (int i = 0; i < k; ++i) MarquerPresence(Tirer(1, NbMondes), proprio);
        return A("a montré quelques mondes au hasard dans la galaxie");
    }
    case 7: {
        const int x = Tirer(-1000, 999);
        PointsChose(proprio, x);
        return A("a augmenté le score de ") + Dec(x) + A("points");
    }
    case 8:
        for (int j = 1; j <= NbJoueurs; ++j)
            if (ConnaitJoueur(j, proprio)) MarquerPresence(lieu, j);
        return A("a montré son Md a ses voisins");
    case 13: {
        const int depart = Joueurs[proprio].MondeDepart;
        if (MondeDuJeu(depart))
            for (int f = 1; f <= NbFlottes; ++f)
                if (Flottes[f].Localisation == depart) Expulser(f, depart);
        return A("a viré les flottes du monde de départ");
    }
    case 14: {
        const int x = Tirer(-10, 10);
        Ajouter(m.VI, x);
        return A("a ajouté ") + Dec(x) + A(" VI");
    }
    case 15: {
        const int x = Tirer(-10, 10);
        Ajouter(m.VP, x);
        return A("a ajouté ") + Dec(x) + A(" VP");
    }
    case 16:
        TrouNoir(lieu);
        return A("a transformé le monde en trou noir");
    case 17:
    case 18: return Technologie(proprio);
    case 19:
        for (int k = 1; k <= NbCategoriesStat; ++k) NiveauxStat[proprio][k] = 2;
        return A("a mis toutes les stat au niveau 2");
    default: return Teleporter(); // 9 to 12
    }
}

} // namespace

int MondeLibreAuHasard() {
    bool libre = false;
    for (int w = 1; w <= NbMondes && !libre; ++w) libre = !Mondes[w].TrouNoir();
    if (!libre) return 0;
    for (;;) {
        const int w = Tirer(1, NbMondes);
        if (!Mondes[w].TrouNoir()) return w;
    }
}

void ActionChose() {
    EcrireLog(A("La Chose "));
    std::string phrase = A("n'a rien fait");
    if (NbMondes >= 1) {
        int proprio = Tresors[LaChose].Proprio;
        const int lieu = LieuChose();
        // A Chose in no world acts as if nobody owned it.
        if (lieu == 0) proprio = 0;
        const int tirage = Random(2);
        if (proprio == 0)
            phrase = Teleporter();
        else if (tirage != 0)
            phrase = Agir(Tirer(1, 19), proprio, lieu);
    }
    EcrireLog(phrase);
    EcrireLogLn("");
    EcrireLogLn("");
}

} // namespace qorvel
