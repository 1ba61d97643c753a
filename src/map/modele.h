// The star map's model: one stored turn of the open game as the game master sees
// it. It owns the turn's blocks, the view record built from them (a TPlan with the
// master's complete view) and the per-world information table behind the labels
// and the information cards. No Qt here.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/records.h"
#include "reports/plan.h"

namespace qorvel {

// What the labels and the cards show of one world; all 0 for worlds nothing fills.
struct TInfoMonde {
    int32_t Industries = 0;
    int32_t IndLibres = 0;        // industries free this turn
    int32_t ForceProprio = 0;     // ships of the owner's fleets there, plus VI and VP
    int32_t ForceAutres = 0;      // ships of the other fleets there
    int32_t NbTresors = 0;        // lying on it or aboard a fleet that is there
    int32_t NbFlottesProprio = 0; // fleets of the world's owner (unowned ones at an unowned world)
    int32_t NbFlottesAutres = 0;
    int32_t MP = 0;
    int32_t PlusMP = 0;
    int32_t PopRob = 0;
    int32_t TourPille = 0; // pillage recovery count
};
using TInfosPlan = Arr<TInfoMonde, 1, MaxMondes>;

// The player colours, one table for the whole program, indexed by owner (0 = no
// owner): red, green, blue. Slot 0 is set before every paint (black on the screen,
// white on paper).
struct TCouleurRVB {
    uint8_t r, v, b;
    bool operator==(const TCouleurRVB&) const = default;
};
extern Arr<TCouleurRVB, 0, MaxJoueurs> CouleursJoueurs;
// The initial table.
const Arr<TCouleurRVB, 0, MaxJoueurs>& CouleursInitiales();
// Text on a slot's colour is white when the colour is dark, red-like or blue-like.
bool TexteBlancSur(TCouleurRVB c);

// The master's complete view of a loaded turn: every world with its position, owner,
// industries, black-hole flag, VI, VP, links and the directions of its links. A world
// placed outside the grid, a link to a world outside 1..1024 and an owner outside
// 0..32 are left out (the world is then not on the map, the link is 0, the world
// unowned); no stored value is ever used as an index unchecked.
void RemplirPlanArbitre(TPlan& plan, const TTour& t, const TGrilleUnivers& g);

// Fills the information table from a loaded turn. Fleets and treasures at a place
// outside the turn's worlds (or fleets) are skipped.
void CalculerInfos(TInfosPlan& infos, const TTour& t, const TTourEv& tourEv);

class TModelePlan {
public:
    TModelePlan();
    ~TModelePlan();
    TModelePlan(const TModelePlan&) = delete;
    TModelePlan& operator=(const TModelePlan&) = delete;

    // Loads turn tour of the game gamePath (directory + name, no extension): main
    // block, turn work block and grid. When the store refuses (it has said why) or the
    // stored grid is damaged (said here), the map is empty. Points the shared game
    // state at the loaded blocks.
    bool ChargerPlan(const std::string& gamePath, int tour);
    // Rebuilds the view record, the information table and the home worlds from the
    // blocks as they stand (used by ChargerPlan; tests fill the blocks themselves).
    void Construire();
    // Aims the shared game state at this model's blocks again (before a world popup).
    void PointerEtatPartage();

    TPlan& Plan() { return *plan_; }
    const TPlan& Plan() const { return *plan_; }
    TTour& Tour() { return *tour_; }
    TTourEv& TourEv() { return *tourEv_; }
    TGrilleUnivers& Grille() { return *grille_; }
    const TInfoMonde& Info(int w) const { return (*infos_)[w]; }

    int NoTour = 0;
    std::string GamePath;   // directory + name, no extension
    std::string Repertoire; // the game's directory
    std::string Partie;     // the game's name

    int Largeur() const { return plan_->Largeur; }
    int Hauteur() const { return plan_->Hauteur; }
    int NbMondes() const { return plan_->NbMondes; }
    // Whether w is the home world of a player of the turn.
    bool EstMondeDepart(int w) const { return w >= 1 && w <= MaxMondes && depart_[static_cast<size_t>(w)]; }
    // The worlds that have a position, in increasing order.
    const std::vector<int>& MondesPlaces() const { return places_; }
    // World number in cell (x, y) of the occupancy table (0: none; off the table: 0).
    int Occupant(int x, int y) const;

private:
    std::unique_ptr<TPlan> plan_;
    std::unique_ptr<TTour> tour_;
    std::unique_ptr<TTourEv> tourEv_;
    std::unique_ptr<TGrilleUnivers> grille_;
    std::unique_ptr<TInfosPlan> infos_;
    std::array<bool, MaxMondes + 1> depart_{};
    std::vector<int> places_;
    std::array<std::array<int16_t, MaxGrille + 1>, MaxGrille + 1> occupation_{};
};

} // namespace qorvel
