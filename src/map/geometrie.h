// The star map's geometry and view state, as pure functions of the map model: the
// squares, circles and links of the worlds at a zoom, the hit test, the zoom steps,
// scrolling, resizing, centring and the label modes. No Qt here.
//
// Map pixels: Zoom is the number of map pixels per half grid cell; the world at cell
// (X, Y) has its centre at ((2X - 0.5) Zoom, (2Y - 0.5) Zoom) and the whole map spans
// (2W + 1) Zoom by (2H + 1) Zoom. The view Vue is the part of the map shown; a map
// point (x, y) is drawn at client point (x - Vue.left, y - Vue.top).
#pragma once

#include <string>

#include "reports/plan.h"

namespace qorvel {

class TModelePlan;

struct TRectPlan {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TRectPlan&) const = default;
    // Whether the two rectangles share a pixel (right and bottom excluded).
    bool Coupe(const TRectPlan& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

struct TPointPlan {
    int x = 0, y = 0;
    bool operator==(const TPointPlan&) const = default;
};

// Truncation toward zero and rounding to the nearest integer, halves to the even one.
int Trunc(long double x);
int Round(long double x);

// The square of the world at cell (x, y): normal worlds one Zoom wide, large ones 1.4.
TRectPlan CarreMonde(int x, int y, int zoom, bool grands);
// The box of the red circle around a home world's square.
TRectPlan CercleDepart(int x, int y, int zoom, bool grands);
// The one-cell frame around a world found by the search.
TRectPlan CadreRecherche(int x, int y, int zoom);

// The link leaving the world at cell (x, y) in direction k (1..8): from the edge of
// its square to the edge of the first world met stepping in that direction. There is
// no wrap: a link that crosses the grid's edge ends at the first cell beyond it.
struct TSegment {
    TPointPlan debut, fin;
    TRectPlan Boite() const; // bounding box, right and bottom included
};
TSegment SegmentLien(const TModelePlan& m, int x, int y, int k, int zoom, bool grands);

// Label font size for the label modes: the widest world number measured at size 30
// is (largeur, hauteur) pixels; a label fills at most 0.8 of a normal square. Never
// below 1.
int TailleEtiquette(int zoom, int largeur, int hauteur, bool grands);

// The highest zoom: a cell is then 200,000 pixels wide, and every map coordinate of
// a 32 x 32 grid still fits an integer.
constexpr int ZoomMax = 100000;

// The zoom steps: by 10/9 and 0.9 with rounding; at 4 and below neither changes it.
int ZoomAvant(int zoom);
int ZoomArriere(int zoom);

// The answer of the world search.
struct TRecherche {
    enum Genre { Rien, Centrer, PasSurPlan, Inexistant } genre = Rien;
    int monde = 0;
};
// The text is read as the platform's integer parsing does (leading blanks, a sign,
// digits): a text that is not a whole number keeps the value of the digits before
// the first wrong character.
TRecherche AnalyserRecherche(const std::string& texte, const TPlan& plan);
// Message of the search for a world that is not shown, or "" for none.
std::string MessageRecherche(const TRecherche& r);

// The text of the industries on an economic card: the free industries, followed by
// "/" and the industries when some are busy.
std::string TexteIndustries(int indLibres, int industries);

// One scroll bar: its range 0..Max, its page and its position.
struct TBarre {
    int Max = 0, Page = 0, Position = 0;
    bool operator==(const TBarre&) const = default;
    // The highest position a scroll can reach.
    int PositionMax() const { return Max - Page > 0 ? Max - Page : 0; }
};

// The view of one map control: zoom, world size, label mode, the part of the map
// shown and the scroll bars. The operations follow the control's commands; each
// tells whether the map must be drawn again.
struct TVuePlan {
    int W = 0, H = 0; // the grid
    int Zoom = 15, AncienZoom = 15;
    bool GrandsMondes = true;
    int ModeAffichage = 0; // 0 numbers, 1 fleets, 2 industries, 3 treasures, 4 MP, 5, 6 cards
    TRectPlan Vue;
    TPointPlan AncienneVue;
    int CentreX = 0, CentreY = 0;
    int PasLigne = 0, PasPage = 0;
    int LargeurClient = 0, HauteurClient = 0;
    TBarre BarreH, BarreV;
    bool EnCreation = false;
    bool RedessinerTout = true;

    // The first view: zoom 15, large worlds, world numbers, centred on the map.
    void Initialiser(int w, int h);
    // Brings the view and the bars in line with a new Zoom (AncienZoom the old one).
    void AppliquerZoom();
    void ZoomerAvant();
    void ZoomerArriere();
    void ZoomerA(int zoom);
    // The rubber band (client points, any order) released in the control: a band
    // wider and higher than Zoom zooms onto it. Returns whether the zoom changed.
    bool ZoomerSurCadre(TPointPlan a, TPointPlan b);
    void Redimensionner(int largeur, int hauteur);
    // A scroll to position p of one bar (clamped); true when the view moved.
    bool Defiler(bool horizontal, int p);
    void CentrerSurPosition(int x, int y);
    // World size and label mode; true when something changed.
    bool ChoisirGrandsMondes(bool grands);
    bool ChoisirMode(int mode);
    // "Mi" (5) and "Ec" (6): the cards at zoom 35 with large worlds, or back to world
    // numbers when that mode is already on.
    void BasculerCartes(int mode);

    // The map's size in map pixels: (2W + 1) Zoom by (2H + 1) Zoom.
    int LargeurPlan() const { return (2 * W + 1) * Zoom; }
    int HauteurPlan() const { return (2 * H + 1) * Zoom; }
};

// The world under client point (x, y), 0 for none: the highest-numbered world at the
// cell; a point in the gap between two squares gives 0 (large worlds overhang by
// 0.2 Zoom on each side).
int MondeSous(const TPlan& plan, const TVuePlan& v, int x, int y);

} // namespace qorvel
