// The main window: an MDI frame with the menus, the tool bar and its panel (game,
// turn, lock). It keeps only the running settings; every command re-reads what it
// needs from the game file.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/records.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QSpinBox;

namespace qorvel {

class TConfigReseauForm;
class TEvalForm;
class TPlanForm;
struct ContexteEnvoi;
class TSaisieOrdresForm;
class TSaisieOrdresJouForm;

class TQorForm : public QMainWindow {
    Q_OBJECT
public:
    // Reads the settings file (by default the user's QORVEL.INI) and opens the game.
    explicit TQorForm(const std::string& cheminReglages = "", QWidget* parent = nullptr);
    ~TQorForm() override;

    // Running state.
    std::string NomPartie; // at most 6 characters; empty when no game is open
    int Tour = 0;          // 0..50
    std::string RepFic;    // at most 80 characters
    std::string FonteNom;
    int FontSize = 10;
    std::string EudoraPath;
    std::string SMTPServer;
    std::string Email;
    int DelaiCourrierMs = 30000; // how long the mail program may take to take a message
    bool MenusEnCours = false;
    bool VerrouActif = true;

    QMdiArea* Mdi;
    QLabel* PartieLabel;
    QSpinBox* TourUpDown;
    QLineEdit* TourEdit;
    QCheckBox* LockCheck;
    TEvalForm* EvalForm;
    TConfigReseauForm* ConfigReseauForm;

    std::string CheminPartie() const;   // directory + game name, no extension
    std::string NomFichierTour() const; // game name + turn in two digits

    // Runs a command: a run-time error shows its message, closes the progress
    // dialog and restores the cursor; false then.
    bool Garde(const std::function<void()>& commande);

    // Game, turn and lock.
    void OuvrirPartie();
    void ViderMenusJoueurs();
    void RafraichirCoches();
    void CocherOrdresRendus();
    void AfficherVerrou();
    void LockCheckClick(bool coche);
    void TourEditChange(int valeur);
    void MenuJoueurClick(QAction* element);

    // Commands.
    void MenuEvaluationClick();
    void MenuModifierTourClick();
    void SaisieOrdresJoueur(int joueur);
    void SaisieMessageJoueur(int joueur);
    void SaisieMessageRencontre(int joueur);
    void Saisiedufichierdordres1Click();
    void SauverlesordresClick();
    // Data files of the current turn: 0 every player, 1..32 one; with the closing message.
    void GenererFichiersDonnees(int joueur, bool messages);
    void GenerationFichiersDonneesClick();
    // The star map of the current turn: a new window each time, an MDI child unless
    // Shift was held at the last release over the map button of the tool bar.
    void AfficherPlanClick();
    void Imprimerleplan1Click();
    Qt::KeyboardModifiers EtatBoutonPlan;
    QPointer<TPlanForm> PlanForm; // the last map window opened
    // Mail: 0 every player and the command mail, 1..32 one player, 33 a selection.
    void EnvoiCRVersEudora(int joueur);
    void EnvoiCRVersSMTP(int joueur);
    void RappelMenuClick();
    void CongurationEudoraClick();
    void Configurationrseau1Click();
    void MenuFermerToutClick();
    void AideMenuClick();
    // Parameters, integrity check, order status views and statistics.
    void ParametresClick();
    void Testerlesconnexions1Click();
    void OrdresRendusClick();
    void Ordresnonexcuts1Click();
    void StatistquesClick();
    // Reports: viewing, printing, listings, clipboard, the evaluation log, the
    // printer and the print font. joueur: 0 all, 1..32 one, 33 a selection.
    void ConsulterCR(int joueur);
    void ImprimerCR(int joueur);
    void CompteRenduEvalClick();
    void GenererListings(bool messages);
    void GenerationListingsClick();
    void ListingPressePapierClick();
    void Configurationdelimprimante1Click();
    void Policedimpression1Click();
    void MenuAproposClick();

    // The editors of this window.
    TSaisieOrdresForm* EditeurFichierOrdres() const;
    TSaisieOrdresForm* EditeurMessage() const;
    void OublierEditeur(TSaisieOrdresForm* f);
    QMenu* SousMenu(const std::string& nom) const;
    // The player items of a per-player submenu (item i-1 stands for player i).
    std::vector<QAction*> ElementsJoueurs(const std::string& nom) const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::string cheminReglages_;
    std::map<std::string, QMenu*> sousMenus_;
    std::map<std::string, std::vector<QAction*>> joueurs_;
    QPointer<TSaisieOrdresForm> fichierOrdres_;
    QPointer<TSaisieOrdresForm> message_;

    // What opening a game reads: the header (the lock box) and the players of the
    // current turn, or of the last stored one before it is stored (the submenus).
    // A read that fails has been reported by the store; a damaged file raises.
    struct PartieLue {
        bool EnteteLue = false;
        TEntetePartie Entete{};
        bool JoueursLus = false;
        std::vector<std::string> Pseudos;
    };
    static PartieLue LirePartie(const std::string& chemin, int tour);
    // Shows a game read: the lock box, the submenus, the panel and the ticks.
    void MontrerPartie(const PartieLue& lue);
    void CreerMenus();
    void CreerBarreOutils();
    void LireReglagesDemarrage();
    void EcrireReglagesFin();
    QAction* Action(const char* nom) const;
    void Relier(const char* nom, void (TQorForm::*commande)());
    void CreerMenuJoueurs(const std::string& nom, const std::string& legendeTous,
                          const std::vector<std::string>& pseudos);
    void OuvrirMessage(int joueur, bool rencontre);
    // Saves the editors with unsaved changes, in child order: the order-file
    // editor, the message editors too when messages is set (before an
    // evaluation), then the player order editors. An editor the master chose to
    // reload from its changed file is passed over and the next ones are saved;
    // false when one stopped the saves (the master went back to it, or its save
    // failed).
    bool SauverEditeursModifies(bool messages);
    void MontrerEditeur(QWidget* w);
    // Closes the editors with their save question (every editor, or the
    // order-file editor alone); false when one stays open.
    bool FermerEditeurs(bool tous);
    ContexteEnvoi ContexteCourrier();
};

} // namespace qorvel
