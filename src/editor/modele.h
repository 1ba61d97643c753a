// The turn editor's model: one stored turn loaded into blocks of its own, the
// world, fleet, treasure and player shown, and what each box of the editor's
// pages does to the blocks when the master changes it. No window here: the dialog
// (modif.h) shows what this class holds and hands it every change; a value that
// does not fit its field or its range is a RunTimeError and the field keeps its
// value.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records.h"

namespace qorvel {

// The number boxes of the pages.
enum class Champ {
    // Page "Monde": the stored world record.
    Connexion1, Connexion2, Connexion3, Connexion4, Connexion5, Connexion6, Connexion7, Connexion8,
    Proprio, ProprioConv, Duree, MP, PlusMP, PC, Industries, VI, NbPille, TourPille, Pop, Conv, Rob, MaxPop, VP,
    NomIndex,
    // Page "Événements": the world's facts of the turn.
    MondeAncienProprio, IndLibres, PopLibres, PCDech, PopMortes, ConvMorts, RobMorts, CibleVI, CibleVP,
    // Page "Flottes".
    FlotteProprio, FlotteAncienProprio, FlotteLocalisation, FlotteVC, FlotteMP, FlotteVT, FlotteP, FlotteC, FlotteR,
    CibleFlotte, FlotteChemin1, FlotteChemin2, FlotteChemin3, FlotteChemin4, FlotteChemin5, FlotteChemin6,
    FlotteChemin7, FlotteChemin8, FlotteChemin9,
    // Page "Trésors".
    TresorLocalisation,
    // Page "Joueurs" (CA and CD are shown, never typed).
    Score, DEP, ATT, DEF, RAD, ALI, CAR, CA, CD, PopTuees, MdesPilles, DifMdesPilles,
    // Page "Général".
    TourFinal, NbJoueurs, NbFlottes, NbMondes,
};
constexpr int NbChamps = static_cast<int>(Champ::NbMondes) + 1;

// The check boxes: one bit of a field each.
enum class Case {
    TNoir, BOMBE, MondeCapture, MondePille, MondeOffert,
    FlotteEnPaix, FlotteBombe, FlotteCapturee, FlottePiratee, FlotteOfferte, FlotteEmbuscade, FlottePC,
};

// The groups of radio buttons that store an order's code.
enum class Groupe { ActionVI, ActionVP, OrdreExclusif };

// The text boxes.
enum class Texte { Nom, Pseudo, Email, Email2, ServeurMail, MotDePasse };

// What the dialog does after a change.
struct Effet {
    bool apercu = false;  // refresh the preview
    bool pages = false;   // fill the pages again
    bool listes = false;  // fill the lists of the fleets and treasures at the current world again
    bool bip = false;     // the standard beep
    std::optional<std::string> texte; // the box is rewritten with this text
};

class TModeleTour {
public:
    TModeleTour();
    ~TModeleTour(); // releases the shared pointers aimed at the blocks
    TModeleTour(const TModeleTour&) = delete;
    TModeleTour& operator=(const TModeleTour&) = delete;

    // Loads turn noTour of the game nomFichier (directory and game name, without
    // extension) and aims the shared world, fleet, treasure and turn work pointers
    // at the blocks; copies the players and class tables into the shared state.
    // False (the store has said why) when the turn cannot be read: the editor then
    // does not open, since saving the empty blocks would store an all-zero turn.
    bool Ouvrir(const std::string& nomFichier, int noTour);
    // Stores the three blocks as the turn (no grid, the header as stored). False,
    // with the store's message shown, when the store refuses: nothing is lost.
    // Refused too, with a message, when the turn on disk is no longer the one the
    // editor read (another program evaluated or edited it meanwhile): the editor's
    // copy never writes over a newer turn. The game's lock is held for the
    // comparison and the write only, never while a message is shown; a refusal's
    // message says that the edits are still in the editor, and what to do with
    // them: OK again once the cause is gone (another program has let the game go,
    // the turn is unlocked, the game file is whole again or can be written), or
    // note them and reopen the turn when it was changed elsewhere.
    bool Enregistrer();
    // Why a save was refused: the game held by another program, the turn locked,
    // changed since it was read, the game file unreadable or not writable, or
    // another refusal of the store.
    enum class Refus { Aucun, PartieOccupee, TourVerrouille, ChangeAilleurs, Lecture, Ecriture, Autre };
    // Aims the shared state at the blocks again (as Ouvrir does).
    void DefinirEtat();

    TTour& Tour() { return *tour_; }
    TStats& Stats() { return *stats_; }
    TTourEv& TourEv() { return *tourEv_; }
    const std::string& NomFichier() const { return nomFichier_; }

