// Event points: what pillages, killings, bombs, unloads, encounters, sightings and
// explorations are worth, by class.
#include "apipoints.h"

#include <cmath>

#include "../data/codepage.h"
#include "../data/etat.h"
#include "moteur.h"

namespace qorvel {

// Scores events during an evaluation. Each Points routine reads the players' classes from Joueurs,
// works out a value and hands it to AjouterPoints, which adds it to the turn's category total in
// Stats.Points and to the saturating cumulative score. The explorer routines only read the contact
// and sighting sets (Contacts, ContactsAvant, Stats.ConnexionsVuesPar, Stats.ObservePar) and never
// change them here.
const Arr<int, 1, 5> BaremePillage = {{80, 50, 40, 30, 20}};

int ValeurPC(int n) {
    // The cast to 16 bits sends a negative count such as -1 to 65535, so it falls to the default
    // and is worth 1.
    switch (static_cast<uint16_t>(n)) {
    case 0: return 10;
    case 1: return 8;
    case 2: return 5;
    case 3: return 3;
    default: return 1;
    }
}

void AjouterPoints(int j, int categorie, long long v) {
    if (j == 0) return;
    TJoueur& joueur = Joueurs[j];
    Int32& total = Stats.Points[j][categorie];
    // The sum is taken in 64 bits before clamping, so INT32_MAX plus 5 stays at INT32_MAX instead
    // of wrapping.
    total = Borner(static_cast<long long>(int32_t(total)) + v, INT32_MIN, INT32_MAX);
    joueur.Score.Sature(static_cast<long long>(int(joueur.Score)) + v);
}

namespace {

// Player 0 gets class 0 without any read of Joueurs[0].
int ClasseDe(int j) { return j == 0 ? 0 : int(Joueurs[j].Classe); }
bool EstCibleDe(int missionnaire, int victime) {
    return victime != 0 && int(Joueurs[missionnaire].CibleJihad) == victime;
}
int Quotient(int a, int n) {
    if (n == 0) throw RunTimeError(A("Division par zéro"));
    return a / n;
}

} // namespace

void PointsPillage(int pilleur, int n) {
    if (pilleur == 0) return;
    // A count of 5 or more reads the last entry. A Pirate gains the full value and any other class
    // loses half: on a third pillage, 40 or -20.
    int v = BaremePillage[n < 5 ? n : 5];
    AjouterPoints(pilleur, 11, ClasseDe(pilleur) == Pirate ? v : -(v / 2));
}

void PointsMartyrs(int tueur, int victime, int n) {
    if (victime == 0) return;
    long long v = 0;
    // The category is still passed 0 when any condition fails, for example on a self-kill.
    if (tueur != 0 && tueur != victime && ClasseDe(victime) == Missionnaire &&
        int(Joueurs[victime].CibleJihad) != tueur)
        v = 2LL * n;
    AjouterPoints(victime, 12, v);
}

void PointsPopulationsTuees(int tueur, int victime, int n) {
    if (tueur == 0) return;
    int c = ClasseDe(tueur);
    // A zero count gives v = 0, which is filed under category 13 rather than 20.
    long long v = (c == Robotron || (c == Missionnaire && EstCibleDe(tueur, victime))) ? 2LL * n : -static_cast<long long>(n);
    AjouterPoints(tueur, v >= 0 ? 13 : 20, v);
}

void PointsVaisseauxDetruits(int destructeur, int victime, int n) {
    if (destructeur == 0) return;
    int c = ClasseDe(destructeur);
    long long v = 0;
    // Classes other than Robotron and Missionnaire score 0, which goes to category 14.
    if (c == Robotron)
        v = 2LL * n;
    else if (c == Missionnaire)
        v = EstCibleDe(destructeur, victime) ? 2LL * n : -static_cast<long long>(n);
    AjouterPoints(destructeur, v >= 0 ? 14 : 19, v);
}

void PointsLargageBombe(int lanceur, int victime) {
    if (lanceur == 0) return;
    int c = ClasseDe(lanceur);
    int v = -100;
    if (c == Robotron)
        v = 200;
    else if (c == Missionnaire && EstCibleDe(lanceur, victime))
        v = 0;
    AjouterPoints(lanceur, 15, v);
}

void PointsChose(int joueur, int v) {
    // La Chose only gives points to its owner, a player.
    if (joueur < 1) ErreurIntervalle(joueur, 1, MaxJoueurs);
    AjouterPoints(joueur, 16, v);
}

void PointsMPDechargees(int joueur, int monde, int q) {
    if (joueur == 0) return;
    long long v = 0;
    if (monde != 0 && ClasseDe(joueur) == Marchand && int(Mondes[monde].Proprio) != joueur) {
        // The quantity is capped at twice the world's industries: q = 30 with 10 industries gives
        // 8 × 20 = 160.
        long long plafond = 2LL * int(Mondes[monde].Industries);
        v = 8 * (q < plafond ? q : plafond);
    }
    AjouterPoints(joueur, 17, v);
}

void PointsPCDecharges(int joueur, int monde) {
    if (joueur == 0) return;
    int v = ClasseDe(joueur) == Marchand ? ValeurPC(int(Mondes[monde].PC)) : 0;
    AjouterPoints(joueur, 18, v);
}

void PointsNouvelleRencontre(int a, int b) {
    if (a == 0 || b == 0) return;
    if (ClasseDe(a) == Explorateur && DansEnsemble(Contacts[a], b) && !DansEnsemble(ContactsAvant[a], b))
        AjouterPoints(a, 21, 50);
}

void PointsMondeLocalise(int joueur, int monde, int n) {
    if (joueur == 0 || ClasseDe(joueur) != Explorateur) return;
    if (!EstPresent(monde, joueur) || DansEnsemble(Stats.ConnexionsVuesPar[monde], joueur)) return;
    AjouterPoints(joueur, 22, 20);
    for (int p = 1; p <= NbJoueurs; ++p)
        if (int(Joueurs[p].MondeDepart) == monde) {
            AjouterPoints(joueur, 27, 1000);
            break;
        }
    // Only the first player to see the world gets 10 / n. When n is 0, Quotient throws after
    // categories 22 and 27 have already been added.
    if (uint32_t(Stats.ConnexionsVuesPar[monde]) == 0) AjouterPoints(joueur, 23, Quotient(10, n));
}

void PointsMondeObserve(int joueur, int monde, int n) {
    if (joueur == 0 || ClasseDe(joueur) != Explorateur) return;
    if (DansEnsemble(Stats.ObservePar[monde], joueur)) return;
    AjouterPoints(joueur, 24, 30);
    if (uint32_t(Stats.ObservePar[monde]) == 0) AjouterPoints(joueur, 25, Quotient(20, n));
}

void PointsExploration(int joueur, long double r) {
    if (joueur == 0) return;
    // The ratio arrives as a six-byte real; the product is rounded half to even.
    long double x = Reel48(r) * 15.0L;
    long double entier = std::floor(x);
    long double reste = x - entier;
    long double v = entier;
    // Halves round to the even neighbour: 7.5 becomes 8, and 8.5 stays 8.
    if (reste > 0.5L || (reste == 0.5L && std::fmod(entier, 2.0L) != 0)) v = entier + 1;
    const long long n = EntierDeReel(v);
    // The rounded value must fit in 32 bits before it is added.
    if (n < INT32_MIN || n > INT32_MAX) ErreurDebordement(n, INT32_MIN, INT32_MAX);
    AjouterPoints(joueur, 26, n);
}

} // namespace qorvel
