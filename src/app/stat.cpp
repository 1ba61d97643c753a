/*
 * Builds the statistics dialog and fills its ranking grid. Pages() is a static table of measures.
 * The constructor makes one button per page in a left column and, for each page, a QStackedWidget
 * page of sub-buttons, each wired to AfficherStat with its measure's function and title.
 * AfficherStat evaluates the function for every player of the current turn, minus the previous
 * turn's value when DiffButton is checked, and Montrer writes the ranked result into rows 1..n of
 * the grid. The last button used is remembered, so toggling DiffButton re-runs it; the constructor
 * ends by clicking the points button to fill the grid.
 */
#include "stat.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "apropos.h"
#include "data/store.h"
#include "dialoguesqt.h"

namespace qorvel {

namespace {

// A button of a page: its caption, its object name, the function players are ranked by and the
// header shown over the value column.
struct BoutonStat {
    const char* Legende;
    const char* Nom;
    FonctionStat F; // nullptr: no action
    const char* Titre;
};

// A page: its own button and measure, laid out as in BoutonStat, plus the buttons stacked on its
// page.
struct PageStat {
    const char* Legende;
    const char* Nom;
    FonctionStat F;
    const char* Titre;
    std::vector<BoutonStat> Boutons;
};

// Built once; its order is the order of the page buttons and the Notebook1 index each one passes,
// and the button lambdas look entries up again by that index.
const std::vector<PageStat>& Pages() {
    static const std::vector<PageStat> p = {
        {"Points", "BoutonPoints", CalcPoints, "Points", {{"Marqués ce tour", "MarquesCeTour", nullptr, ""}}},
        {"Vaisseaux",
         "BoutonVaisseaux",
         CalcVaisseaux,
         "Vaisseaux",
         {{"VC", "StatVC", CalcVC, "VC"},
          {"VT", "StatVT", CalcVT, "VT"},
          {"VI", "StatVI", CalcVI, "VI"},
          {"VP", "StatVP", CalcVP, "VP"},
          {"V. prot. mdes.", "StatVProtec", CalcVProtec, "V. Protec."}}},
        {"Mondes",
         "BoutonMondes",
         CalcMondes,
         "Mondes",
         {{"Industries", "StatInd", CalcIndustries, "Industries"},
          {"Industries actives", "StatindAct", nullptr, "I actives"},
          {"MP", "StatMP", CalcMP, "MP"},
          {"Cap. minières", "StatCapMin", CalcCapMin, "Cap. minières"}}},
        {"Populations",
         "BoutonPop",
         CalcPop,
         "Populations",
         {{"Convertis", "StatConv", CalcConvertis, "Convertis"},
          {"Robots", "StatRob", CalcRobots, "Robots"},
          {"Non convertis", "StatNonConv", CalcNonConvertis, "Non Convertis"}}},
        {"Flottes",
         "BoutonFlottes",
         CalcFlottes,
         "Flottes",
         {{"Cargaison totale", "StatCargaison", CalcCargaison, "Cargaisons"},
          {"MP transportées", "StatMPTransp", CalcMPTransp, "MP transportées"},
          {"Pop. transportées", "StatPopTransp", CalcPopTransp, "Pop transportées"},
          {"Conv. transp.", "StatConvTransp", CalcConvTransp, "Conv. transportés"},
          {"Robots transp.", "StatRobTransp", CalcRobTransp, "Robot transportés"},
          {"N Conv. transp.", "StatNConvTransp", CalcNConvTransp, "N. Conv transportés"}}},
        {"Technologies",
         "BoutonTechno",
         CalcTechTot,
         "Tech tot.",
         {{"DEP", "StatDEP", CalcDEP, "DEP"},
          {"ATT", "StatATT", CalcATT, "ATT"},
          {"DEF", "StatDEF", CalcDEF, "DEF"},
          {"RAD", "StatRAD", CalcRAD, "RAD"},
          {"CAR", "StatCAR", CalcCAR, "CAR"},
          {"ALI", "StatALI", CalcALI, "ALI"}}},
    };
    return p;
}

// The blank the style leaves on each side of a cell's text.
int MargeCellule(const QWidget* w) { return w->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1; }

// Items are only enabled, not selectable or editable, so clicks on the grid change nothing.
QTableWidgetItem* Cellule(const QString& texte) {
    auto* i = new QTableWidgetItem(texte);
    i->setFlags(Qt::ItemIsEnabled);
    return i;
}

} // namespace

TStatForm::TStatForm(QWidget* owner, const TTour& tourCourant, const TTourEv& tourEvCourant,
                     const TTour& tourPrecedent)
    : QDialog(owner), TourCourant(tourCourant), TourEvCourant(tourEvCourant), TourPrecedent(tourPrecedent) {
    setObjectName(QStringLiteral("StatForm"));
    setWindowTitle(QStringLiteral("Statistiques"));
    auto* h = new QHBoxLayout(this);

    // The grid: one fixed row (the titles) and one fixed column (the places).
    StatGrid = new QTableWidget(this);
    StatGrid->setObjectName(QStringLiteral("StatGrid"));
    StatGrid->setColumnCount(3);
    StatGrid->horizontalHeader()->hide();
    StatGrid->verticalHeader()->hide();
    // The minimum first: a default below the style's minimum would be raised to it.
    StatGrid->verticalHeader()->setMinimumSectionSize(15);
    StatGrid->verticalHeader()->setDefaultSectionSize(15);
    // The widths 42 and 155 are repeated in the minimum size computed below; change them together.
    StatGrid->setColumnWidth(0, 42);
    StatGrid->setColumnWidth(1, 155);
    StatGrid->setColumnWidth(2, 50);
    StatGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StatGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    h->addWidget(StatGrid);

    auto* droite = new QVBoxLayout;
    auto* pages = new QHBoxLayout;
    auto* gauche = new QVBoxLayout;
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    const auto& ps = Pages();
    // Index i is both the page button's place in the left column and its page's index in
    // Notebook1, since both are added in this same loop.
    for (size_t i = 0; i < ps.size(); ++i) {
        const PageStat& p = ps[i];
        auto* b = new QPushButton(QString::fromUtf8(p.Legende), this);
        b->setObjectName(QString::fromLatin1(p.Nom));
        b->setAutoDefault(false);
        gauche->addWidget(b);
        int tag = static_cast<int>(i);
        // Showing a page also ranks by that page's own measure, so the grid always matches the
        // visible page.
        connect(b, &QPushButton::clicked, this, [this, tag, b] {
            Notebook1->setCurrentIndex(tag);
            const PageStat& pg = Pages()[static_cast<size_t>(tag)];
            AfficherStat(pg.F, pg.Titre, b);
        });
        auto* page = new QWidget(Notebook1);
        page->setObjectName(QString::fromUtf8(p.Legende));
        auto* pv = new QVBoxLayout(page);
        for (const BoutonStat& bs : p.Boutons) {
            auto* pb = new QPushButton(QString::fromUtf8(bs.Legende), page);
            pb->setObjectName(QString::fromLatin1(bs.Nom));
            pb->setAutoDefault(false);
            pv->addWidget(pb);
            // Matched by name because its F is nullptr: it needs the current turn's work block,
            // which AfficherStat does not pass. An entry with no F and no special name, such as
            // "Marqués ce tour", gets no handler.
            if (std::string(bs.Nom) == "StatindAct")
                connect(pb, &QPushButton::clicked, this, &TStatForm::StatindAct);
            else if (bs.F)
                connect(pb, &QPushButton::clicked, this,
                        [this, f = bs.F, t = std::string(bs.Titre), pb] { AfficherStat(f, t, pb); });
        }
        pv->addStretch();
        Notebook1->addWidget(page);
    }
    gauche->addStretch();
    pages->addLayout(gauche);
    pages->addWidget(Notebook1);
    droite->addLayout(pages);
    DiffButton = new QPushButton(QStringLiteral("Différence"), this);
    DiffButton->setObjectName(QStringLiteral("DiffButton"));
    // Checkable: its checked state, read by AfficherStat, chooses between the value and the change
    // since the previous turn.
    DiffButton->setCheckable(true);
    DiffButton->setAutoDefault(false);
    connect(DiffButton, &QPushButton::clicked, this, &TStatForm::DiffButtonClick);
    droite->addWidget(DiffButton);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    droite->addWidget(BitBtn1);
    h->addLayout(droite);

    // FormCreate: the titles, the places and the pseudonyms, then the points.
    int n = NbJoueursStat(TourCourant);
    // Row 0 holds the titles and rows 1..n the players; 4 players give 5 rows.
    StatGrid->setRowCount(n + 1);
    StatGrid->setItem(0, 0, Cellule(QStringLiteral("Clas.")));
    StatGrid->setItem(0, 1, Cellule(QStringLiteral("Pseudonyme")));
    StatGrid->setItem(0, 2, Cellule(QStringLiteral("Score")));
    for (int r = 1; r <= n; ++r) {
        StatGrid->setItem(r, 0, Cellule(QString::number(r)));
        // Players appear in index order until the first ranking overwrites these texts.
        StatGrid->setItem(r, 1, Cellule(Q(TourCourant.Joueurs[r].Pseudo.str())));
        StatGrid->setItem(r, 2, Cellule(QString()));
    }
    for (int c = 0; c < 3; ++c) {
        QFont f = StatGrid->item(0, c)->font();
        f.setBold(true);
        StatGrid->item(0, c)->setFont(f);
    }
    // The value column is wide enough for the longest title of a measure, and the
    // grid for every row and column: the titles never scroll away.
    const QFontMetrics fm(StatGrid->item(0, 2)->font());
    int titre = 0;
    for (const PageStat& p : Pages()) {
        titre = std::max(titre, fm.horizontalAdvance(QString::fromUtf8(p.Titre)));
        for (const BoutonStat& b : p.Boutons) titre = std::max(titre, fm.horizontalAdvance(QString::fromUtf8(b.Titre)));
    }
    // If the widest title measures 110 pixels and the margin is 2, the column gets 114; narrower
    // titles keep 50.
    StatGrid->setColumnWidth(2, std::max(50, titre + 2 * MargeCellule(StatGrid)));
    const int cadre = 2 * StatGrid->frameWidth();
    // With a frame width of 1 and 4 players this asks for 42+155+50+2 = 249 by 5×15+2 = 77 pixels;
    // the row height must match the 15 set above.
    StatGrid->setMinimumSize(42 + 155 + StatGrid->columnWidth(2) + cadre, (n + 1) * 15 + cadre);
    // DiffButton and the grid rows must already exist here, since AfficherStat reads one and
    // Montrer writes the other; the name must match the Nom in Pages().
    findChild<QPushButton*>(QStringLiteral("BoutonPoints"))->click();
    resize(620, 420);
    CentrerSurEcran(this);
}

void TStatForm::Montrer(const std::vector<int32_t>& valeurs, bool signe, const std::string& titre) {
    auto rangs = ClasserStat(valeurs, signe);
    for (size_t r = 0; r < rangs.size(); ++r) {
        int ligne = static_cast<int>(r) + 1;
        // Each rank's Joueur indexes TourCourant.Joueurs; column 0 keeps its place numbers, so
        // only the name and the value move.
        StatGrid->item(ligne, 1)->setText(Q(TourCourant.Joueurs[rangs[r].Joueur].Pseudo.str()));
        StatGrid->item(ligne, 2)->setText(QString::fromStdString(rangs[r].Valeur));
    }
    // The value column's header follows the measure shown.
    StatGrid->item(0, 2)->setText(QString::fromUtf8(titre.c_str()));
}

void TStatForm::AfficherStat(FonctionStat f, const std::string& titre, QPushButton* sender) {
    // Remembered so that DiffButtonClick can repeat this measure in the other mode.
    DernierBouton = sender;
    bool diff = DiffButton->isChecked();
    std::vector<int32_t> v;
    for (int p = 1; p <= NbJoueursStat(TourCourant); ++p) {
        // Computed in long long so the difference is taken before narrowing to int32_t.
        long long x = f(TourCourant, p);
        // The same player index, read from the previous turn.
        if (diff) x -= f(TourPrecedent, p);
        v.push_back(static_cast<int32_t>(x));
    }
    // The difference flag goes to the ranking as its signe argument.
    Montrer(v, diff, titre);
}

void TStatForm::StatindAct() {
    std::vector<int32_t> v;
    // Reads the current turn's work block too, ignores DiffButton and leaves DernierBouton
    // unchanged.
    for (int p = 1; p <= NbJoueursStat(TourCourant); ++p) v.push_back(CalcIndActives(TourCourant, TourEvCourant, p));
    Montrer(v, false, "I actives");
}

void TStatForm::keyPressEvent(QKeyEvent* e) {
    // F1 opens the statistics help; every other key keeps QDialog's handling, such as Escape
    // closing the window.
    if (e->key() == Qt::Key_F1) {
        OuvrirAide(AideStatistiques);
        return;
    }
    QDialog::keyPressEvent(e);
}

void TStatForm::DiffButtonClick() {
    // Re-clicking replays the handler, which reads the new checked state; the constructor's first
    // click has already set DernierBouton.
    if (DernierBouton) DernierBouton->click();
}

void AfficherStatistiques(const std::string& cheminPartie, int n, QWidget* owner) {
    auto courant = std::make_unique<TTour>();
    auto ev = std::make_unique<TTourEv>();
    auto precedent = std::make_unique<TTour>();
    // Only turn n gets its work block, which the active industries need.
    if (!LireTour(courant.get(), nullptr, ev.get(), nullptr, nullptr, cheminPartie, n)) return;
    // Turn 0 has no previous turn to compare against, so no window opens.
    if (n <= 0 || !LireTour(precedent.get(), nullptr, nullptr, nullptr, nullptr, cheminPartie, n - 1)) return;
    // f is declared after the blocks, so it is destroyed before them and its references stay valid
    // throughout exec.
    TStatForm f(owner, *courant, *ev, *precedent);
    f.exec();
}

} // namespace qorvel
