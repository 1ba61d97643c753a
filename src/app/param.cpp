#include "param.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "apropos.h"
#include "data/platform.h"
#include "data/records.h"
#include "data/store.h"
#include "dialoguesqt.h"
#include "logique.h"

namespace qorvel {

namespace {

// A file-system name or a settings text as the screen shows it: UTF-8 when it
// is, else an ANSI text.
QString Affiche(const std::string& s) { return EstUtf8(s) ? QString::fromStdString(s) : Q(s); }

// The text of an edit as it goes back: the bytes it was given when the master
// did not change it, its UTF-8 text otherwise.
std::string Rendu(const QLineEdit* e, const std::string& initial) {
    return e->text() == Affiche(initial) ? initial : e->text().toStdString();
}

// An edit that shows its text in upper case, however it is typed or set.
void Majuscules(QLineEdit* e) {
    QObject::connect(e, &QLineEdit::textChanged, e, [e](const QString& t) {
        QString u = t.toUpper();
        if (u == t) return;
        int pos = e->cursorPosition();
        e->setText(u);
        e->setCursorPosition(pos);
    });
}

} // namespace

TParam::TParam(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Param"));
    setWindowTitle(QStringLiteral("Paramètres"));
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    auto* gauche = new QVBoxLayout;
    gauche->addWidget(new QLabel(QStringLiteral("Parties :"), this));
    PartieListe = new QListWidget(this);
    PartieListe->setObjectName(QStringLiteral("PartieListe"));
    gauche->addWidget(PartieListe);
    h->addLayout(gauche);

    auto* f = new QFormLayout;
    PartieEdit = new QLineEdit(this);
    PartieEdit->setObjectName(QStringLiteral("PartieEdit"));
    PartieEdit->setMaxLength(6);
    Majuscules(PartieEdit);
    f->addRow(QStringLiteral("Nom de la partie :"), PartieEdit);
    TourEdit = new QLineEdit(this);
    TourEdit->setObjectName(QStringLiteral("TourEdit"));
    TourEdit->setMaxLength(2);
    Majuscules(TourEdit);
    f->addRow(QStringLiteral("Tour :"), TourEdit);
    // No drives here: the directory is typed or chosen with the browse button.
    RepEdit = new QLineEdit(this);
    RepEdit->setObjectName(QStringLiteral("RepEdit"));
    RepEdit->setMinimumWidth(320);
    RepEdit->installEventFilter(this);
    ParcourirBouton = new QPushButton(QStringLiteral("Parcourir..."), this);
    ParcourirBouton->setObjectName(QStringLiteral("ParcourirBouton"));
    ParcourirBouton->setAutoDefault(false);
    auto* rep = new QHBoxLayout;
    rep->addWidget(RepEdit);
    rep->addWidget(ParcourirBouton);
    f->addRow(QStringLiteral("Répertoire des fichiers :"), rep);
    EmailEdit = new QLineEdit(this);
    EmailEdit->setObjectName(QStringLiteral("EmailEdit"));
    EmailEdit->setMaxLength(80);
    f->addRow(QStringLiteral("E-mail de l'arbitre :"), EmailEdit);
    h->addLayout(f);
    v->addLayout(h);

    auto* b = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Annuler"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    b->addStretch();
    b->addWidget(BitBtn1);
    b->addWidget(BitBtn2);
    v->addLayout(b);

    connect(PartieListe, &QListWidget::itemClicked, this, &TParam::PartieListeClick);
    connect(ParcourirBouton, &QPushButton::clicked, this, &TParam::ParcourirClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TParam::OKClick);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    resize(720, 300);
}

bool TParam::eventFilter(QObject* o, QEvent* e) {
    // Return in the directory edit lists that directory's games; it does not
    // confirm the dialog (the game would have been emptied by the listing).
    if (o == RepEdit && e->type() == QEvent::KeyPress) {
        int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            ListerParties();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TParam::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        OuvrirAide(AideParametres);
        return;
    }
    QDialog::keyPressEvent(e);
}

void TParam::ListerParties() {
    PartieListe->clear();
    PartieEdit->clear();
    TourEdit->clear();
    repListe_ = Rendu(RepEdit, repListe_);
    for (const auto& n : qorvel::ListerParties(repListe_)) PartieListe->addItem(Affiche(n));
}

void TParam::ProposerTour() {
    TEntetePartie e{};
    // The directory that OK keeps: the typed one when it exists, else the program's.
    std::string rep = ValeursConfirmees({"", "", Rendu(RepEdit, repListe_), ""}, RepertoireProgramme()).Repertoire;
    std::string nom = PartieEdit->text().toStdString();
    // The header alone is read as that of turn 0, which every game file holds.
    if (!nom.empty() && ValiderNomPartie(nom).empty() &&
        LireTour(nullptr, nullptr, nullptr, nullptr, &e, Joindre(rep, nom), 0))
        TourEdit->setText(QString::number(TourPropose(e.DernierTour, e.TourVerrouille)));
    else
        TourEdit->setText(QStringLiteral("0"));
}

void TParam::PartieListeClick() {
    auto* i = PartieListe->currentItem();
    if (!i) return;
    PartieEdit->setText(i->text());
    ProposerTour();
}

void TParam::ParcourirClick() {
    QString d = QFileDialog::getExistingDirectory(this, QStringLiteral("Répertoire des fichiers"), RepEdit->text());
    if (d.isEmpty()) return;
    RepEdit->setText(d);
    ListerParties();
}

void TParam::OKClick() {
    // The game name makes file names: one that would leave the directory is refused.
    std::string nom = PartieEdit->text().toStdString();
    if (!nom.empty()) {
        std::string raison = ValiderNomPartie(DebutNom(nom, 6));
        if (!raison.empty()) {
            ShowMessage(raison);
            return;
        }
    }
    accept();
}

bool TParam::EditerParametres(TParametres& p) {
    std::error_code ec;
    bool existe = !p.Repertoire.empty() && std::filesystem::is_directory(p.Repertoire, ec);
    RepEdit->setText(Affiche(existe ? p.Repertoire : RepertoireProgramme()));
    repListe_ = existe ? p.Repertoire : RepertoireProgramme();
    ListerParties(); // the game list is read anew at every use
    PartieEdit->setText(Affiche(p.NomPartie));
    TourEdit->setText(QString::fromStdString(p.Tour));
    RepEdit->setText(Affiche(p.Repertoire));
    repListe_ = p.Repertoire;
    EmailEdit->setText(Affiche(p.EmailArbitre));
    CentrerSurEcran(this);
    if (exec() != QDialog::Accepted) return false;
    TParametres s;
    s.NomPartie = Rendu(PartieEdit, p.NomPartie);
    s.Tour = TourEdit->text().toStdString();
    s.Repertoire = Rendu(RepEdit, p.Repertoire);
    s.EmailArbitre = Rendu(EmailEdit, p.EmailArbitre);
    p = ValeursConfirmees(s, RepertoireProgramme());
    return true;
}

} // namespace qorvel
