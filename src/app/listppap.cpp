/*
 * A dialog that reads a turn's main block once, shows the current player's number and pseudonym,
 * and on Envoyer prints that player's report into a temporary file, reads the file back and puts
 * its text on the clipboard, then moves on to the next player. The previous and next buttons only
 * change joueurCourant_ through JoueurPrecedent and JoueurSuivant, and Montrer refreshes the two
 * read-only fields from the block. The block is read in the constructor, so the names shown are
 * those of the turn when the dialog opened.
 */
#include "listppap.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/platform.h"
#include "data/store.h"
#include "dialoguesqt.h"
#include "impression.h"
#include "reports/consultation.h"
#include "reports/imprime.h"

namespace qorvel {

TListingToClipboard::TListingToClipboard(QWidget* owner, const std::string& repertoire, const std::string& partie,
                                         int tour)
    : QDialog(owner), RepertoireListing(repertoire), PartieListing(partie), TourListing(tour),
      TourListingBloc(std::make_unique<TTour>()) {
    // The block is read before any field is filled, since Montrer takes the pseudonym from it.
    LireTour(TourListingBloc.get(), nullptr, nullptr, nullptr, nullptr, Joindre(repertoire, partie), tour);
    setObjectName(QStringLiteral("ListingToClipboard"));
    setWindowTitle(QStringLiteral("Listings -> presse-papier"));
    auto* v = new QVBoxLayout(this);
    auto* texte = new QLabel(QStringLiteral("Pour copier le listing d'un joueur dans le presse-papier, il suffit de se "
                                            "placer sur son nom et de cliquer sur le bouton 'Envoyer'"),
                             this);
    texte->setWordWrap(true);
    v->addWidget(texte);
    auto* f = new QFormLayout;
    NoJouEdit = new QLineEdit(this);
    NoJouEdit->setObjectName(QStringLiteral("NoJouEdit"));
    // Both fields are disabled: the player is chosen with the buttons only, never typed.
    NoJouEdit->setEnabled(false);
    PseudoEdit = new QLineEdit(this);
    PseudoEdit->setObjectName(QStringLiteral("PseudoEdit"));
    PseudoEdit->setEnabled(false);
    f->addRow(QStringLiteral("Joueur numéro :"), NoJouEdit);
    f->addRow(QStringLiteral("Pseudonyme :"), PseudoEdit);
    v->addLayout(f);
    auto bouton = [this](const QString& t, const char* nom) {
        auto* b = new QPushButton(t, this);
        b->setObjectName(QString::fromLatin1(nom));
        // No button takes Enter by itself, so Enter goes only to Envoyer, which is made the
        // default below.
        b->setAutoDefault(false);
        return b;
    };
    JouPrecBouton = bouton(QStringLiteral("Joueur précédent"), "JouPrecBouton");
    JouSuivBouton = bouton(QStringLiteral("JoueurSuivant"), "JouSuivBouton");
    EnvoyerBouton = bouton(QStringLiteral("Envoyer"), "EnvoyerBouton");
    EnvoyerBouton->setDefault(true);
    OKBouton = bouton(QStringLiteral("OK"), "OKBouton");
    auto* h = new QHBoxLayout;
    for (auto* b : {JouPrecBouton, JouSuivBouton, EnvoyerBouton, OKBouton}) h->addWidget(b);
    v->addLayout(h);
    connect(JouPrecBouton, &QPushButton::clicked, this, &TListingToClipboard::JouPrecBoutonClick);
    connect(JouSuivBouton, &QPushButton::clicked, this, &TListingToClipboard::JouSuivBoutonClick);
    // Through a lambda, so that an exception from printing or reading the report restores the wait
    // cursor set in EnvoyerBoutonClick before the message is shown.
    connect(EnvoyerBouton, &QPushButton::clicked, this, [this] {
        try {
            EnvoyerBoutonClick();
        } catch (const std::exception& e) {
            QApplication::restoreOverrideCursor();
            ShowMessage(e.what());
        }
    });
    connect(OKBouton, &QPushButton::clicked, this, &QDialog::accept);
    // Set before Montrer, which indexes the players' records with it.
    joueurCourant_ = 1;
    Montrer();
    adjustSize();
    CentrerSurEcran(this);
}

TListingToClipboard::~TListingToClipboard() = default;

void TListingToClipboard::Montrer() {
    NoJouEdit->setText(QString::number(joueurCourant_));
    PseudoEdit->setText(Q(TourListingBloc->Joueurs[joueurCourant_].Pseudo.str()));
}

void TListingToClipboard::EnvoyerBoutonClick() {
    FichierTemporaire temp;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The current player's report is written into the temporary file, and the file is read back
    // whole before it is removed.
    ImprimerTour(PartieListing, TourListing, joueurCourant_, RepertoireListing, temp.Chemin(), ImprCreer);
    std::string texte = LireFichier(temp.Chemin());
    temp.Supprimer();
    QApplication::restoreOverrideCursor();
    // The report as the report file holds it, line ends included.
    QApplication::clipboard()->setText(Q(texte));
    // After each copy the dialog moves to the next player, so pressing Envoyer again and again
    // copies the players one after another.
    JouSuivBoutonClick();
}

void TListingToClipboard::JouSuivBoutonClick() {
    joueurCourant_ = JoueurSuivant(joueurCourant_, TourListingBloc->NbJoueurs);
    Montrer();
}

void TListingToClipboard::JouPrecBoutonClick() {
    joueurCourant_ = JoueurPrecedent(joueurCourant_, TourListingBloc->NbJoueurs);
    Montrer();
}

} // namespace qorvel
