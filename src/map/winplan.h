// The map control: one stored turn of the open game drawn as the game master sees
// it, with zoom, scrolling, the rubber band, the world popup and printing.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QStaticText>
#include <unordered_map>
#include <functional>
#include <string>

#include "geometrie.h"
#include "modele.h"

class QPainter;
class QPaintDevice;

namespace qorvel {

class TPlanForm;

class TWinPlan : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TWinPlan(TPlanForm* fenetre);
    ~TWinPlan() override;

    // Loads turn tour of the game gamePath (directory + name, no extension) and sets
    // the first view. Called once, right after the control is created.
    void ChargerPlan(TPlanForm* fenetre, const std::string& gamePath, int tour);

    TModelePlan& Modele() { return modele_; }
    TVuePlan& Vue() { return vue_; }
    // The off-screen image of the client area, as the last paint left it.
    const QImage& Tampon() const { return tampon_; }

    // The commands of the window's buttons.
    void ZoomInButtonClick();
    void ZoomOutButtonClick();
    void Zoom15ButtonClick();
    void Zoom25ButtonClick();
    void Zoom35ButtonClick();
    void PtMondesButtonClick();
    void GdMondesButtonClick();
    void NoMondeButtonClick();
    void NbFlotteButtonClick();
    void NbIndBoutonClick();
    void NbTresorButtonClick();
    void MPBoutonClick();
    void SuperPlanButtonClick();  // "Mi": military cards
    void SuperPlanButton2Click(); // "Ec": economic cards

    // The world under a client point, 0 for none.
    int MondeSous(int x, int y) const;
    void CentrerSurPosition(int x, int y);
    // Centres on a world and frames it until the map next changes on the screen.
    void CentrerSurMonde(int monde);
    int MondeSelectionne() const { return mondeSelectionne_; }
    bool CadreAffiche() const { return cadreAffiche_; }
    // Shows world monde's paragraph in the world popup, centred on screen point ecran.
    void AfficherMonde(int monde, QPoint ecran);
    // Prints the whole map on one page of imprimante (a printer, or any page); the
    // screen view is unchanged. False (said) when the print job cannot start or end.
    bool ImprimerPlan(QPaintDevice& imprimante);
    // Stores a player's colour in the program's colour table and redraws.
    void ChangerCouleur(int joueur, const QColor& couleur);

    // Brings the off-screen image up to date (the whole view when it must be redrawn).
    void MettreAJourTampon();
    // Draws the map part zone (map pixels) onto painter, whose origin is map point
    // (origineX, origineY): the screen image, a scrolled strip or the printed page.
    void Dessiner(QPainter& p, const TRectPlan& zone, int origineX, int origineY, bool impression);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

public:
    // The eight scrolling keys; true when the key was one of them (consumed).
    bool ToucheDefilement(int touche);

private:
    TPlanForm* fenetre_;
    TModelePlan modele_;
    TVuePlan vue_;
    QImage tampon_;
    QPoint debutCadre_, finCadre_;
    bool cadreEnCours_ = false;
    int mondeSelectionne_ = 0;
    bool cadreAffiche_ = false;
    bool majBarres_ = false;
    bool impression_ = false;
    // The laid-out labels of the screen, for the font they were laid out in.
    struct Etiquette {
        QStaticText texte;
        int largeur;
    };
    QFont policeEtiquettes_;
    std::unordered_map<int, Etiquette> etiquettes_;

    void SynchroniserBarres();
    void Redessiner(); // the whole view again, at the next paint
    void DefilerVers(bool horizontal, int position);
    void DessinerDefilement();
    void DessinerInfosMonde(QPainter& p, int x1, int y1, int couleur, int monde);
    void EffacerCadre();
    // The search frame around the selected world, in client pixels.
    QRect CadreEcran() const;
    // Shows the cards of a mode (5 military, 6 economic); when they are shown, back to the world numbers.
    void BasculerSuperPlan(int mode);
    // Runs a command; a run-time error shows its message and the map goes on.
    void Garde(const std::function<void()>& commande);
};

} // namespace qorvel