    int MondeCourant = 1;
    int FlotteCourante = 1;
    int TresorCourant = 1;
    int JoueurCourant = 1;

    // The counts of the turn as the boxes use them: within the data model's limits.
    int NbJoueursEnJeu() const;
    int NbMondesEnJeu() const;
    int NbFlottesEnJeu() const;

    // ---- Showing.
    int Valeur(Champ c) const;
    std::string TexteChamp(Champ c) const { return std::to_string(Valeur(c)); }
    bool Coche(Case c) const;
    // The code whose button is checked; none when the stored code has no button
    // (the buttons then stay as they were).
    std::optional<int> CodeAffiche(Groupe g) const;
    std::string TexteDe(Texte t) const; // ANSI
    int IndexClasse() const;           // item of the class list, -1 for a class outside 1..7
    int MondeDepart() const;           // of JoueurCourant
    bool TresorSurMonde() const;
    // The preview: the world paragraph of the current world as the game master
    // sees it, line by line (ANSI).
    std::vector<std::string> Apercu();

    // ---- Changes made by the master.
    Effet Saisir(Champ c, const std::string& texte);
    Effet Cocher(Case c, bool coche);
    Effet Choisir(Groupe g, int code);
    Effet SaisirTexte(Texte t, const std::string& ansi);
    Effet ChoisirClasse(int index);
    // Home world of the player numbered by texteJoueur: both texts must be whole
    // numbers (strict conversion: an empty box is an error, not 0).
    Effet SaisirMondeDepart(const std::string& texteJoueur, const std::string& texteMonde);
    Effet PlacerTresor(bool surFlotte);

    // ---- Choosing what is shown.
    // The world box: below 1 gives the last world, above the last gives world 1.
    Effet ChoisirMonde(const std::string& texte);
    Effet ChoisirJoueur(const std::string& texte);
    Effet ChoisirFlotte(const std::string& texte);
    Effet ChoisirTresor(const std::string& texte);
    Effet ChoisirTresorNom(int index);
    // The world where the fleet or treasure numbered by the text is, when there is one.
    std::optional<int> MondeDeFlotte(const std::string& texte) const;
    std::optional<int> MondeDeTresor(const std::string& texte) const;
    // The fleets and treasures at the current world, in ascending order.
    std::vector<int> FlottesDuMonde() const;
    std::vector<int> TresorsDuMonde() const;

    // ---- Visibility page.
    static const std::vector<std::string>& NomsVisibilite();       // the 7 kinds (ANSI)
    static std::pair<std::string, std::string> Legendes(int genre); // the two list captions (ANSI)
    int GenreVisibilite = 0;  // 0..6
    int JoueurVisibilite = 1; // j of the player kinds
    uint32_t EnsembleEdite = 0;
    // Loads EnsembleEdite from the set of the chosen kind.
    void ChargerEnsemble();
    // The players 1..NbJoueurs in the set and out of it, in number order.
    std::vector<int> Dedans() const;
    std::vector<int> Dehors() const;
    // Puts the given players (by number) into the set or takes them out, and
    // writes the set back at once.
    void Deplacer(const std::vector<int>& joueurs, bool ajouter);

private:
    std::unique_ptr<TTour> tour_;
    std::unique_ptr<TStats> stats_;
    std::unique_ptr<TTourEv> tourEv_;
    std::string nomFichier_;
    int noTour_ = 0;
    std::string lu_; // the three blocks' bytes as last read or saved

    std::string Octets() const;
    // Enregistrer's work; its messages are held back. refus tells at each step
    // what a failure there is, so that an error thrown says its cause too.
    void EnregistrerSousVerrou(Refus& refus);

    TMonde& Monde();
    TMondeTour& MondeTour();
    TFlotte& Flotte();
    TFlotteTour& FlotteTour();
    TTresor& Tresor();
    TJoueur& Joueur();
    const TMonde& Monde() const;
    const TMondeTour& MondeTour() const;
    const TFlotte& Flotte() const;
    const TFlotteTour& FlotteTour() const;
    const TTresor& Tresor() const;
    const TJoueur& Joueur() const;
    TEnsembleJoueurs* EnsembleChoisi();
    void EnregistrerEnsemble();
};

// A box's text read as a whole number: a text that is not one (an empty box
// included) reads as 0.
long long LireNombre(const std::string& texte);
// Whether the text is a whole number (optional sign, digits, 32 bits).
bool EstEntier(const std::string& texte);

} // namespace qorvel
