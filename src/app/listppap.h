// The dialog that copies one player's report of a turn to the clipboard, player
// after player.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "data/records.h"

class QLineEdit;
class QPushButton;

namespace qorvel {

class TListingToClipboard : public QDialog {
    Q_OBJECT
public:
    // Loads the main block of the turn (an unreadable turn shows no players).
    TListingToClipboard(QWidget* owner, const std::string& repertoire, const std::string& partie, int tour);
    ~TListingToClipboard() override;

    void EnvoyerBoutonClick();
    void JouSuivBoutonClick();
    void JouPrecBoutonClick();
    int JoueurCourant() const { return joueurCourant_; }

    QLineEdit* NoJouEdit;
    QLineEdit* PseudoEdit;
    QPushButton* JouPrecBouton;
    QPushButton* JouSuivBouton;
    QPushButton* EnvoyerBouton;
    QPushButton* OKBouton;

private:
    std::string RepertoireListing, PartieListing;
    int TourListing;
    std::unique_ptr<TTour> TourListingBloc;
    int joueurCourant_ = 1;
    void Montrer();
};

} // namespace qorvel
