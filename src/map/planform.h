// The map window: the map control beside its tool bar (zoom, world size, labels,
// cards), with the popup menu that holds the world search.
#pragma once

#include <QImage>
#include <QWidget>
#include <string>

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QToolButton;

namespace qorvel {

class TWinPlan;

class TPlanForm : public QWidget {
    Q_OBJECT
public:
    // Opens the map of turn tour of the game gamePath (directory + name, no
    // extension). As an MDI child the caller puts it into its MDI area; otherwise it
    // is a top-level window of its own, shown maximised. The caller shows it.
    TPlanForm(QWidget* owner, const std::string& gamePath, int tour, bool mdiChild);
    ~TPlanForm() override;
    // The client area the window opens with, tool bar and map together.
    QSize sizeHint() const override;

    const std::string& GamePath() const { return gamePath_; }
    int Tour() const { return tour_; }
    bool MDIChild() const { return mdiChild_; }
    TWinPlan* Carte() const { return carte_; }

    QWidget* Panel;
    QToolButton *ZoomInButton, *ZoomOutButton, *PtMondesButton, *GdMondesButton, *Zoom15Button, *Zoom25Button,
        *Zoom35Button, *NoMondeButton, *NbFlotteButton, *NbTresorButton, *NbIndBouton, *MPBouton, *SuperPlanButton2,
        *SuperPlanButton;
    QButtonGroup* GroupeTaille; // normal or large worlds
    QButtonGroup* GroupeMode;   // the label modes and the cards
    QLabel* Bouclier;           // hidden: the shield of the information cards
    QMenu* PopupMenu;
    QAction *ChercherMonde1, *HistoriqueDuMonde1, *HistoriqueExpressDuMonde1, *ChangerCoul;

    // The shield picture and its background colour (its bottom-right pixel).
    const QImage& ImageBouclier() const { return bouclier_; }

    // The world search: asks for a number, then centres on it or says why not.
    void ChercherMonde1Click();
    // The same with the answer given (what the input box returned).
    void ChercherMonde(const QString& reponse);
    // Releases the "Mi" and "Ec" buttons (the cards are no longer shown).
    void RelacherCartes();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    std::string gamePath_;
    int tour_;
    bool mdiChild_;
    TWinPlan* carte_ = nullptr;
    QImage bouclier_;

    void FormCreate();
    QToolButton* Bouton(const char* nom, int y, const QString& texte, const char* bulle);
};

// The shield of the information cards: 12 x 13 pixels on a uniform background.
QImage DessinBouclier();

} // namespace qorvel
