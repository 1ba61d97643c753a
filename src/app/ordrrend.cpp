/*
 * Two Qt views of a stored turn's orders. TRendusDialog fills its two lists at construction from
 * CompterOrdresRendus, and AfficherOrdresRendus runs it modally as a local object.
 * TErreursOrdresForm is an MDI child window filled by Remplir from LignesErreursOrdres. The global
 * ErreursOrdresForm points at the open one, and both closeEvent and the destructor reset it so
 * that the next request builds a fresh window.
 */
#include "ordrrend.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

#include "data/platform.h"
#include "data/store.h"
#include "dialoguesqt.h"
#include "ordresrendus.h"

namespace qorvel {

// Null until the main window creates the list; cleared again by the window itself.
TErreursOrdresForm* ErreursOrdresForm = nullptr;

TRendusDialog::TRendusDialog(QWidget* owner, const std::string& cheminPartie, int tour) : QDialog(owner) {
    setObjectName(QStringLiteral("RendusDialog"));
    setWindowTitle(QStringLiteral("Ordres rendus"));
    // A font set on the dialog is inherited by its labels and lists, so the whole dialog is bold.
    QFont gras = font();
    gras.setBold(true);
    setFont(gras);
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    // Builds a labelled list column, adds it to the row h and returns the list so the caller can
    // keep it.
    auto colonne = [&](const QString& titre, const char* nom) {
        auto* c = new QVBoxLayout;
        c->addWidget(new QLabel(titre, this));
        auto* l = new QListWidget(this);
        l->setObjectName(QString::fromLatin1(nom));
        c->addWidget(l);
        h->addLayout(c);
        return l;
    };
    PasRenduListBox = colonne(QStringLiteral("Ordres non rendus"), "PasRenduListBox");
    RenduListBox = colonne(QStringLiteral("Ordres rendus"), "RenduListBox");
    v->addLayout(h);
    auto* texte = new QLabel(QStringLiteral("Cette boite de dialgue vous permet de connaitre les joueurs qui ont rendu "
                                            "ou non leurs ordres. Il faut d'abord faire une évaluation pour que ce qui "
                                            "s'affiche ici soit représentatif."),
                             this);
    texte->setWordWrap(true);
    v->addWidget(texte);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(ok);
    b->addStretch();
    v->addLayout(b);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    resize(420, 380);

    auto t = std::make_unique<TTour>();
    // When the turn cannot be read, the dialog still opens with both lists empty.
    if (LireTour(t.get(), nullptr, nullptr, nullptr, nullptr, cheminPartie, tour)) {
        OrdresRendus r = CompterOrdresRendus(*t, LireOrdresTour(cheminPartie, tour));
        for (const auto& s : r.NonRendus) PasRenduListBox->addItem(Q(s));
        for (const auto& s : r.Rendus) RenduListBox->addItem(Q(s));
    }
    CentrerSurEcran(this);
}

void AfficherOrdresRendus(const std::string& cheminPartie, int tour, QWidget* owner) {
    TRendusDialog d(owner, cheminPartie, tour);
    d.exec();
}

TErreursOrdresForm::TErreursOrdresForm(QWidget* owner) : QMdiSubWindow(owner) {
    setObjectName(QStringLiteral("ErreursOrdresForm"));
    setWindowTitle(QStringLiteral("Récapitulatif des erreurs d'exécution des ordres"));
    setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    // Closing deletes the window, which is why the global pointer must be cleared before it
    // dangles.
    setAttribute(Qt::WA_DeleteOnClose);
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    // A fixed-width font keeps the indented order lines aligned under their headers.
    ListBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setWidget(ListBox);
    resize(640, 400);
}

TErreursOrdresForm::~TErreursOrdresForm() {
    // Also covers destruction without a close, for example when the parent is deleted.
    if (ErreursOrdresForm == this) ErreursOrdresForm = nullptr;
}

void TErreursOrdresForm::Remplir(const std::string& repertoire, const std::string& nomPartie, int tour) {
    // Builds the same game path that the other views receive as cheminPartie.
    std::string chemin = Joindre(repertoire, nomPartie);
    auto t = std::make_unique<TTour>();
    // An unreadable turn leaves the list empty.
    if (!LireTour(t.get(), nullptr, nullptr, nullptr, nullptr, chemin, tour)) return;
    for (const auto& l : LignesErreursOrdres(*t, LireOrdresTour(chemin, tour))) ListBox->addItem(Q(l));
}

void TErreursOrdresForm::closeEvent(QCloseEvent* e) {
    // Cleared at close, before the deferred deletion, so a new request creates a new window
    // instead of showing this closing one.
    if (ErreursOrdresForm == this) ErreursOrdresForm = nullptr;
    QMdiSubWindow::closeEvent(e);
}

} // namespace qorvel
