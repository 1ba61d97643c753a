/*
 * Holds one turn of a game file in three blocks (turn, statistics, turn events) and serves the
 * turn editor. Reads give the value of a box for the world, fleet, treasure and player currently
 * chosen. Writes check the entry, store it and return an Effet that tells the view what to redraw
 * or put back in the box. Ouvrir must come first: it reads the turn, aims the shared state at the
 * blocks and keeps their bytes. Enregistrer writes the turn back under the game's lock only when
 * the file still holds those bytes. The visibility page edits a copy of one player set, which is
 * written back after each move.
 */
#include "modele.h"

#include <cerrno>
#include <cstdio>

#include "data/acces.h"
#include "data/codepage.h"
#include "data/etat.h"
#include "data/noms.h"
#include "data/platform.h"
#include "data/store.h"
#include "reports/imprime.h"

namespace qorvel {

namespace {

// A value outside the range of what the box names (an owner, a place, a link).
[[noreturn]] void HorsLimites(long long v, long long lo, long long hi) { ErreurDebordement(v, lo, hi); }

// Checks an entry against the range the box allows, which can be narrower than the field's own.
// For example, 40 for a link in a turn of 30 worlds throws with "40 hors de 0..30", though an
// Int16 would hold it.
void Verifier(long long v, long long lo, long long hi) {
    if (v < lo || v > hi) HorsLimites(v, lo, hi);
}

// The number box's field: a 16-bit or an 8-bit one.
struct Ref {
    // Saisir sets one of i and b before calling Poser. Poser writes through i when it is set, else
    // through b, so the field's own assignment rejects what it cannot hold: a Byte refuses 300.
    Int16* i = nullptr;
    Byte* b = nullptr;
    void Poser(long long v) const {
        if (i)
            *i = v;
        else
            *b = v;
    }
};

// Player p is bit p-1 of a TEnsembleJoueurs, so player 3 gives 1 << 2 = 4.
uint32_t BitJoueur(int p) { return uint32_t{1} << (p - 1); }

// The strict conversion of the platform: the text must be a whole number.
int Strict(const std::string& texte) {
    // LireNombre reads bad text as 0, but this throws instead, so a mistyped home-world entry is
    // reported and nothing is stored.
    if (!EstEntier(texte)) throw RunTimeError("'" + texte + A("' n'est pas une valeur entière correcte"));
    return static_cast<int>(LireNombre(texte));
}

// A number before the first of 1..nb goes round to the last, one past the last to the first.
int Boucler(long long n, int nb) {
    // Stepping past either end wraps round. With nb = 12, 0 or -5 gives 12, 13 or 99 gives 1, and
    // 7 stays 7.
    if (n < 1) return nb;
    if (n > nb) return 1;
    return static_cast<int>(n);
}

} // namespace

// Accepts an optional sign followed by at least one digit, and nothing else: no spaces, and empty
// text or a bare sign is refused. Only values of the signed 32-bit range pass, so "-2147483648" is
// accepted while "2147483648" and "+2147483648" are not.
bool EstEntier(const std::string& s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    if (i == s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        // Stopping as soon as the value passes 2^31 keeps v within long long, whatever the length
        // of the digit string.
        if (v > 2147483648LL) return false;
    }
    if (s[0] != '-' && v > 2147483647LL) return false;
    return true;
}

long long LireNombre(const std::string& s) {
    // Any text EstEntier refuses reads as 0. What it accepts always fits a long long, so stoll
    // never throws here.
    if (!EstEntier(s)) return 0;
    return std::stoll(s);
}

// The three blocks are allocated once and held for the model's whole life. Only DefinirEtat,
// called from Ouvrir, aims the shared pointers at them.
TModeleTour::TModeleTour() : tour_(new TTour()), stats_(new TStats()), tourEv_(new TTourEv()) {}

// Resets the shared state and the printing only when they still point into this model's blocks. A
// model that never called DefinirEtat, such as the one read in EnregistrerSousVerrou, leaves them
// on the model that did.
TModeleTour::~TModeleTour() {
    // The shared pointers must not outlive the blocks they are aimed at.
    if (Mondes.p == &tour_->Mondes) OublierEtatPartage();
    if (TourImpr == tour_.get()) InitImpression(nullptr, nullptr);
}

// Returns false when the turn cannot be read, without aiming the shared state. On success, every
// selection goes back to the first item.
bool TModeleTour::Ouvrir(const std::string& nomFichier, int noTour) {
    nomFichier_ = nomFichier;
    noTour_ = noTour;
    if (!LireTour(tour_.get(), stats_.get(), tourEv_.get(), nullptr, nullptr, nomFichier, noTour)) return false;
    // Taken before any edit, this is the turn as found in the file: the reference that a save
    // compares the file against.
    lu_ = Octets();
    DefinirEtat();
    MondeCourant = FlotteCourante = TresorCourant = JoueurCourant = 1;
    GenreVisibilite = 0;
    JoueurVisibilite = 1;
    // Must follow the selections above, because EnsembleChoisi reads MondeCourant, GenreVisibilite
    // and JoueurVisibilite.
    ChargerEnsemble();
    return true;
}

void TModeleTour::DefinirEtat() {
    // Only the arrays, the players and the class tables: the relation sets of the
    // shared state are not the editor's business.
    Mondes = &tour_->Mondes;
    Flottes = &tour_->Flottes;
    Tresors = &tour_->Tresors;
    MondesTour = &tourEv_->MondesTour;
    FlottesTour = &tourEv_->FlottesTour;
    Joueurs = tour_->Joueurs;
    TechMaxClasse = tour_->TechMaxClasse;
    TechCoutClasse = tour_->TechCoutClasse;
}

// Appends the raw bytes of the three blocks in a fixed order. Since the record fields have
// alignment one, two models give equal strings when their records match byte for byte, unused
// string tails included.
std::string TModeleTour::Octets() const {
    std::string o;
    o.reserve(sizeof(TTour) + sizeof(TStats) + sizeof(TTourEv));
    o.append(reinterpret_cast<const char*>(tour_.get()), sizeof(TTour));
    o.append(reinterpret_cast<const char*>(stats_.get()), sizeof(TStats));
    o.append(reinterpret_cast<const char*>(tourEv_.get()), sizeof(TTourEv));
    return o;
}

namespace {

// What a refused save adds to its message, by the cause of the refusal. The box
// lays out each line as it stands (short enough never to be wrapped), and each
// holds more than one word.
std::string ConseilRefus(TModeleTour::Refus refus) {
    // Nothing is wrong with the edits, only the moment: the turn is compared and
    // written whole at the next OK.
    auto plusTard = [](const char* quand) {
        return A("Les modifications restent dans l'éditeur :\rOK les sauvera toutes dès que\r") + A(quand);
    };
    // Each case answers one Refus value left by EnregistrerSousVerrou, and the lines are joined
    // with \r. Aucun never reaches this function, because the caller returns first.
    switch (refus) {
    case TModeleTour::Refus::PartieOccupee:
        return A("Les modifications restent dans l'éditeur :\r"
                 "OK les sauvera dès que l'autre programme\r"
                 "aura libéré la partie.");
    case TModeleTour::Refus::TourVerrouille: return plusTard("le tour sera déverrouillé.");
    case TModeleTour::Refus::Lecture:
        // The turn read back must be the one the editor opened: the file put back
        // as it was, from a copy.
        return plusTard("le fichier de la partie\rsera remis comme il était.");
    case TModeleTour::Refus::Ecriture: return plusTard("la partie pourra être écrite.");
    case TModeleTour::Refus::ChangeAilleurs:
        // OK would be refused again and again: the turn must be read anew.
        return A("Les modifications restent dans l'éditeur,\r"
                 "mais elles ne sont pas sauvées : notez-les,\r"
                 "fermez l'éditeur par Annuler, puis\r"
                 "rouvrez le tour pour les saisir à nouveau.");
    // Refus::Autre lands here, for example a write refused for a turn above the header's locked
    // turn.
    default:
        return A("Les modifications restent dans l'éditeur,\r"
                 "mais elles ne sont pas sauvées.");
    }
}

} // namespace

// Runs the comparison and write under the lock and lets the last closure complete the messages.
// refus starts as Autre and each step sets it before running, so the value left behind names the
// step that stopped the save. The advice for that cause goes onto the last message gathered, or
// becomes the only message. Returns true only when the turn was written.
bool TModeleTour::Enregistrer() {
    Refus refus = Refus::Autre;
    // The master is told once the lock is released.
    MessagesApresLeVerrou([&] { EnregistrerSousVerrou(refus); }, ErreurSousVerrou::Montree,
                          [&](std::vector<std::string>& messages) {
                              if (refus == Refus::Aucun) return;
                              const std::string reste = ConseilRefus(refus);
                              if (messages.empty())
                                  messages.push_back(reste);
                              else
                                  messages.back() += "\r\r" + reste;
                          });
    return refus == Refus::Aucun;
}

void TModeleTour::EnregistrerSousVerrou(Refus& refus) {
    // The comparison and the write happen under one hold of the game's lock.
    TVerrouPartie verrou(nomFichier_);
    if (!verrou.Obtenu()) {
        refus = Refus::PartieOccupee;
        return;
    }
    // Set before the read, so a read that fails leaves Lecture as the cause.
    refus = Refus::Lecture;
    // A second model is used only to read the file's current turn into fresh blocks. It never
    // calls DefinirEtat, so its destructor leaves the shared state alone.
    TModeleTour present;
    TEntetePartie entete{};
    if (!LireTour(present.tour_.get(), present.stats_.get(), present.tourEv_.get(), nullptr, &entete, nomFichier_,
                  noTour_))
        return;
    // Any byte that differs from the reference means another program changed the turn. Writing now
    // would lose that change, so the save is refused and the user is told at once.
    if (present.Octets() != lu_) {
        ShowMessage(A("Le tour ") + std::to_string(noTour_) +
                    A(" a été changé par un autre programme\rdepuis l'ouverture de l'éditeur :\r"
                      "il n'a pas été sauvé."));
        refus = Refus::ChangeAilleurs;
        return;
    }
    // The store refuses a locked turn, and says so; a write that fails throws.
    refus = Refus::Ecriture;
    const bool ecrit = EcrireTour(tour_.get(), stats_.get(), tourEv_.get(), nullptr, nullptr, nomFichier_, noTour_);
    if (!ecrit) {
        // A refused write of a turn at or below the header's locked turn is the locked-turn
        // refusal. With TourVerrouille 5, saving turn 5 gives TourVerrouille and saving turn 6
        // gives Autre.
        refus = noTour_ <= entete.TourVerrouille ? Refus::TourVerrouille : Refus::Autre;
        return;
    }
    // The written turn becomes the new reference, so a second OK compares against what this save
    // wrote.
    lu_ = Octets();
    refus = Refus::Aucun;
}

// Stored counts can hold anything, so they are clamped: a stored -3 reads as 0, and a count above
// MaxJoueurs reads as MaxJoueurs. Loops over 1..count then stay within the arrays.
int TModeleTour::NbJoueursEnJeu() const { return static_cast<int>(Borner(tour_->NbJoueurs, 0, MaxJoueurs)); }
int TModeleTour::NbMondesEnJeu() const { return static_cast<int>(Borner(tour_->NbMondes, 0, MaxMondes)); }
int TModeleTour::NbFlottesEnJeu() const { return static_cast<int>(Borner(tour_->NbFlottes, 0, MaxFlottes)); }

TMonde& TModeleTour::Monde() { return tour_->Mondes[MondeCourant]; }
TMondeTour& TModeleTour::MondeTour() { return tourEv_->MondesTour[MondeCourant]; }
TFlotte& TModeleTour::Flotte() { return tour_->Flottes[FlotteCourante]; }
TFlotteTour& TModeleTour::FlotteTour() { return tourEv_->FlottesTour[FlotteCourante]; }
TTresor& TModeleTour::Tresor() { return tour_->Tresors[TresorCourant]; }
TJoueur& TModeleTour::Joueur() { return tour_->Joueurs[JoueurCourant]; }
const TMonde& TModeleTour::Monde() const { return tour_->Mondes[MondeCourant]; }
const TMondeTour& TModeleTour::MondeTour() const { return tourEv_->MondesTour[MondeCourant]; }
const TFlotte& TModeleTour::Flotte() const { return tour_->Flottes[FlotteCourante]; }
const TFlotteTour& TModeleTour::FlotteTour() const { return tourEv_->FlottesTour[FlotteCourante]; }
const TTresor& TModeleTour::Tresor() const { return tour_->Tresors[TresorCourant]; }
const TJoueur& TModeleTour::Joueur() const { return tour_->Joueurs[JoueurCourant]; }

// ---- Showing.

int TModeleTour::Valeur(Champ c) const {
    // The three ranges rely on each run of Champ enumerators being consecutive. For example,
    // Connexion3 gives k - Connexion1 + 1 = 3, which is link 3 of the current world.
    const int k = static_cast<int>(c);
    if (c >= Champ::Connexion1 && c <= Champ::Connexion8) return Monde().Connexions[k - int(Champ::Connexion1) + 1];
    if (c >= Champ::FlotteChemin1 && c <= Champ::FlotteChemin9)
        return FlotteTour().Chemin[k - int(Champ::FlotteChemin1) + 1];
    if (c >= Champ::DEP && c <= Champ::CAR) return Joueur().NiveauxTech[k - int(Champ::DEP) + 1];
    const TMonde& m = Monde();
    const TMondeTour& mt = MondeTour();
    const TFlotte& f = Flotte();
    const TFlotteTour& ft = FlotteTour();
    const TJoueur& j = Joueur();
    switch (c) {
    case Champ::Proprio: return m.Proprio;
    case Champ::ProprioConv: return m.ProprioConv;
    case Champ::Duree: return m.Duree;
    case Champ::MP: return m.MP;
    case Champ::PlusMP: return m.PlusMP;
    case Champ::PC: return m.PC;
    case Champ::Industries: return m.Industries;
    case Champ::VI: return m.VI;
    case Champ::NbPille: return m.NbPille();
    case Champ::TourPille: return m.TourPille();
    case Champ::Pop: return m.Pop;
    case Champ::Conv: return m.Conv;
    case Champ::Rob: return m.Rob;
    case Champ::MaxPop: return m.MaxPop;
    case Champ::VP: return m.VP;
    case Champ::NomIndex: return m.NomIndex;
    case Champ::MondeAncienProprio: return mt.AncienProprio;
    case Champ::IndLibres: return mt.IndLibres;
    case Champ::PopLibres: return mt.PopLibres;
    case Champ::PCDech: return mt.PCDech;
    case Champ::PopMortes: return mt.PopMortes;
    case Champ::ConvMorts: return mt.ConvMorts;
    case Champ::RobMorts: return mt.RobMorts;
    case Champ::CibleVI: return mt.CibleVI;
    case Champ::CibleVP: return mt.CibleVP;
    case Champ::FlotteProprio: return f.Proprio;
    case Champ::FlotteAncienProprio: return ft.AncienProprio;
    case Champ::FlotteLocalisation: return f.Localisation;
    case Champ::FlotteVC: return f.VC;
    case Champ::FlotteMP: return f.MP;
    case Champ::FlotteVT: return f.VT;
    case Champ::FlotteP: return f.Pop;
    case Champ::FlotteC: return f.Conv;
    case Champ::FlotteR: return f.Rob;
    case Champ::CibleFlotte: return ft.Cible;
    case Champ::TresorLocalisation: return Tresor().Localisation;
    case Champ::Score: return j.Score;
    case Champ::CA: return j.CA;
    case Champ::CD: return j.CD;
    case Champ::PopTuees: return j.PopTuees;
    case Champ::MdesPilles: return j.MdesPilles;
    case Champ::DifMdesPilles: return j.DifMdesPilles;
    case Champ::TourFinal: return tour_->TourFinal;
    case Champ::NbJoueurs: return tour_->NbJoueurs;
    case Champ::NbFlottes: return tour_->NbFlottes;
    case Champ::NbMondes: return tour_->NbMondes;
    // Any Champ with no case here shows 0.
    default: return 0;
    }
}

bool TModeleTour::Coche(Case c) const {
    switch (c) {
    case Case::TNoir: return Monde().TrouNoir();
    case Case::BOMBE: return Monde().Bombe();
    // The events' Statut packs one flag per bit: world capture 1, pillage 2 and offer 4. A fleet
    // adds ambush 8 and 16. Cocher sets and clears these same bits.
    case Case::MondeCapture: return MondeTour().Statut & 1;
    case Case::MondePille: return MondeTour().Statut & 2;
    case Case::MondeOffert: return MondeTour().Statut & 4;
    case Case::FlotteEnPaix: return Flotte().EnPaix();
    case Case::FlotteBombe: return Flotte().Bombe();
    case Case::FlotteCapturee: return FlotteTour().Statut & 1;
    case Case::FlottePiratee: return FlotteTour().Statut & 2;
    case Case::FlotteOfferte: return FlotteTour().Statut & 4;
    case Case::FlotteEmbuscade: return FlotteTour().Statut & 8;
    case Case::FlottePC: return FlotteTour().Statut & 16;
    }
    return false;
}

std::optional<int> TModeleTour::CodeAffiche(Groupe g) const {
    switch (g) {
    case Groupe::ActionVI: {
        // A conditional order (code + 128) shows the button of its plain code.
        int c = MondeTour().ActionVI & 7;
        // Only 0, 3 and 4 have a button. For example, 131 & 7 = 3 shows button 3, while codes 1,
        // 2, 5, 6 and 7 show none.
        if (c == 0 || c == 3 || c == 4) return c;
        return std::nullopt;
    }
    case Groupe::ActionVP: {
        int c = MondeTour().ActionVP & 7;
        // The VP action has buttons 0..4, so low bits 5..7 show none.
        if (c <= 4) return c;
        return std::nullopt;
    }
    case Groupe::OrdreExclusif: {
        // Only the codes 0..7 themselves have a button.
        int c = FlotteTour().OrdreExclusif;
        if (c >= 0 && c <= 7) return c;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

std::string TModeleTour::TexteDe(Texte t) const {
    switch (t) {
    case Texte::Nom: return Joueur().Nom.str();
    case Texte::Pseudo: return Joueur().Pseudo.str();
    case Texte::Email: return Joueur().Email.str();
    case Texte::Email2: return Joueur().Email2.str();
    case Texte::ServeurMail: return tour_->ServeurMail.str();
    case Texte::MotDePasse: return tour_->MotDePasse.str();
    }
    return {};
}

// Classes 1..7 map to list positions 0..6, the inverse of ChoisirClasse. Any other stored class
// selects nothing (-1).
int TModeleTour::IndexClasse() const {
    int c = Joueur().Classe;
    return c >= 1 && c <= 7 ? c - 1 : -1;
}

int TModeleTour::MondeDepart() const { return Joueur().MondeDepart; }

bool TModeleTour::TresorSurMonde() const { return Tresor().SurFlotte == 0; }

// Rebuilt from the blocks on every call, so the preview reflects the current world's edits at
// once.
std::vector<std::string> TModeleTour::Apercu() {
    return LignesTexte(TexteParagrapheMonde(*tour_, *tourEv_, 0, MondeCourant));
}

// ---- Changes.

Effet TModeleTour::Saisir(Champ c, const std::string& texte) {
    // Text that is not a whole number reads as 0 and is then handled as 0 would be. The returned
    // Effet asks for a preview by default, and may carry text to put back in the box, a beep or
    // page refreshes.
    const long long n = LireNombre(texte);
    const int k = static_cast<int>(c);
    const int nbJ = NbJoueursEnJeu();
    const int nbM = NbMondesEnJeu();
    const int nbF = NbFlottesEnJeu();
    Effet e;
    e.apercu = true;

    // Links and the worlds of a fleet's path name worlds of the turn.
    if (c >= Champ::Connexion1 && c <= Champ::Connexion8) {
        // Any world of the turn, or 0, is accepted. A number beyond the turn's world count is
        // refused.
        Verifier(n, 0, nbM);
        Monde().Connexions[k - int(Champ::Connexion1) + 1] = n;
        return e;
    }
    if (c >= Champ::FlotteChemin1 && c <= Champ::FlotteChemin9) {
        Verifier(n, 0, nbM);
        FlotteTour().Chemin[k - int(Champ::FlotteChemin1) + 1] = n;
        return e;
    }
    if (c == Champ::ATT || c == Champ::DEF) {
        const int t = c == Champ::ATT ? ATT : DEF;
        TJoueur& j = Joueur();
        // The level is stored first and then cut to the class maximum. With a maximum of 10, an
        // entry of 14 is stored as 10, and CA is computed from 10.
        j.NiveauxTech[t] = n;
        // A class maximum of 0 means no maximum (and a class outside 1..7 has none).
        const int classe = j.Classe;
        // TechMaxClasse is indexed by technology first, then by class.
        const int max = classe >= 1 && classe <= 7 ? int(tour_->TechMaxClasse[t][classe]) : 0;
        if (max != 0 && j.NiveauxTech[t] > max) j.NiveauxTech[t] = max;
        // As the constructions do: the percentage stops at what the field holds.
        if (t == ATT)
            j.CA = BornerPourcentage(CalculerCA(j.NiveauxTech[t]));
        else
            j.CD = BornerPourcentage(CalculerCD(j.NiveauxTech[t]));
        return e;
    }
    // ATT and DEF were handled above and never reach this branch. The other technologies take the
    // level as typed, with no class maximum and no percentage to update.
    if (c >= Champ::DEP && c <= Champ::CAR) {
        Joueur().NiveauxTech[k - int(Champ::DEP) + 1] = n;
        return e;
    }

    // Counts of things are never below zero: the evaluation refuses a turn that
    // holds one, so the box refuses it first.
    switch (c) {
    case Champ::MP: case Champ::Industries: case Champ::VI: case Champ::Pop: case Champ::Conv: case Champ::Rob:
    case Champ::MaxPop: case Champ::VP: case Champ::FlotteVC: case Champ::FlotteMP: case Champ::FlotteVT:
    case Champ::FlotteP: case Champ::FlotteC: case Champ::FlotteR:
        // 32767 is the Int16 maximum, so this check adds only the floor of 0.
        Verifier(n, 0, 32767);
        break;
    default: break;
    }

    TMonde& m = Monde();
    switch (c) {
    case Champ::Proprio:
    case Champ::MondeAncienProprio: {
        // An owner is a player of the turn or nobody; a number above the players
        // stores nobody.
        Verifier(n, 0, 32767);
        // With 6 players, an entry of 9 stores 0 (nobody) and an entry of 4 stores 4.
        Int16& champ = c == Champ::Proprio ? m.Proprio : MondeTour().AncienProprio;
        champ = n > nbJ ? 0 : n;
        return e;
    }
    case Champ::ProprioConv:
        Verifier(n, 0, 255);
        // Shows a stored 0 as "0" when it was typed otherwise, as in "00", "+0" or text that is no
        // number, so the box matches the field.
        if (n == 0) {
            m.ProprioConv = 0;
            if (texte != "0") e.texte = "0";
            return e;
        }
        m.ProprioConv = n > nbJ ? 0 : n;
        return e;
    case Champ::NbPille:
    case Champ::TourPille: {
        const bool nb = c == Champ::NbPille;
        // The pillage count is capped at 7 and the pillage turn at 4. A larger entry beeps and
        // shows the cap, so 9 for NbPille becomes 7.
        const int cap = nb ? 7 : 4;
        long long v = n;
        Verifier(v, 0, 2147483647LL);
        if (v > cap) {
            v = cap;
            e.bip = true;
            e.texte = std::to_string(cap);
        }
        // Only a real change is written, so retyping the shown value leaves the stored bits as
        // they are.
        if (v != (nb ? m.NbPille() : m.TourPille())) {
            if (nb)
                m.SetNbPille(static_cast<int>(v));
            else
                m.SetTourPille(static_cast<int>(v));
        }
        return e;
    }
    case Champ::Conv:
        if (m.ProprioConv == 0 && n != 0) {
            // Converts need an owner.
            e.bip = true;
            e.texte = "0";
            m.Conv = 0;
            return e;
        }
        m.Conv = n;
        // Converts never exceed the population. With Pop 50, an entry of 80 stores 50 and shows
        // 50.
        if (n > m.Pop) {
            m.Conv = int(m.Pop);
            e.texte = std::to_string(int(m.Pop));
        }
        return e;
    // A world's owner above the player count becomes nobody, but a fleet's owner above that count
    // is refused.
    case Champ::FlotteProprio:
        Verifier(n, 0, nbJ);
        Flotte().Proprio = n;
        return e;
    case Champ::FlotteAncienProprio:
        Verifier(n, 0, nbJ);
        FlotteTour().AncienProprio = n;
        return e;
    case Champ::FlotteLocalisation:
        Verifier(n, 0, nbM);
        Flotte().Localisation = n;
        return e;
    case Champ::TresorLocalisation:
        // A world of the turn, or a fleet of the turn when the treasure is aboard one.
        Verifier(n, 0, Tresor().SurFlotte == 0 ? nbM : nbF);
        Tresor().Localisation = n;
        return e;
    case Champ::CA:
    case Champ::CD:
        // Returns an empty Effet and stores nothing, because Saisir computes these two from ATT
        // and DEF.
        return {}; // shown only
    case Champ::TourFinal:
    case Champ::NbJoueurs:
    case Champ::NbFlottes:
    case Champ::NbMondes:
        // The final turn and the counts ask for no preview refresh, and only the counts are
        // range-checked.
        e.apercu = false;
        if (c == Champ::TourFinal) tour_->TourFinal = n;
        // The counts stay within the data model, so that the boxes and lists that
        // walk them never run past the arrays.
        if (c == Champ::NbJoueurs) {
            Verifier(n, 0, MaxJoueurs);
            tour_->NbJoueurs = n;
        }
        if (c == Champ::NbFlottes) {
            Verifier(n, 0, MaxFlottes);
            tour_->NbFlottes = n;
        }
        if (c == Champ::NbMondes) {
            Verifier(n, 0, MaxMondes);
            tour_->NbMondes = n;
        }
        return e;
    default: break;
    }

    // Fields that need no rule beyond their own range are set through Ref. For example, 300 typed
    // for Duree throws from the Byte's own check.
    Ref r;
    TMondeTour& mt = MondeTour();
    TFlotte& f = Flotte();
    TFlotteTour& ft = FlotteTour();
    TJoueur& j = Joueur();
    switch (c) {
    case Champ::Duree: r.b = &m.Duree; break;
    case Champ::MP: r.i = &m.MP; break;
    case Champ::PlusMP: r.b = &m.PlusMP; break;
    case Champ::PC: r.b = &m.PC; break;
    case Champ::Industries: r.i = &m.Industries; break;
    case Champ::VI: r.i = &m.VI; break;
    case Champ::Pop: r.i = &m.Pop; break;
    case Champ::Rob: r.i = &m.Rob; break;
    case Champ::MaxPop: r.i = &m.MaxPop; break;
    case Champ::VP: r.i = &m.VP; break;
    case Champ::NomIndex: r.i = &m.NomIndex; break;
    case Champ::IndLibres: r.i = &mt.IndLibres; break;
    case Champ::PopLibres: r.i = &mt.PopLibres; break;
    case Champ::PCDech: r.i = &mt.PCDech; break;
    case Champ::PopMortes: r.i = &mt.PopMortes; break;
    case Champ::ConvMorts: r.i = &mt.ConvMorts; break;
    case Champ::RobMorts: r.i = &mt.RobMorts; break;
    case Champ::CibleVI: r.i = &mt.CibleVI; break;
    case Champ::CibleVP: r.i = &mt.CibleVP; break;
    case Champ::FlotteVC: r.i = &f.VC; break;
    case Champ::FlotteMP: r.i = &f.MP; break;
    case Champ::FlotteVT: r.i = &f.VT; break;
    case Champ::FlotteP: r.i = &f.Pop; break;
    case Champ::FlotteC: r.i = &f.Conv; break;
    case Champ::FlotteR: r.i = &f.Rob; break;
    case Champ::CibleFlotte: r.i = &ft.Cible; break;
    case Champ::Score: r.i = &j.Score; e.apercu = false; break;
    case Champ::PopTuees: r.i = &j.PopTuees; break;
    case Champ::MdesPilles: r.i = &j.MdesPilles; break;
    case Champ::DifMdesPilles: r.i = &j.DifMdesPilles; break;
    // A Champ not named in any switch stores nothing and returns an empty Effet.
    default: return {};
    }
    r.Poser(n);
    return e;
}

Effet TModeleTour::Cocher(Case c, bool coche) {
    // Brut stores the 16 bits as they are. Only the chosen bit changes, and every other bit, the
    // sign bit included, is kept.
    auto bit16 = [coche](Int16& champ, int bit) {
        int v = champ;
        v = coche ? (v | bit) : (v & ~bit);
        champ.Brut(static_cast<int16_t>(v));
    };
    switch (c) {
    case Case::TNoir: Monde().SetTrouNoir(coche); break;
    case Case::BOMBE: Monde().SetBombe(coche); break;
    case Case::MondeCapture: bit16(MondeTour().Statut, 1); break;
    case Case::MondePille: bit16(MondeTour().Statut, 2); break;
    case Case::MondeOffert: bit16(MondeTour().Statut, 4); break;
    case Case::FlotteEnPaix: Flotte().SetEnPaix(coche); break;
    case Case::FlotteBombe: Flotte().SetBombe(coche); break;
    case Case::FlotteCapturee: bit16(FlotteTour().Statut, 1); break;
    case Case::FlottePiratee: bit16(FlotteTour().Statut, 2); break;
    case Case::FlotteOfferte: bit16(FlotteTour().Statut, 4); break;
    case Case::FlotteEmbuscade: bit16(FlotteTour().Statut, 8); break;
    case Case::FlottePC: bit16(FlotteTour().Statut, 16); break;
    }
    Effet e;
    e.apercu = true;
    return e;
}

Effet TModeleTour::Choisir(Groupe g, int code) {
    switch (g) {
    // The code is stored as given. CodeAffiche reads back only its low three bits for the VI and
    // VP actions.
    case Groupe::ActionVI: MondeTour().ActionVI = code; break;
    case Groupe::ActionVP: MondeTour().ActionVP = code; break;
    case Groupe::OrdreExclusif: FlotteTour().OrdreExclusif = code; break;
    }
    Effet e;
    e.apercu = true;
    return e;
}

Effet TModeleTour::SaisirTexte(Texte t, const std::string& s) {
    Effet e;
    switch (t) {
    // ShortStr cuts each text to its field's capacity and keeps the bytes past the new length as
    // they were.
    case Texte::Nom: Joueur().Nom = s; break;
    case Texte::Pseudo:
        Joueur().Pseudo = s;
        // The lists of the visibility page and the preview show the new name.
        e.pages = true;
        e.apercu = true;
        break;
    case Texte::Email: Joueur().Email = s; break;
    case Texte::Email2: Joueur().Email2 = s; break;
    case Texte::ServeurMail: tour_->ServeurMail = s; break;
    case Texte::MotDePasse: tour_->MotDePasse = s; break;
    }
    return e;
}

Effet TModeleTour::ChoisirClasse(int index) {
    // Positions 0..6 store classes 1..7, and any other index changes nothing.
    if (index >= 0 && index < 7) Joueur().Classe = index + 1;
    return {};
}

Effet TModeleTour::SaisirMondeDepart(const std::string& texteJoueur, const std::string& texteMonde) {
    // Both entries must be whole numbers, or the strict conversion throws. The player may be any
    // of 1..MaxJoueurs, not only the players in play, while the world must be 0 or a world of the
    // turn.
    const int p = Strict(texteJoueur);
    const int w = Strict(texteMonde);
    Verifier(p, 1, MaxJoueurs);
    // A home world is a world of the turn (0: none).
    Verifier(w, 0, NbMondesEnJeu());
    // Written through the array rather than Joueur(), so the current player stays as it was.
    tour_->Joueurs[p].MondeDepart = w;
    return {};
}

Effet TModeleTour::PlacerTresor(bool surFlotte) {
    Effet e;
    TTresor& t = Tresor();
    // Only a change of place asks for a preview. Localisation is kept, so the same number now
    // names a fleet instead of a world, or the reverse.
    if (surFlotte && t.SurFlotte == 0) {
        t.SurFlotte = 1;
        e.apercu = true;
    } else if (!surFlotte && t.SurFlotte == 1) {
        t.SurFlotte = 0;
        e.apercu = true;
    }
    return e;
}

// ---- Choosing.

Effet TModeleTour::ChoisirMonde(const std::string& texte) {
    // Text that is not a whole number leaves the world unchanged and asks for nothing.
    if (!EstEntier(texte)) return {};
    // Without worlds the box has nothing to wrap to: world 1 stays shown.
    MondeCourant = Boucler(LireNombre(texte), std::max(1, NbMondesEnJeu()));
    Effet e;
    // A new world changes every page, the lists and the preview.
    e.pages = e.listes = e.apercu = true;
    return e;
}

Effet TModeleTour::ChoisirJoueur(const std::string& texte) {
    if (!EstEntier(texte)) return {};
    // Wraps the same way as worlds: with 6 players, 0 selects 6 and 7 selects 1.
    JoueurCourant = Boucler(LireNombre(texte), std::max(1, NbJoueursEnJeu()));
    Effet e;
    e.pages = true;
    return e;
}

// Fleet numbers do not wrap. A number past the count shows and selects the last fleet, so 15 with
// 12 fleets selects 12. A negative number shows 0, and 0 or text that is no number changes
// nothing. With no fleets, 0 is shown and nothing is selected.
Effet TModeleTour::ChoisirFlotte(const std::string& texte) {
    const long long n = LireNombre(texte);
    const int nb = NbFlottesEnJeu();
    Effet e;
    if (EstEntier(texte) && n >= 1 && n <= nb) {
        FlotteCourante = static_cast<int>(n);
        e.pages = true;
    } else if (n > nb) {
        // The box then shows the last fleet, which that text chooses in turn.
        e.texte = std::to_string(nb);
        if (nb >= 1) {
            FlotteCourante = nb;
            e.pages = true;
        }
    } else if (n < 0) {
        e.texte = "0";
    }
    return e;
}

Effet TModeleTour::ChoisirTresor(const std::string& texte) {
    Effet e;
    if (!EstEntier(texte)) return e;
    const long long n = LireNombre(texte);
    // Treasures have no count per turn, so any of 1..MaxTresors may be chosen. Anything else is
    // ignored and gets no feedback.
    if (n < 1 || n > MaxTresors) return e;
    TresorCourant = static_cast<int>(n);
    e.pages = true;
    return e;
}

Effet TModeleTour::ChoisirTresorNom(int index) {
    Effet e;
    // List position index selects treasure index + 1.
    if (index < 0 || index >= MaxTresors) return e;
    TresorCourant = index + 1;
    e.pages = true;
    return e;
}

std::optional<int> TModeleTour::MondeDeFlotte(const std::string& texte) const {
    if (!EstEntier(texte)) return std::nullopt;
    const long long n = LireNombre(texte);
    // Only a fleet in play gives a world, and its Localisation is returned as it stands.
    if (n < 1 || n > NbFlottesEnJeu()) return std::nullopt;
    return int(tour_->Flottes[n].Localisation);
}

std::optional<int> TModeleTour::MondeDeTresor(const std::string& texte) const {
    if (!EstEntier(texte)) return std::nullopt;
    const long long t = LireNombre(texte);
    if (t < 1 || t > MaxTresors) return std::nullopt;
    const TTresor& tr = tour_->Tresors[t];
    // A treasure on a world has that world in Localisation. Aboard a fleet, Localisation names the
    // fleet, and the world is the fleet's own location.
    if (tr.SurFlotte == 0) return int(tr.Localisation);
    const int f = tr.Localisation;
    if (f < 1 || f > MaxFlottes) return std::nullopt; // aboard no fleet: at no world
    return int(tour_->Flottes[f].Localisation);
}

// Lists the fleets in play at the current world, in number order.
std::vector<int> TModeleTour::FlottesDuMonde() const {
    std::vector<int> l;
    for (int f = 1; f <= NbFlottesEnJeu(); ++f)
        if (tour_->Flottes[f].Localisation == MondeCourant) l.push_back(f);
    return l;
}

std::vector<int> TModeleTour::TresorsDuMonde() const {
    std::vector<int> l;
    for (int t = 1; t <= MaxTresors; ++t) {
        const TTresor& tr = tour_->Tresors[t];
        // w stays -1 for a treasure aboard a fleet number outside the array, so it matches no
        // world.
        int w = -1;
        if (tr.SurFlotte == 0)
            w = tr.Localisation;
        else if (tr.Localisation >= 1 && tr.Localisation <= MaxFlottes)
            w = tour_->Flottes[tr.Localisation].Localisation;
        if (w == MondeCourant) l.push_back(t);
    }
    return l;
}

// ---- Visibility.

const std::vector<std::string>& TModeleTour::NomsVisibilite() {
    // A name's position in this list is the GenreVisibilite value that EnsembleChoisi and Legendes
    // switch on. Positions 0..2 are sets of a world and 3..6 are sets of a player.
    static const std::vector<std::string> noms = {
        A("[M] Vu par"),          A("[M] Connexions vue par"), A("[M] Coordonnées vues par"),
        A("[J] Alliés"),          A("[J] Chargeurs"),          A("[J] Joueurs connus"),
        A("[J] Joueurs en contact")};
    return noms;
}

std::pair<std::string, std::string> TModeleTour::Legendes(int genre) {
    switch (genre) {
    case 0: return {A("Monde vu par"), A("Monde non vu par")};
    case 1: return {A("Connexions vues par"), A("Connexions non vues par")};
    case 2: return {A("Coordonnées vues par"), A("Coordonnées non vues par")};
    case 3: return {A("Allié avec"), A("Ennemi avec")};
    case 4: return {A("Chargeur avec"), A("Non Chargeur avec")};
    case 5: return {A("Joueurs connus"), A("Joueurs non encore rencontrés")};
    case 6: return {A("Joueurs en contact"), A("Joueurs non en contact")};
    default: return {};
    }
}

// World sets exist for any current world. Player sets exist only when JoueurVisibilite is a player
// in play, and otherwise the result is null. ChargerEnsemble then shows an empty set, and
// EnregistrerEnsemble and Deplacer change nothing.
TEnsembleJoueurs* TModeleTour::EnsembleChoisi() {
    const int w = MondeCourant;
    const int j = JoueurVisibilite;
    const bool joueurValide = j >= 1 && j <= NbJoueursEnJeu();
    switch (GenreVisibilite) {
    case 0: return &tourEv_->PresenceMondes[w];
    case 1: return &stats_->ConnexionsVuesPar[w];
    case 2: return &stats_->CoordonneesVuesPar[w];
    case 3: return joueurValide ? &tour_->Allies[j] : nullptr;
    case 4: return joueurValide ? &tour_->Chargeurs[j] : nullptr;
    case 5: return joueurValide ? &tour_->Contacts[j] : nullptr;
    case 6: return joueurValide ? &tourEv_->Rencontres[j] : nullptr;
    default: return nullptr;
    }
}

void TModeleTour::ChargerEnsemble() {
    TEnsembleJoueurs* e = EnsembleChoisi();
    // EnsembleEdite is a working copy, and edits reach the turn only through EnregistrerEnsemble.
    EnsembleEdite = e ? uint32_t(*e) : 0;
}

void TModeleTour::EnregistrerEnsemble() {
    if (TEnsembleJoueurs* e = EnsembleChoisi()) *e = EnsembleEdite;
}

// Only players in play are listed, so set bits above the count are neither shown nor changed.
std::vector<int> TModeleTour::Dedans() const {
    std::vector<int> l;
    for (int p = 1; p <= NbJoueursEnJeu(); ++p)
        if (EnsembleEdite & BitJoueur(p)) l.push_back(p);
    return l;
}

// Lists the players in play whose bit is clear, the complement of Dedans within the count.
std::vector<int> TModeleTour::Dehors() const {
    std::vector<int> l;
    for (int p = 1; p <= NbJoueursEnJeu(); ++p)
        if (!(EnsembleEdite & BitJoueur(p))) l.push_back(p);
    return l;
}

void TModeleTour::Deplacer(const std::vector<int>& joueurs, bool ajouter) {
    // Players are found by number: two players may share a pseudonym (or have none).
    if (!EnsembleChoisi()) return;
    for (int p : joueurs) {
        // Numbers outside the players in play are skipped, so their bits stay as stored.
        if (p < 1 || p > NbJoueursEnJeu()) continue;
        if (ajouter)
            EnsembleEdite |= BitJoueur(p);
        else
            EnsembleEdite &= ~BitJoueur(p);
        // Each move is written back at once, so the turn holds the edited set after every player
        // moved.
        EnregistrerEnsemble();
    }
}

} // namespace qorvel
