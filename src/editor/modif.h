// The turn editor: a modal dialog of seven pages over one stored turn, with the
// preview of the current world below the pages. Every change goes at once into
// the editor's blocks (the model, modele.h); OK stores the whole turn, Annuler,
// Escape and the close box store nothing.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "modele.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace qorvel {

class TDialog : public QDialog {
    Q_OBJECT
public:
    // Loads turn tour of the game nomFichier (directory and game name, without
    // extension). Charge() is false when the turn could not be read (the store
    // has said why): the dialog is then not to be shown.
    TDialog(QWidget* owner, const std::string& nomFichier, int tour);
    ~TDialog() override;

    bool Charge() const { return charge_; }
    TModeleTour& Modele() { return modele_; }

    void AfficherDonnees();   // fills every page from the blocks
    void AfficherFenMonde();  // refreshes the preview
    void ListerFlottesMonde();
    void ListerTresorsMonde();

    bool Pret = false;    // the handlers of the page controls act only while set
    bool Affiche = false; // set once the dialog has been on the screen
    std::function<void()> Aide; // F1: the help of the turn editor, when the program has one

    QTabWidget* TabbedNoteBook;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QSpinBox* NoMondeEdit;
    QPlainTextEdit* FenMonde;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TModeleTour modele_;
    bool charge_ = false;
    std::map<Champ, QLineEdit*> nombres_;
    std::map<Case, QCheckBox*> cases_;
    std::map<Groupe, QButtonGroup*> groupes_;
    std::map<Texte, QLineEdit*> textes_;
    QComboBox* classe_ = nullptr;
    QSpinBox* noJoueur_ = nullptr;
    QLineEdit* mdEdit_ = nullptr;
    QComboBox* noFlotte_ = nullptr;
    QComboBox* noTresor_ = nullptr;
    QComboBox* nomTresor_ = nullptr;
    QRadioButton* tresorMonde_ = nullptr;
    QRadioButton* tresorFlotte_ = nullptr;
    QComboBox* visibilite_ = nullptr;
    QComboBox* joueurCombo_ = nullptr;
    QListWidget* listBox1_ = nullptr;
    QListWidget* listBox2_ = nullptr;
    QLabel* labelListBox1_ = nullptr;
    QLabel* labelListBox2_ = nullptr;

    // Runs a handler: a run-time error shows its message and stops the handler;
    // the dialog stays open with the blocks as they are.
    void Garde(const std::function<void()>& f);
    // What follows a change: the beep, the box rewritten, the refreshes.
    void Appliquer(const Effet& e, QLineEdit* boite);
    void Rafraichir(); // the pages, with the handlers held
    void AfficherVisibilite();
    void Deplacer(QListWidget* de, QListWidget* vers, bool ajouter);
    // Fills a combo box of numbers with the handlers held.
    void ListerNumeros(QComboBox* liste, const std::vector<int>& numeros);
    void OKBtnClick();

    QWidget* PageMonde();
    QWidget* PageEvenements();
    QWidget* PageVisibilite();
    QWidget* PageFlottes();
    QWidget* PageTresors();
    QWidget* PageJoueurs();
    QWidget* PageGeneral();
    QLineEdit* Nombre(QWidget* parent, Champ c, const char* nom, const char* indice = nullptr);
    // An editable box of numbers, for a fleet or a treasure.
    QComboBox* BoiteNumeros(QWidget* parent, const char* nom);
    // The button that shows the world where the numbered fleet or treasure stands.
    QToolButton* BoutonAller(QWidget* parent, const char* nom, const char* indice, QComboBox* numero,
                             std::optional<int> (TModeleTour::*monde)(const std::string&) const);
    QCheckBox* CaseACocher(QWidget* parent, Case c, const char* nom, const char* legende);
    QLineEdit* TexteBoite(QWidget* parent, Texte t, const char* nom);
    QButtonGroup* Radios(QWidget* parent, Groupe g, const std::vector<std::pair<const char*, const char*>>& boutons,
                         const std::vector<int>& codes, class QLayout* layout);
};

// The turn editor on turn tour: shown modally, destroyed whatever happens. A turn
// that cannot be read opens no editor. aide opens the editor's help (F1).
void ModifierTour(QWidget* owner, const std::string& nomFichier, int tour, std::function<void()> aide = {});

} // namespace qorvel
