// The star map's geometry and view state.
#include "geometrie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/etat.h"
#include "modele.h"

namespace qorvel {

namespace {

constexpr long double Racine2 = 1.41421356237309504880L;
constexpr long double FacteurAvant = 1.1111111111111112L; // 10/9
constexpr long double FacteurArriere = 0.9L;

// Half the side of a world square in Zoom units. A normal square spans 2X - 1 to 2X, so its half
// side is 0.5; a large one spans 2X - 1.2 to 2X + 0.2, so its half side is 0.7.
long double DemiCote(bool grands) { return grands ? 0.7L : 0.5L; }

bool EstBlanc(char c) { return c == ' ' || c == '\t'; }

} // namespace

int Trunc(long double x) { return static_cast<int>(x); }

// std::nearbyintl follows the current rounding mode, so halves go to the even neighbour only while
// the default mode is in force.
int Round(long double x) { return static_cast<int>(std::nearbyintl(x)); }

// Example: cell x = 3 at zoom 15 gives a normal square from 75 to 90, 15 wide around the centre
// 82.5; a large square runs from 72 to 93, 21 wide.
TRectPlan CarreMonde(int x, int y, int z, bool grands) {
    if (grands)
        return {Trunc((2.0L * x - 1.2L) * z), Trunc((2.0L * y - 1.2L) * z), Trunc((2.0L * x + 0.2L) * z),
                Trunc((2.0L * y + 0.2L) * z)};
    return {Trunc((2.0L * x - 1) * z), Trunc((2.0L * y - 1) * z), Trunc(2.0L * x * z), Trunc(2.0L * y * z)};
}

TRectPlan CercleDepart(int x, int y, int z, bool grands) {
    // The radius is the square's half diagonal, so the circle passes through the corners; the
    // right and bottom get 2 extra pixels.
    const long double r = DemiCote(grands) * Racine2;
    return {Trunc((2.0L * x - 0.5L - r) * z), Trunc((2.0L * y - 0.5L - r) * z), Trunc((2.0L * x - 0.5L + r) * z) + 2,
            Trunc((2.0L * y - 0.5L + r) * z) + 2};
}

TRectPlan CadreRecherche(int x, int y, int z) {
    // The frame runs from 2x - 1.5 to 2x + 0.5, one whole cell (2 Zoom) centred on the world, plus
    // 2 pixels right and bottom.
    return {Trunc((2.0L * x - 1.5L) * z), Trunc((2.0L * y - 1.5L) * z), Trunc((2.0L * x + 0.5L) * z) + 2,
            Trunc((2.0L * y + 0.5L) * z) + 2};
}

TRectPlan TSegment::Boite() const {
    // The + 1 counts the end pixels, since TRectPlan::Coupe excludes right and bottom.
    return {std::min(debut.x, fin.x), std::min(debut.y, fin.y), std::max(debut.x, fin.x) + 1,
            std::max(debut.y, fin.y) + 1};
}

TSegment SegmentLien(const TModelePlan& m, int x, int y, int k, int z, bool grands) {
    const long double r = DemiCote(grands);
    const int dx = Directions[k].dx, dy = Directions[k].dy;
    const int w = m.Largeur(), h = m.Hauteur();
    // The walk starts on the neighbouring cell; when it leaves the grid, cx or cy is 0 or one
    // beyond W or H.
    int cx = x, cy = y;
    // Every step moves toward an edge, so the walk ends within the grid's size.
    do {
        cx += dx;
        cy += dy;
    } while (cx >= 1 && cy >= 1 && cx <= w && cy <= h && m.Occupant(cx, cy) == 0);
    TSegment s;
    // For a diagonal, r is added on both axes, so the link starts at the corner of the square and
    // ends at the facing corner of the target.
    s.debut = {Trunc((r * dx + 2.0L * x - 0.5L) * z), Trunc((r * dy + 2.0L * y - 0.5L) * z)};
    s.fin = {Trunc(((2.0L * cx - 0.5L) - r * dx) * z), Trunc(((2.0L * cy - 0.5L) - r * dy) * z)};
    return s;
}

int TailleEtiquette(int zoom, int largeur, int hauteur, bool grands) {
    largeur = std::max(largeur, 1);
    hauteur = std::max(hauteur, 1);
    // At size s the label is largeur * s / 30 wide, and 0.8 of a square is 0.8 Zoom, so s = 24
    // Zoom / largeur. Example: zoom 15 with a 40 x 20 measure gives min(9, 18) = 9; large worlds
    // give Round(12.6) = 13.
    int t = std::min(Round(24.0L * zoom / largeur), Round(24.0L * zoom / hauteur));
    if (grands) t = Round(t * 1.4L);
    return std::max(t, 1);
}

// Example: from zoom 5, ZoomAvant gives Round(5.56) = 6 and ZoomArriere gives Round(4.5) = 4.
int ZoomAvant(int zoom) { return std::clamp(Round(zoom * FacteurAvant), 1, ZoomMax); }

int ZoomArriere(int zoom) { return std::max(Round(zoom * FacteurArriere), 1); }

TRecherche AnalyserRecherche(const std::string& texte, const TPlan& plan) {
    size_t i = 0;
    while (i < texte.size() && EstBlanc(texte[i])) ++i;
    bool negatif = false;
    if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) negatif = texte[i++] == '-';
    long long n = 0;
    size_t chiffres = 0;
    bool entier = true;
    for (; i < texte.size(); ++i) {
        char c = texte[i];
        if (c < '0' || c > '9') {
            entier = false;
            break;
        }
        // The check comes before each digit is added, so n stays at most 1,000,000,009 and the
        // cast to int below keeps its value.
        if (n > 100000000) { // far beyond any world: not a world number
            entier = false;
            break;
        }
        n = n * 10 + (c - '0');
        ++chiffres;
    }
    // A lone sign or blanks read as 0, which gives Rien. "12a" reads as 12 but is not whole, so it
    // gives Inexistant, as does any negative number.
    if (chiffres == 0) entier = false;
    if (negatif) n = -n;
    TRecherche r;
    r.monde = static_cast<int>(n);
    if (entier && n >= 1 && n <= plan.NbMondes)
        r.genre = plan.Mondes[n].X == 0 ? TRecherche::PasSurPlan : TRecherche::Centrer;
    else if (n != 0)
        r.genre = TRecherche::Inexistant;
    return r;
}

