/*
 * A modal dialog that lists the players of one turn of a game, read with LireTour, and writes the
 * master's choice into the caller's TSelectionJoueurs. The constructor clears every flag, fills
 * the list with the pseudonyms of players 1..32 and sizes it into two columns. OKBtnClick copies
 * each row's selection into that player's flag and accepts. If the turn cannot be read, the list
 * stays empty and OK selects no one.
 */
#include "selectjou.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <memory>

#include "data/store.h"
#include "dialoguesqt.h"

namespace qorvel {

TSelectJouDlg::TSelectJouDlg(QWidget* owner, const std::string& cheminPartie, int tour, TSelectionJoueurs& selection)
    : QDialog(owner), selection_(selection) {
    setObjectName(QStringLiteral("SelectJouDlg"));
    setWindowTitle(QStringLiteral("Sélection de joueurs"));
    // Every flag starts false, so Annuler leaves an empty selection.
    for (auto& b : selection_) b = false;
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Choisissez les joueurs que vous voulez sélectionner"), this));
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Two columns: the entries run down, then wrap into the next column.
    ListBox->setFlow(QListView::TopToBottom);
    ListBox->setWrapping(true);
    ListBox->setResizeMode(QListView::Adjust);
    // The list is as high as half its entries: no room is kept for a scroll bar,
    // which would push the last rows into a third column.
    ListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->addWidget(ListBox);
    v->addWidget(new QLabel(QStringLiteral("Ctrl + clic permet de sélectionner plusieurs joueurs"), this));
    v->addWidget(new QLabel(QStringLiteral("Shift + clic permet de sélectionner plusieurs joueurs consécutifs"), this));
    auto* h = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* annuler = new QPushButton(QStringLiteral("Annuler"), this);
    annuler->setObjectName(QStringLiteral("CancelBtn"));
    h->addStretch();
    h->addWidget(ok);
    h->addWidget(annuler);
    v->addLayout(h);
    connect(ok, &QPushButton::clicked, this, &TSelectJouDlg::OKBtnClick);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);

    auto t = std::make_unique<TTour>();
    if (LireTour(t.get(), nullptr, nullptr, nullptr, nullptr, cheminPartie, tour)) {
        int n = t->NbJoueurs;
        // Joueurs is indexed from 1, and players beyond 32 are not listed.
        for (int p = 1; p <= n && p <= 32; ++p) ListBox->addItem(Q(t->Joueurs[p].Pseudo.str()));
        int largeur = 0;
        for (int i = 0; i < ListBox->count(); ++i)
            largeur = std::max(largeur, ListBox->fontMetrics().horizontalAdvance(ListBox->item(i)->text()));
        // Each cell is the widest pseudonym plus 24 pixels wide and one text line plus 4 pixels
        // high.
        ListBox->setGridSize(QSize(largeur + 24, ListBox->fontMetrics().height() + 4));
        // Half the entries per column: the list shows two columns.
        ListBox->setMinimumWidth(2 * (largeur + 24) + 8);
        // Rows per column are rounded up: 5 players give 3 rows, so the first column holds 3 and
        // the second 2.
        ListBox->setFixedHeight(((ListBox->count() + 1) / 2) * (ListBox->fontMetrics().height() + 4) + 8);
    }
    ok->setFocus();
    adjustSize();
    CentrerSurEcran(this);
}

void TSelectJouDlg::OKBtnClick() {
    // Row i-1 holds player i, and flags above the list's count keep their cleared value.
    for (int i = 1; i <= ListBox->count() && i <= 32; ++i) selection_[i] = ListBox->item(i - 1)->isSelected();
    accept();
}

} // namespace qorvel