std::string MessageRecherche(const TRecherche& r) {
    if (r.genre == TRecherche::Inexistant) return "Ce monde n'existe pas";
    // Rien and Centrer need no message.
    if (r.genre != TRecherche::PasSurPlan) return "";
    char t[80];
    std::snprintf(t, sizeof t, "Le monde %d n'est pas sur votre plan", r.monde);
    return t;
}

std::string TexteIndustries(int indLibres, int industries) {
    std::string t = std::to_string(indLibres);
    // Example: 3 free of 5 gives "3/5"; 5 free of 5 gives "5".
    if (industries > indLibres) t += "/" + std::to_string(industries);
    return t;
}

void TVuePlan::Initialiser(int w, int h) {
    W = w;
    H = h;
    Zoom = 15;
    GrandsMondes = true;
    ModeAffichage = 0;
    EnCreation = true;
    RedessinerTout = true;
    // The centre is half of the last world's centre. Example: W = 32 at zoom 15 gives Trunc(63.5 *
    // 15 * 0.5) = 476.
    CentreX = Trunc((2.0L * W - 0.5L) * Zoom * 0.5L);
    CentreY = Trunc((2.0L * H - 0.5L) * Zoom * 0.5L);
    AncienZoom = Zoom;
    EnCreation = false;
}

void TVuePlan::AppliquerZoom() {
    // The zoom never falls to 0 (every map size and hit test divides by it), nor grows
    // beyond what the map's coordinates can hold.
    Zoom = std::clamp(Zoom, 1, ZoomMax);
    // The cards exist only at zoom 35.
    if (Zoom != 35 && (ModeAffichage == 5 || ModeAffichage == 6)) ModeAffichage = 0;
    if (AncienZoom > 0) {
        // Scaling by Zoom / AncienZoom keeps the same map point in the middle. Example: 300 at
        // zoom 15 becomes 320 at zoom 16.
        CentreX = Round(static_cast<long double>(CentreX) * Zoom / AncienZoom);
        CentreY = Round(static_cast<long double>(CentreY) * Zoom / AncienZoom);
    }
    // Here the view is held back only at the left and top edges; Redimensionner also holds it
    // inside the right and bottom ones.
    Vue.left = std::max(CentreX - LargeurClient / 2, 0);
    Vue.right = Vue.left + LargeurClient;
    Vue.top = std::max(CentreY - HauteurClient / 2, 0);
    Vue.bottom = Vue.top + HauteurClient;
    PasLigne = 2 * Zoom;
    PasPage = 4 * Zoom;
    // Each bar spans the whole map with one client width or height as its page.
    BarreH = {std::max(LargeurPlan(), 0), LargeurClient, 0};
    BarreH.Position = std::min(Vue.left, BarreH.PositionMax());
    BarreV = {std::max(HauteurPlan(), 0), HauteurClient, 0};
    BarreV.Position = std::min(Vue.top, BarreV.PositionMax());
    if (!EnCreation) RedessinerTout = true;
}

void TVuePlan::ZoomerAvant() {
    AncienZoom = Zoom;
    Zoom = ZoomAvant(Zoom);
    AppliquerZoom();
}

void TVuePlan::ZoomerArriere() {
    AncienZoom = Zoom;
    Zoom = ZoomArriere(Zoom);
    AppliquerZoom();
}

void TVuePlan::ZoomerA(int zoom) {
    AncienZoom = Zoom;
    Zoom = zoom;
    AppliquerZoom();
}

bool TVuePlan::ZoomerSurCadre(TPointPlan a, TPointPlan b) {
    // A band released outside the control keeps the zoom.
    auto dedans = [this](TPointPlan p) { return p.x >= 0 && p.y >= 0 && p.x < LargeurClient && p.y < HauteurClient; };
    if (!dedans(a) || !dedans(b)) return false;
    const int x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x);
    const int y1 = std::min(a.y, b.y), y2 = std::max(a.y, b.y);
    // A band no larger than Zoom on either side, a click among them, keeps the zoom; this also
    // keeps both divisors below from being zero.
    if (x2 - x1 <= Zoom || y2 - y1 <= Zoom) return false;
    AncienZoom = Zoom;
    // The larger magnification, so that the band fills the view both ways.
    long double z;
    // Example: a 100 x 50 band in a 400 x 300 client at zoom 15 compares 4 with 6 and takes the
    // height: z = 300 * 15 / 50 = 90.
    if (static_cast<long double>(LargeurClient) / (x2 - x1) > static_cast<long double>(HauteurClient) / (y2 - y1))
        z = static_cast<long double>(Vue.right - Vue.left) * Zoom / (x2 - x1);
    else
        z = static_cast<long double>(Vue.bottom - Vue.top) * Zoom / (y2 - y1);
    Zoom = Round(std::min(z, static_cast<long double>(ZoomMax)));
    // The band's middle is taken in map pixels at the old zoom; AppliquerZoom then scales it to
    // the new one.
    CentreX = (x1 + x2) / 2 + Vue.left;
    CentreY = (y1 + y2) / 2 + Vue.top;
    AppliquerZoom();
    return true;
}

void TVuePlan::Redimensionner(int largeur, int hauteur) {
    LargeurClient = std::max(largeur, 0);
    HauteurClient = std::max(hauteur, 0);
    const int l = LargeurPlan(), h = HauteurPlan();
    // Example: a 975-pixel map in a 568-wide client lets Vue.left reach 406 at most; a map
    // narrower than the client pins it at 0.
    Vue.left = std::max(std::min(CentreX - LargeurClient / 2, l - LargeurClient - 1), 0);
    Vue.right = Vue.left + LargeurClient;
    Vue.top = std::max(std::min(CentreY - HauteurClient / 2, h - HauteurClient - 1), 0);
    Vue.bottom = Vue.top + HauteurClient;
    PasLigne = 2 * Zoom;
    PasPage = HauteurClient / 2;
    BarreH = {std::max(l, 0), LargeurClient + 1, 0};
    BarreH.Position = std::min(Vue.left, BarreH.PositionMax());
    BarreV = {std::max(h, 0), HauteurClient, 0};
    BarreV.Position = std::min(Vue.top, BarreV.PositionMax());
    AncienneVue = {Vue.left, Vue.top};
    RedessinerTout = true;
}

bool TVuePlan::Defiler(bool horizontal, int p) {
    TBarre& b = horizontal ? BarreH : BarreV;
    p = std::clamp(p, 0, b.PositionMax());
    if (p == b.Position) return false;
    b.Position = p;
    // The origin before the move is kept in AncienneVue.
    AncienneVue = {Vue.left, Vue.top};
    if (horizontal) {
        Vue.left = p;
        Vue.right = p + LargeurClient;
        // The centre follows the scroll, so a later zoom or resize keeps this spot.
        CentreX = (Vue.left + Vue.right) / 2;
    } else {
        Vue.top = p;
        Vue.bottom = p + HauteurClient;
        CentreY = (Vue.top + Vue.bottom) / 2;
    }
    return true;
}

void TVuePlan::CentrerSurPosition(int x, int y) {
    CentreX = Trunc((2.0L * x - 0.5L) * Zoom);
    CentreY = Trunc((2.0L * y - 0.5L) * Zoom);
    // A resize to the same size puts the view and the bars back within the map around the new
    // centre.
    Redimensionner(LargeurClient, HauteurClient);
}

bool TVuePlan::ChoisirGrandsMondes(bool grands) {
    if (grands == GrandsMondes) return false;
    GrandsMondes = grands;
    // The cards need large worlds, as AppliquerZoom shows they need zoom 35.
    if (!grands && (ModeAffichage == 5 || ModeAffichage == 6)) ModeAffichage = 0;
    RedessinerTout = true;
    return true;
}

bool TVuePlan::ChoisirMode(int mode) {
    if (mode == ModeAffichage) return false;
    ModeAffichage = mode;
    RedessinerTout = true;
    return true;
}

void TVuePlan::BasculerCartes(int mode) {
    if (ModeAffichage == mode) {
        ModeAffichage = 0;
        RedessinerTout = true;
        return;
    }
    ModeAffichage = mode;
    GrandsMondes = true;
    AncienZoom = Zoom;
    Zoom = 35;
    AppliquerZoom();
}

int MondeSous(const TPlan& plan, const TVuePlan& v, int x, int y) {
    const long double m = v.GrandsMondes ? 0.2L : 0.0L;
    const int zoom = std::max(v.Zoom, 1);
    auto cellule = [&](int point) {
        // u counts half cells: a normal square covers u from 2X - 1 up to 2X, where Trunc(u) + 1
        // is the even 2X. Large worlds test u - 0.2 and u + 0.2 as well. Example at zoom 15: map x
        // 80 gives u = 5.33 and cell 3; x 95 gives u = 6.33 and 0 for both sizes; x 92 finds cell
        // 3 only with large worlds.
        const long double u = static_cast<long double>(point) / zoom;
        const int a = Trunc(u - m) + 1, b = Trunc(u + m) + 1;
        if (a % 2 == 0) return a / 2;
        if (b % 2 == 0) return b / 2;
        return 0;
    };
    const int cx = cellule(x + v.Vue.left), cy = cellule(y + v.Vue.top);
    if (cx < 1 || cy < 1) return 0;
    for (int w = plan.NbMondes; w >= 1; --w)
        if (plan.Mondes[w].X == cx && plan.Mondes[w].Y == cy) return w;
    return 0;
}

} // namespace qorvel
