/*
 * Builds and runs the modal dialog that edits one stored turn: seven pages of boxes, a world
 * number box and a read-only preview, all bound to the TModeleTour member modele_. Each control's
 * handler first checks Pret, runs the model call inside Garde so that a thrown std::exception
 * becomes a message, and hands the returned Effet to Appliquer, which beeps, rewrites the box and
 * refreshes the percentages, pages, lists and preview as asked. Whenever the dialog itself writes
 * boxes from the model, Pret is held false (through Remplissage or directly), so that the change
 * signals this raises never reach the model again. The constructor must build the pages before it
 * fills the treasure, class and visibility lists, because the page builders create those controls
 * and the maps of boxes; only then is the turn opened and shown.
 */
#include "modif.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>

#include "data/codepage.h"
#include "data/etat.h"
#include "data/platform.h"

namespace qorvel {

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
// The model's strings are ANSI and Qt's are Unicode: every crossing between them goes through
// UTF-8 with AnsiVersUtf8 and Utf8VersAnsi.
QString DeAnsi(const std::string& ansi) { return QString::fromStdString(AnsiVersUtf8(ansi)); }
std::string VersAnsi(const QString& s) { return Utf8VersAnsi(s.toStdString()); }

// Rewrites a box only when its text differs, so that the master's cursor stays.
void Poser(QLineEdit* e, const QString& t) {
    // An equal text is skipped, so a refresh emits no textChanged for this box and makes no model
    // call when nothing changed.
    if (e->text() != t) e->setText(t);
}

// The handlers of the page controls are held for the length of a refresh.
struct Remplissage {
    bool& pret;
    bool ancien;
    // Saves the flag's value, clears it, and on destruction restores the saved value rather than
    // true, so a guard nested inside another (Appliquer's inside Rafraichir's) leaves the flag
    // false until the outer one ends.
    explicit Remplissage(bool& p) : pret(p), ancien(p) { pret = false; }
    ~Remplissage() { pret = ancien; }
    Remplissage(const Remplissage&) = delete;
    Remplissage& operator=(const Remplissage&) = delete;
};

// The label is owned by parent, which deletes it.
QLabel* Etiquette(QWidget* parent, const char* texte) { return new QLabel(U(texte), parent); }

} // namespace

// The steps run in a fixed order: the top row, the pages (which create every box and fill
// nombres_, cases_, groupes_ and textes_), the preview, the shortcuts and handlers, the fixed
// lists, then Ouvrir and the first display.
TDialog::TDialog(QWidget* owner, const std::string& nomFichier, int tour) : QDialog(owner) {
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(U("Modifier le tour courant"));
    setModal(true);

    auto* v = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;
    OKBtn = new QPushButton(U("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // As the default button, OK is pressed by Enter in any line edit; Cancel is not auto-default,
    // so Enter never cancels.
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    CancelBtn = new QPushButton(U("Annuler"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    NoMondeEdit = new QSpinBox(this);
    NoMondeEdit->setObjectName(QStringLiteral("NoMondeEdit"));
    // No bounds of its own: the handler wraps below 1 and above the last world.
    NoMondeEdit->setRange(-99999, 99999);
    NoMondeEdit->setToolTip(U("No. du monde à visualiser/modifier"));
    haut->addWidget(Etiquette(this, "No. Monde :"));
    haut->addWidget(NoMondeEdit);
    haut->addStretch();
    haut->addWidget(OKBtn);
    haut->addWidget(CancelBtn);
    v->addLayout(haut);

    // Each Page function creates its controls and connects their handlers; the tab order here is
    // the order the pages are shown in.
    TabbedNoteBook = new QTabWidget(this);
    TabbedNoteBook->setObjectName(QStringLiteral("TabbedNoteBook"));
    TabbedNoteBook->addTab(PageMonde(), U("Monde"));
    TabbedNoteBook->addTab(PageEvenements(), U("Événements"));
    TabbedNoteBook->addTab(PageVisibilite(), U("Visibilité"));
    TabbedNoteBook->addTab(PageFlottes(), U("Flottes"));
    TabbedNoteBook->addTab(PageTresors(), U("Trésors"));
    TabbedNoteBook->addTab(PageJoueurs(), U("Joueurs"));
    TabbedNoteBook->addTab(PageGeneral(), U("Général"));
    TabbedNoteBook->setCurrentIndex(0);
    v->addWidget(TabbedNoteBook, 3);

    FenMonde = new QPlainTextEdit(this);
    FenMonde->setObjectName(QStringLiteral("FenMonde"));
    FenMonde->setReadOnly(true);
    // No wrapping and a fixed-pitch font keep the columns of the world paragraph aligned line by
    // line.
    FenMonde->setLineWrapMode(QPlainTextEdit::NoWrap);
    FenMonde->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixe(QStringLiteral("Courier New"));
    fixe.setStyleHint(QFont::TypeWriter);
    FenMonde->setFont(fixe);
    v->addWidget(FenMonde, 2);

    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    f1->setObjectName(QStringLiteral("AideEditeur"));
    connect(f1, &QShortcut::activated, this, [this] {
        // Aide is set by ModifierTour after construction; F1 does nothing while it is empty.
        if (Aide) Garde(Aide);
    });

    // Garde catches an exception thrown by Enregistrer, shows it, and leaves the dialog open with
    // the edits in place.
    connect(OKBtn, &QPushButton::clicked, this, [this] { Garde([this] { OKBtnClick(); }); });
    // Cancel closes without saving: the edits exist only in the model's blocks, which go with the
    // dialog.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(NoMondeEdit, &QSpinBox::textChanged, this, [this](const QString& t) {
        if (!Pret) return;
        Garde([this, t] {
            // ChoisirMonde wraps out-of-range numbers. When it asks for the pages, Rafraichir
            // writes MondeCourant back into this spin box under a guard, so the wrapped number
            // appears without calling this handler again.
            Effet e = modele_.ChoisirMonde(VersAnsi(t));
            // No box is passed, so any text in the Effet is ignored here.
            Appliquer(e, nullptr);
        });
    });

    // The name list of the treasures and the class list are filled once.
    for (int t = 1; t <= MaxTresors; ++t)
        nomTresor_->addItem(DeAnsi("T_" + std::to_string(t) + " <" + NomTresor(t) + ">"));
    // Classes 1..7 go in as items 0..6, so a class's item is its number minus one, which is what
    // IndexClasse and ChoisirClasse work with.
    for (int c = 1; c <= 7; ++c) classe_->addItem(DeAnsi(NomClasse(c)));
    for (const auto& n : TModeleTour::NomsVisibilite()) visibilite_->addItem(DeAnsi(n));
    // Item 0 makes visibility kind 0 the one first loaded by AfficherVisibilite.
    visibilite_->setCurrentIndex(0);

    // If Ouvrir returns false or throws (the message is then shown), the constructor returns with
    // the boxes empty, the handlers off and no size set.
    Garde([&] { charge_ = modele_.Ouvrir(nomFichier, tour); });
    if (!charge_) return;
    // Filling every box raises textChanged, setValue and index signals; with Pret false their
    // handlers return at once, and Pret = true turns them on only after the lists are filled.
    Pret = false;
    AfficherDonnees();
    ListerFlottesMonde();
    ListerTresorsMonde();
    Pret = true;
    // AfficherFenMonde does nothing while Pret is false, so the first preview is drawn only here.
    Garde([this] { AfficherFenMonde(); });

    // The size is fixed at the layout's hint, grown to at least 720 by 640, and the dialog is
    // centred on the owner's screen, or on the primary screen when there is no owner or it has no
    // screen.
    setFixedSize(sizeHint().expandedTo(QSize(720, 640)));
    if (QScreen* s = owner && owner->screen() ? owner->screen() : QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TDialog::~TDialog() {
    // The model goes before the controls: none of their handlers may act meanwhile.
    Pret = false;
}

void TDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Set after Qt has handled the show event, so it is true only once the window is shown.
    Affiche = true;
}

// Only std::exception is caught; the header's rule that a rejected value raises a RunTimeError and
// leaves the field unchanged reaches the master as this message. Anything else thrown propagates.
void TDialog::Garde(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ShowMessage(e.what());
    }
}

// Steps run in this order: beep, rewrite of the edited box, the two percentages, the pages, the
// fleet and treasure lists, the preview. boite may be null, and the Effet's text is then dropped.
void TDialog::Appliquer(const Effet& e, QLineEdit* boite) {
    if (e.bip) QApplication::beep();
    if (e.texte && boite) {
        Remplissage r(Pret); // the model has already stored what the rewritten text says
        Poser(boite, DeAnsi(*e.texte));
    }
    // The percentages follow the attack and defence levels.
    Poser(nombres_.at(Champ::CA), DeAnsi(modele_.TexteChamp(Champ::CA)));
    Poser(nombres_.at(Champ::CD), DeAnsi(modele_.TexteChamp(Champ::CD)));
    // Rafraichir rewrites every box, the one being typed in included; Poser leaves it untouched
    // when the model's text is the same, so the cursor stays.
    if (e.pages) Rafraichir();
    if (e.listes) {
        ListerFlottesMonde();
        ListerTresorsMonde();
    }
    if (e.apercu) AfficherFenMonde();
}

// The form handlers call, since they run with Pret true: the guard keeps AfficherDonnees' own
// writes from calling back into the model.
void TDialog::Rafraichir() {
    Remplissage r(Pret);
    AfficherDonnees();
}

// Writes every control from the model; the caller must hold Pret false, as the constructor and
// Rafraichir do, or each write would be fed back through Saisir, Cocher and the other handlers.
void TDialog::AfficherDonnees() {
    TModeleTour& m = modele_;
    for (auto& [c, e] : nombres_) Poser(e, DeAnsi(m.TexteChamp(c)));
    // setValue emits textChanged only when the value changes, and under the caller's guard that
    // handler returns at once.
    NoMondeEdit->setValue(m.MondeCourant);
    for (auto& [c, b] : cases_) b->setChecked(m.Coche(c));
    // A code without a button leaves the group's buttons as they were.
    for (auto& [g, bg] : groupes_)
        if (auto code = m.CodeAffiche(g))
            if (QAbstractButton* b = bg->button(*code)) b->setChecked(true);
    noFlotte_->setEditText(QString::number(m.FlotteCourante));
    noTresor_->setEditText(QString::number(m.TresorCourant));
    // The name list holds T_1 to T_MaxTresors in order, so treasure n is item n - 1.
    nomTresor_->setCurrentIndex(m.TresorCourant - 1);
    (m.TresorSurMonde() ? tresorMonde_ : tresorFlotte_)->setChecked(true);
    for (auto& [t, e] : textes_) Poser(e, DeAnsi(m.TexteDe(t)));
    // An index of -1, for a class outside 1..7, leaves the list with no item selected.
    classe_->setCurrentIndex(m.IndexClasse());
    noJoueur_->setValue(m.JoueurCourant);
    Poser(mdEdit_, QString::number(m.MondeDepart()));
    // Also reloads EnsembleEdite, because the world, player or kind may have changed.
    AfficherVisibilite();
}

// Rebuilds the player list from the pseudonyms of players 1..NbJoueursEnJeu, reads the chosen kind
// and player into the model, loads that set and fills the two lists. It runs only inside
// AfficherDonnees, so the index signals from clear and addItem reach the visibility handler while
// Pret is false and do nothing.
void TDialog::AfficherVisibilite() {
    TModeleTour& m = modele_;
    // Read before clear, which resets the index to -1; an index that no longer fits the new player
    // count falls back to the first player.
    const int garde = joueurCombo_->currentIndex();
    joueurCombo_->clear();
    const int nb = m.NbJoueursEnJeu();
    for (int p = 1; p <= nb; ++p) joueurCombo_->addItem(DeAnsi(m.Tour().Joueurs[p].Pseudo.str()));
    if (nb > 0) joueurCombo_->setCurrentIndex(garde >= 0 && garde < nb ? garde : 0);
    // With no selection the kind is 0.
    m.GenreVisibilite = visibilite_->currentIndex() < 0 ? 0 : visibilite_->currentIndex();
    // Items start at player 1, so index 0 is player 1; with no players the index is -1 and
    // JoueurVisibilite becomes 0.
    m.JoueurVisibilite = joueurCombo_->currentIndex() + 1;
    m.ChargerEnsemble();
    auto [l1, l2] = TModeleTour::Legendes(m.GenreVisibilite);
    labelListBox1_->setText(DeAnsi(l1));
    labelListBox2_->setText(DeAnsi(l2));
    listBox1_->clear();
    listBox2_->clear();
    // Each item keeps its player number in Qt::UserRole, so moves do not depend on the pseudonym
    // or on the row.
    auto ajouter = [&](QListWidget* l, int p) {
        auto* it = new QListWidgetItem(DeAnsi(m.Tour().Joueurs[p].Pseudo.str()), l);
        it->setData(Qt::UserRole, p);
    };
    // listBox1_ holds the players in the set, listBox2_ those outside it.
    for (int p : m.Dedans()) ajouter(listBox1_, p);
    for (int p : m.Dehors()) ajouter(listBox2_, p);
}

// Copies each selected row to vers with its number, hands the numbers to the model, which writes
// the set back at once, and then removes the rows from de.
void TDialog::Deplacer(QListWidget* de, QListWidget* vers, bool ajouter) {
    std::vector<int> joueurs;
    std::vector<int> lignes;
    for (int i = 0; i < de->count(); ++i) {
        QListWidgetItem* it = de->item(i);
        if (!it->isSelected()) continue;
        auto* copie = new QListWidgetItem(it->text(), vers);
        copie->setData(Qt::UserRole, it->data(Qt::UserRole));
        joueurs.push_back(it->data(Qt::UserRole).toInt());
        lignes.push_back(i);
    }
    modele_.Deplacer(joueurs, ajouter);
    // Rows are deleted from the highest down: with rows 1 and 3 selected, taking row 1 first would
    // move row 3 to index 2, and the wrong row would be deleted.
    for (auto i = lignes.rbegin(); i != lignes.rend(); ++i) delete de->takeItem(*i);
}

// Refills an editable number list with the given numbers; clear empties the edit text too, which
// is why it is saved first and put back.
void TDialog::ListerNumeros(QComboBox* liste, const std::vector<int>& numeros) {
    // The number being typed stays as it is.
    const QString t = liste->currentText();
    // clear, addItem and setEditText emit editTextChanged, which would otherwise call
    // ChoisirFlotte or ChoisirTresor with passing texts.
    Remplissage r(Pret);
    liste->clear();
    for (int n : numeros) liste->addItem(QString::number(n));
    liste->setEditText(t);
}

void TDialog::ListerFlottesMonde() { ListerNumeros(noFlotte_, modele_.FlottesDuMonde()); }

void TDialog::ListerTresorsMonde() { ListerNumeros(noTresor_, modele_.TresorsDuMonde()); }

void TDialog::AfficherFenMonde() {
    // Nothing is drawn while the boxes are being filled; the constructor draws the first preview
    // after Pret turns true.
    if (!Pret) return;
    QStringList l;
    for (const auto& ligne : modele_.Apercu()) l << DeAnsi(ligne);
    FenMonde->setPlainText(l.join(QLatin1Char('\n')));
}

void TDialog::OKBtnClick() {
    // A refused save keeps the dialog open: the store has said why, nothing is lost.
    if (modele_.Enregistrer()) accept();
}

// ---- Building the pages.

QLineEdit* TDialog::Nombre(QWidget* parent, Champ c, const char* nom, const char* indice) {
    // Creates one number box and records it in nombres_, where AfficherDonnees and Appliquer find
    // it by its Champ.
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setMaximumWidth(70);
    if (indice) e->setToolTip(U(indice));
    nombres_[c] = e;
    // CA and CD are display only: they are disabled and get no handler, so Appliquer's writes to
    // them never reach Saisir.
    if (c == Champ::CA || c == Champ::CD) {
        e->setEnabled(false);
        return e;
    }
    // textChanged fires on every keystroke, so each partial text goes to Saisir; the Effet's text,
    // if any, replaces this box's text under a guard in Appliquer.
    connect(e, &QLineEdit::textChanged, this, [this, c, e](const QString& t) {
        if (!Pret) return;
        Garde([this, c, e, t] { Appliquer(modele_.Saisir(c, VersAnsi(t)), e); });
    });
    if (c == Champ::Score || c == Champ::TourFinal)
        connect(e, &QLineEdit::editingFinished, this, [this, c, e] {
            if (Pret) Poser(e, DeAnsi(modele_.TexteChamp(c)));
        });
    return e;
}

QComboBox* TDialog::BoiteNumeros(QWidget* parent, const char* nom) {
    auto* l = new QComboBox(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setEditable(true);
    // NoInsert keeps typed numbers out of the items: the items are only the fleets or treasures at
    // the current world, set by ListerNumeros.
    l->setInsertPolicy(QComboBox::NoInsert);
    return l;
}

// monde is MondeDeFlotte or MondeDeTresor, called through the member pointer with the number
// list's current text.
QToolButton* TDialog::BoutonAller(QWidget* parent, const char* nom, const char* indice, QComboBox* numero,
                                  std::optional<int> (TModeleTour::*monde)(const std::string&) const) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    b->setToolTip(U(indice));
    connect(b, &QToolButton::clicked, this, [this, numero, monde] {
        if (!Pret) return;
        Garde([this, numero, monde] {
            // Setting the world box raises its textChanged, so ChoisirMonde switches to that world
            // and asks for any refresh. When no world is found, nothing happens.
            if (auto w = (modele_.*monde)(VersAnsi(numero->currentText()))) NoMondeEdit->setValue(*w);
        });
    });
    return b;
}

QCheckBox* TDialog::CaseACocher(QWidget* parent, Case c, const char* nom, const char* legende) {
    auto* b = new QCheckBox(U(legende), parent);
    b->setObjectName(QString::fromLatin1(nom));
    cases_[c] = b;
    // clicked fires only on the master's action, not on setChecked from a refresh; Pret is checked
    // all the same.
    connect(b, &QCheckBox::clicked, this, [this, c](bool coche) {
        if (!Pret) return;
        Garde([this, c, coche] { Appliquer(modele_.Cocher(c, coche), nullptr); });
    });
    return b;
}

// The box is not passed to Appliquer, so text boxes are never rewritten from the Effet.
QLineEdit* TDialog::TexteBoite(QWidget* parent, Texte t, const char* nom) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    textes_[t] = e;
    connect(e, &QLineEdit::textChanged, this, [this, t](const QString& s) {
        if (!Pret) return;
        Garde([this, t, s] { Appliquer(modele_.SaisirTexte(t, VersAnsi(s)), nullptr); });
    });
    return e;
}

// Each button's id in the group is its stored code, so AfficherDonnees finds the button for a code
// with bg->button. codes is read at the same index as boutons and must be at least as long.
QButtonGroup* TDialog::Radios(QWidget* parent, Groupe g, const std::vector<std::pair<const char*, const char*>>& boutons,
                              const std::vector<int>& codes, QLayout* layout) {
    auto* bg = new QButtonGroup(parent);
    for (size_t i = 0; i < boutons.size(); ++i) {
        auto* r = new QRadioButton(U(boutons[i].second), parent);
        r->setObjectName(QString::fromLatin1(boutons[i].first));
        // Example: the VI group has ids 0, 3 and 4, so for a stored code 1 bg->button returns null
        // and the group stays as it was.
        bg->addButton(r, codes[i]);
        layout->addWidget(r);
        const int code = codes[i];
        connect(r, &QRadioButton::clicked, this, [this, g, code] {
            if (!Pret) return;
            Garde([this, g, code] { Appliquer(modele_.Choisir(g, code), nullptr); });
        });
    }
    groupes_[g] = bg;
    return bg;
}

// The world record's boxes: eight connections on the top row, then label and box pairs three to a
// row.
QWidget* TDialog::PageMonde() {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    g->addWidget(Etiquette(p, "Connexions :"), 0, 0);
    auto* liens = new QHBoxLayout;
    const char* noms[] = {"Connexion1", "Connexion2", "Connexion3", "Connexion4",
                          "Connexion5", "Connexion6", "Connexion7", "Connexion8"};
    // Relies on Connexion1..Connexion8 being consecutive in Champ.
    for (int k = 0; k < 8; ++k)
        liens->addWidget(Nombre(p, static_cast<Champ>(int(Champ::Connexion1) + k), noms[k], "Connexion à un autre monde"));
    g->addLayout(liens, 0, 1, 1, 5);
    struct Ligne {
        Champ c;
        const char* nom;
        const char* etiquette;
        const char* indice;
    };
    const Ligne lignes[] = {
        {Champ::Proprio, "Proprio", "Propriétaire :", "No. du propiétaire du monde"},
        {Champ::ProprioConv, "ProprioConv", "Propriétaire des convertis :", "No. du propriétaire des convertis"},
        {Champ::Duree, "Duree", "Durée :", "Nombre de tours depuis la capture du monde par son propiétaire"},
        {Champ::MP, "MP", "MP :", "Nombre de MP en stock"},
        {Champ::PlusMP, "PlusMP", "(+MP) :", "Capacités minières"},
        {Champ::PC, "PC", "PC=", "Nombre de fois que des PC ont été déchargés"},
        {Champ::Industries, "Industries", "Industries :", "Nombre d'industries"},
        {Champ::VI, "VI", "VI :", "Nombre de VI"},
        {Champ::Pop, "Pop", "P=", "Nombre de populations"},
        {Champ::Conv, "Conv", "C=", "Nombre de convertis"},
        {Champ::Rob, "Rob", "R=", "Nombre de robots"},
        {Champ::MaxPop, "MaxPop", "(MaxPop) :", "Population maximale du monde"},
        {Champ::VP, "VP", "VP :", "Nombre de VP"},
    };
    int i = 0;
    for (const auto& l : lignes) {
        // Three pairs per row starting at row 1: for i = 4, r = 2 and c = 2, so the label goes in
        // column 2 and the box in column 3.
        int r = 1 + i / 3, c = (i % 3) * 2;
        g->addWidget(Etiquette(p, l.etiquette), r, c);
        g->addWidget(Nombre(p, l.c, l.nom, l.indice), r, c + 1);
        ++i;
    }
    // After the 13 pairs i is 13, so r = 1 + 15 / 3 = 6, the first row below the five rows of
    // pairs.
    int r = 1 + (i + 2) / 3;
    auto* pille = new QHBoxLayout;
    pille->addWidget(Etiquette(p, "Pi="));
    pille->addWidget(Nombre(p, Champ::NbPille, "NbPille", "Nombre de fois que le monde a été pillé"));
    pille->addWidget(Etiquette(p, "/"));
    pille->addWidget(
        Nombre(p, Champ::TourPille, "TourPille", "Nombre de tour avant la récupération du dernier pillage"));
    g->addLayout(pille, r, 0, 1, 2);
    auto* statut = new QGroupBox(U("Statut"), p);
    auto* sv = new QHBoxLayout(statut);
    sv->addWidget(CaseACocher(statut, Case::TNoir, "TNoir", "T. Noir"));
    sv->addWidget(CaseACocher(statut, Case::BOMBE, "BOMBE", "Bombé"));
    g->addWidget(statut, r, 2, 1, 2);
    auto* nomIndex = new QLabel(U("NomIndex"), p);
    nomIndex->setObjectName(QStringLiteral("NomIndex"));
    g->addWidget(nomIndex, r, 4);
    // The only box here without a tooltip.
    g->addWidget(Nombre(p, Champ::NomIndex, "NomIndexEdit"), r, 5);
    g->setRowStretch(r + 1, 1);
    return p;
}

// The world's facts of the turn: one label and box pair per row, then the deaths, the status boxes
// and the VI and VP orders, each group spanning both columns.
QWidget* TDialog::PageEvenements() {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    struct Ligne {
        Champ c;
        const char* nom;
        const char* etiquette;
        const char* indice;
    };
    const Ligne lignes[] = {
        {Champ::MondeAncienProprio, "MondeAncienProprio", "Ancien propriétaire :",
         "Propriétaire du monde au tour précédent"},
        {Champ::IndLibres, "IndLibres", "Industries libres :", "Industries pouvant produire"},
        {Champ::PopLibres, "PopLibres", "Populations libres :", "Populations pouvant aider les industries à produire"},
        {Champ::PCDech, "PCDech", "PC déchargés :", "Nombre de PC déchargés à ce tour"},
    };
    int r = 0;
    for (const auto& l : lignes) {
        g->addWidget(Etiquette(p, l.etiquette), r, 0);
        g->addWidget(Nombre(p, l.c, l.nom, l.indice), r, 1);
        ++r;
    }
    auto* mortes = new QGroupBox(U("Populations mortes"), p);
    auto* mh = new QHBoxLayout(mortes);
    mh->addWidget(Etiquette(mortes, "P :"));
    mh->addWidget(Nombre(mortes, Champ::PopMortes, "PopMortes", "Populations mortes à ce tour"));
    mh->addWidget(Etiquette(mortes, "C :"));
    mh->addWidget(Nombre(mortes, Champ::ConvMorts, "ConvMorts", "Convertis morts à ce tour"));
    mh->addWidget(Etiquette(mortes, "R :"));
    mh->addWidget(Nombre(mortes, Champ::RobMorts, "RobMorts", "Robots morts à ce tour"));
    g->addWidget(mortes, r++, 0, 1, 2);
    auto* statut = new QGroupBox(U("Statut"), p);
    auto* sh = new QHBoxLayout(statut);
    sh->addWidget(CaseACocher(statut, Case::MondeCapture, "MondeCapture", "Capturé"));
    sh->addWidget(CaseACocher(statut, Case::MondePille, "MondePille", "Pillé"));
    sh->addWidget(CaseACocher(statut, Case::MondeOffert, "MondeOffert", "Offert"));
    g->addWidget(statut, r++, 0, 1, 2);
    auto* vi = new QGroupBox(U("Action VI"), p);
    auto* vih = new QHBoxLayout(vi);
    // The VI buttons reuse the VP codes for the same captions: Rien 0, *F_f 3, ** 4.
    Radios(vi, Groupe::ActionVI, {{"VIRien", "Rien"}, {"VITireF", "*F_f"}, {"VIEmbuscade", "**"}}, {0, 3, 4}, vih);
    vih->addWidget(Etiquette(vi, "Cible VI"));
    vih->addWidget(Nombre(vi, Champ::CibleVI, "CibleVI", "No. de la flotte victime du tir"));
    g->addWidget(vi, r++, 0, 1, 2);
    auto* vp = new QGroupBox(U("Action VP"), p);
    auto* vph = new QHBoxLayout(vp);
    Radios(vp, Groupe::ActionVP,
           {{"VPRien", "Rien"}, {"VPTireC", "*C"}, {"VPTireN", "*N"}, {"VPTireF", "*F_f"}, {"VPEmbuscade", "**"}},
           {0, 1, 2, 3, 4}, vph);
    vph->addWidget(Etiquette(vp, "Cible VP"));
    vph->addWidget(Nombre(vp, Champ::CibleVP, "CibleVP", "No. de la flotte victime du tir"));
    g->addWidget(vp, r++, 0, 1, 2);
    g->setRowStretch(r, 1);
    return p;
}

// Two lists with arrow buttons between them: the left one holds the players in the chosen set, the
// right one the others.
QWidget* TDialog::PageVisibilite() {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    g->addWidget(Etiquette(p, "Type de visibilité :"), 0, 0);
    visibilite_ = new QComboBox(p);
    visibilite_->setObjectName(QStringLiteral("VisibiliteCombo"));
    g->addWidget(visibilite_, 0, 1);
    g->addWidget(Etiquette(p, "Joueur"), 0, 2);
    joueurCombo_ = new QComboBox(p);
    joueurCombo_->setObjectName(QStringLiteral("JoueurCombo"));
    g->addWidget(joueurCombo_, 0, 3);
    labelListBox1_ = new QLabel(p);
    labelListBox1_->setObjectName(QStringLiteral("LabelListBox1"));
    labelListBox2_ = new QLabel(p);
    labelListBox2_->setObjectName(QStringLiteral("LabelListBox2"));
    listBox1_ = new QListWidget(p);
    listBox1_->setObjectName(QStringLiteral("ListBox1"));
    listBox1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listBox2_ = new QListWidget(p);
    listBox2_->setObjectName(QStringLiteral("ListBox2"));
    listBox2_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* droite = new QPushButton(QStringLiteral("->"), p);
    droite->setObjectName(QStringLiteral("DroiteBouton"));
    auto* gauche = new QPushButton(QStringLiteral("<-"), p);
    gauche->setObjectName(QStringLiteral("GaucheBouton"));
    droite->setAutoDefault(false);
    gauche->setAutoDefault(false);
    auto* listes = new QHBoxLayout;
    auto* gaucheV = new QVBoxLayout;
    gaucheV->addWidget(labelListBox1_);
    gaucheV->addWidget(listBox1_, 1);
    auto* boutons = new QVBoxLayout;
    boutons->addStretch();
    boutons->addWidget(droite);
    boutons->addWidget(gauche);
    boutons->addStretch();
    auto* droiteV = new QVBoxLayout;
    droiteV->addWidget(labelListBox2_);
    droiteV->addWidget(listBox2_, 1);
    listes->addLayout(gaucheV, 1);
    listes->addLayout(boutons);
    listes->addLayout(droiteV, 1);
    g->addLayout(listes, 1, 0, 1, 4);
    g->setRowStretch(1, 1);

    // A change of kind or player reloads all the pages, and with them the set of the newly chosen
    // kind and player through AfficherVisibilite.
    auto changer = [this] {
        if (!Pret) return;
        Garde([this] { Rafraichir(); });
    };
    connect(visibilite_, &QComboBox::currentIndexChanged, this, changer);
    connect(joueurCombo_, &QComboBox::currentIndexChanged, this, changer);
    // "->" takes the selected players of the left list out of the set; "<-" puts the selected
    // players of the right list in.
    connect(droite, &QPushButton::clicked, this, [this] {
        if (Pret) Garde([this] { Deplacer(listBox1_, listBox2_, false); });
    });
    connect(gauche, &QPushButton::clicked, this, [this] {
        if (Pret) Garde([this] { Deplacer(listBox2_, listBox1_, true); });
    });
    return p;
}

// The current fleet's record and facts of the turn, chosen by number in an editable list of the
// fleets at the current world, with a button that goes to the fleet's world.
QWidget* TDialog::PageFlottes() {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    g->addWidget(Etiquette(p, "No. Flotte"), 0, 0);
    noFlotte_ = BoiteNumeros(p, "NoFlotte");
    noFlotte_->setToolTip(U("No. de la flotte à visualiser/modifier"));
    g->addWidget(noFlotte_, 0, 1);
    g->addWidget(BoutonAller(p, "AllerPosFlotte", "Aller où se trouve la flotte", noFlotte_, &TModeleTour::MondeDeFlotte),
                 0, 2);

    auto* divers = new QGroupBox(U("Divers"), p);
    auto* dg = new QGridLayout(divers);
    struct Ligne {
        Champ c;
        const char* nom;
        const char* etiquette;
        const char* indice;
    };
    const Ligne lignes[] = {
        {Champ::FlotteProprio, "FlotteProprio", "Propiétaire", "No. du propriétaire"},
        {Champ::FlotteAncienProprio, "FlotteAncienProprio", "Ancien propriétaire",
         "No. du propriétaire au tour précédent"},
        {Champ::FlotteLocalisation, "FlotteLocalisation", "Localisation", "No. du monde où se trouve la flotte"},
        {Champ::FlotteVC, "FlotteVC", "VC", "Vaisseaux transportés par la flotte"},
        {Champ::FlotteMP, "FlotteMP", "MP", "MP transportées par la flotte"},
        {Champ::FlotteVT, "FlotteVT", "VT", nullptr},
        {Champ::FlotteP, "FlotteP", "P", nullptr},
        {Champ::FlotteC, "FlotteC", "C", nullptr},
        {Champ::FlotteR, "FlotteR", "R", nullptr},
    };
    // Three pairs per row: the nine fields fill rows 0 to 2.
    int i = 0;
    for (const auto& l : lignes) {
        dg->addWidget(Etiquette(divers, l.etiquette), i / 3, (i % 3) * 2);
        dg->addWidget(Nombre(divers, l.c, l.nom, l.indice), i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    g->addWidget(divers, 1, 0, 1, 4);

    auto* statut = new QGroupBox(U("Statut"), p);
    auto* sh = new QHBoxLayout(statut);
    sh->addWidget(CaseACocher(statut, Case::FlotteEnPaix, "FlotteEnPaix", "En paix"));
    sh->addWidget(CaseACocher(statut, Case::FlotteBombe, "FlotteBombe", "BOMBE"));
    sh->addWidget(CaseACocher(statut, Case::FlotteCapturee, "FlotteCapturee", "Capturée"));
    sh->addWidget(CaseACocher(statut, Case::FlottePiratee, "FlottePiratee", "Piratée"));
    sh->addWidget(CaseACocher(statut, Case::FlotteOfferte, "FlotteOfferte", "Offerte"));
    sh->addWidget(CaseACocher(statut, Case::FlotteEmbuscade, "FlotteEmbuscade", "Embuscade"));
    sh->addWidget(CaseACocher(statut, Case::FlottePC, "FlottePC", "Décharge PC"));
    g->addWidget(statut, 2, 0, 1, 4);

    auto* ordre = new QGroupBox(U("Ordre exclusif"), p);
    auto* oh = new QHBoxLayout(ordre);
    Radios(ordre, Groupe::OrdreExclusif,
           {{"FlotteRien", "Rien"}, {"FlotteTireF", "*F_f"}, {"FlotteTireM", "*M"}, {"FlotteTireP", "*P"},
            {"FlotteTireI", "*I"}, {"FlotteTireR", "*R"}, {"FlotteTireB", "*B"}, {"FlotteDepl", "Dépl."}},
           {0, 1, 2, 3, 4, 5, 6, 7}, oh);
    oh->addWidget(Etiquette(ordre, "Cible :"));
    oh->addWidget(Nombre(ordre, Champ::CibleFlotte, "CibleFlotte", "No. de la flotte victime du tir"));
    g->addWidget(ordre, 3, 0, 1, 4);

    auto* chemin = new QHBoxLayout;
    chemin->addWidget(Etiquette(p, "Chemin"));
    const char* noms[] = {"FlotteChemin1", "FlotteChemin2", "FlotteChemin3", "FlotteChemin4", "FlotteChemin5",
                          "FlotteChemin6", "FlotteChemin7", "FlotteChemin8", "FlotteChemin9"};
    // Relies on FlotteChemin1..FlotteChemin9 being consecutive; only the first six boxes get the
    // tooltip.
    for (int k = 0; k < 9; ++k)
        chemin->addWidget(Nombre(p, static_cast<Champ>(int(Champ::FlotteChemin1) + k), noms[k],
                                 k < 6 ? "Mondes par où est passée la flotte" : nullptr));
    g->addLayout(chemin, 4, 0, 1, 4);
    g->setRowStretch(5, 1);

    connect(noFlotte_, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (!Pret) return;
        Garde([this, t] {
            Effet e = modele_.ChoisirFlotte(VersAnsi(t));
            // A list is not a QLineEdit, so Appliquer cannot rewrite it: the model's text is
            // written here under a guard, and Appliquer is then given no box.
            if (e.texte) {
                Remplissage r(Pret);
                noFlotte_->setEditText(DeAnsi(*e.texte));
            }
            Appliquer(e, nullptr);
        });
    });
    return p;
}

// The current treasure, chosen by number in an editable list of the treasures at the current world
// or by name in the full list, and where it lies.
QWidget* TDialog::PageTresors() {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    g->addWidget(Etiquette(p, "No. Trésor"), 0, 0);
    noTresor_ = BoiteNumeros(p, "NoTresor");
    g->addWidget(noTresor_, 0, 1);
    g->addWidget(BoutonAller(p, "AllerTresorPos", "Aller où se trouve le trésor", noTresor_, &TModeleTour::MondeDeTresor),
                 0, 2);
    g->addWidget(Etiquette(p, "Rechercher un trésor :"), 1, 0);
    nomTresor_ = new QComboBox(p);
    nomTresor_->setObjectName(QStringLiteral("NomTresor"));
    g->addWidget(nomTresor_, 1, 1, 1, 2);
    auto* place = new QGroupBox(U("Emplacement"), p);
    auto* ph = new QHBoxLayout(place);
    ph->addWidget(Etiquette(place, "Localisation"));
    // The only box on this page without a tooltip.
    ph->addWidget(Nombre(place, Champ::TresorLocalisation, "TresorLocalisation"));
    tresorMonde_ = new QRadioButton(U("Sur un monde"), place);
    tresorMonde_->setObjectName(QStringLiteral("TresorMonde"));
    tresorFlotte_ = new QRadioButton(U("Sur une flotte"), place);
    tresorFlotte_->setObjectName(QStringLiteral("TresorFlotte"));
    ph->addWidget(tresorMonde_);
    ph->addWidget(tresorFlotte_);
    g->addWidget(place, 2, 0, 1, 3);
    g->setRowStretch(3, 1);

    connect(noTresor_, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (!Pret) return;
        Garde([this, t] { Appliquer(modele_.ChoisirTresor(VersAnsi(t)), nullptr); });
    });
    // AfficherDonnees sets this list to TresorCourant - 1 under a guard, so only the master's
    // choice reaches ChoisirTresorNom.
    connect(nomTresor_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!Pret) return;
        Garde([this, i] { Appliquer(modele_.ChoisirTresorNom(i), nullptr); });
    });
    // clicked fires only on the master's action, so the refresh that checks one of the two buttons
    // does not move the treasure.
    connect(tresorMonde_, &QRadioButton::clicked, this, [this] {
        if (Pret) Garde([this] { Appliquer(modele_.PlacerTresor(false), nullptr); });
    });
    connect(tresorFlotte_, &QRadioButton::clicked, this, [this] {
        if (Pret) Garde([this] { Appliquer(modele_.PlacerTresor(true), nullptr); });
    });
    return p;
}

// The current player's record: texts, class, score, home world, technology levels with the two
// percentages, and the counters.
QWidget* TDialog::PageJoueurs() {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    g->addWidget(Etiquette(p, "No. Joueur"), 0, 0);
    noJoueur_ = new QSpinBox(p);
    noJoueur_->setObjectName(QStringLiteral("NoJoueur"));
    noJoueur_->setRange(-99999, 99999); // wraps in its handler
    g->addWidget(noJoueur_, 0, 1);
    auto* joueur = new QGroupBox(U("Joueur"), p);
    auto* jg = new QGridLayout(joueur);
    jg->addWidget(Etiquette(joueur, "Nom :"), 0, 0);
    jg->addWidget(TexteBoite(joueur, Texte::Nom, "Nom"), 0, 1, 1, 3);
    jg->addWidget(Etiquette(joueur, "Pseudo :"), 1, 0);
    jg->addWidget(TexteBoite(joueur, Texte::Pseudo, "Pseudo"), 1, 1, 1, 3);
    jg->addWidget(Etiquette(joueur, "Classe :"), 2, 0);
    classe_ = new QComboBox(joueur);
    classe_->setObjectName(QStringLiteral("Classe"));
    jg->addWidget(classe_, 2, 1);
    jg->addWidget(Etiquette(joueur, "Score :"), 2, 2);
    jg->addWidget(Nombre(joueur, Champ::Score, "Score"), 2, 3);
    jg->addWidget(Etiquette(joueur, "Monde de départ"), 3, 0);
    mdEdit_ = new QLineEdit(joueur);
    mdEdit_->setObjectName(QStringLiteral("MdEdit"));
    mdEdit_->setMaximumWidth(70);
    jg->addWidget(mdEdit_, 3, 1);
    jg->addWidget(Etiquette(joueur, "Niveaux technologiques :"), 4, 0);
    auto* niveaux = new QGridLayout;
    const char* noms[] = {"DEP", "ATT", "DEF", "RAD", "ALI", "CAR"};
    // Relies on DEP..CAR being consecutive in Champ, in the order of noms.
    for (int k = 0; k < 6; ++k) {
        niveaux->addWidget(new QLabel(QString::fromLatin1(noms[k]), joueur), 0, k);
        niveaux->addWidget(Nombre(joueur, static_cast<Champ>(int(Champ::DEP) + k), noms[k]), 1, k);
    }
    niveaux->addWidget(Etiquette(joueur, "CA"), 0, 6);
    niveaux->addWidget(Nombre(joueur, Champ::CA, "CA"), 1, 6);
    niveaux->addWidget(Etiquette(joueur, "CD"), 0, 7);
    niveaux->addWidget(Nombre(joueur, Champ::CD, "CD"), 1, 7);
    jg->addLayout(niveaux, 5, 0, 1, 4);
    auto* compteurs = new QHBoxLayout;
    compteurs->addWidget(Etiquette(joueur, "Pop tuées"));
    compteurs->addWidget(Nombre(joueur, Champ::PopTuees, "PopTuees"));
    compteurs->addWidget(Etiquette(joueur, "Mdes pillés"));
    compteurs->addWidget(Nombre(joueur, Champ::MdesPilles, "MdesPilles"));
    compteurs->addWidget(Etiquette(joueur, "Mdes dif. pillés"));
    compteurs->addWidget(Nombre(joueur, Champ::DifMdesPilles, "DifMdesPilles"));
    jg->addLayout(compteurs, 6, 0, 1, 4);
    jg->addWidget(Etiquette(joueur, "E-mail :"), 7, 0);
    jg->addWidget(TexteBoite(joueur, Texte::Email, "EmailEdit"), 7, 1, 1, 3);
    jg->addWidget(Etiquette(joueur, "2ème Email :"), 8, 0);
    jg->addWidget(TexteBoite(joueur, Texte::Email2, "Email2Edit"), 8, 1, 1, 3);
    g->addWidget(joueur, 1, 0, 1, 3);
    g->setRowStretch(2, 1);

    connect(noJoueur_, &QSpinBox::textChanged, this, [this](const QString& t) {
        if (!Pret) return;
        Garde([this, t] { Appliquer(modele_.ChoisirJoueur(VersAnsi(t)), nullptr); });
    });
    connect(classe_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!Pret) return;
        Garde([this, i] { Appliquer(modele_.ChoisirClasse(i), nullptr); });
    });
    // The player's number is read from noJoueur_'s text at the moment of the keystroke; both texts
    // go to the model's strict conversion, so an empty box is refused rather than read as 0.
    connect(mdEdit_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!Pret) return;
        Garde([this, t] {
            Appliquer(modele_.SaisirMondeDepart(VersAnsi(noJoueur_->text()), VersAnsi(t)), nullptr);
        });
    });
    return p;
}

QWidget* TDialog::PageGeneral() {
    auto* p = new QWidget;
    auto* g = new QVBoxLayout(p);
    auto* divers = new QGroupBox(U("Divers"), p);
    auto* dg = new QGridLayout(divers);
    dg->addWidget(Etiquette(divers, "Numéro du tour final"), 0, 0);
    dg->addWidget(Nombre(divers, Champ::TourFinal, "TourFinal"), 0, 1);
    dg->addWidget(Etiquette(divers, "Nombre de joueurs"), 1, 0);
    dg->addWidget(Nombre(divers, Champ::NbJoueurs, "NbJouEdit"), 1, 1);
    dg->addWidget(Etiquette(divers, "Nombre de flottes"), 2, 0);
    dg->addWidget(Nombre(divers, Champ::NbFlottes, "NbFlottesEdit"), 2, 1);
    dg->addWidget(Etiquette(divers, "Nombre de mondes"), 3, 0);
    dg->addWidget(Nombre(divers, Champ::NbMondes, "NbMondesEdit"), 3, 1);
    dg->addWidget(Etiquette(divers, "Email serveur de mail"), 4, 0);
    dg->addWidget(TexteBoite(divers, Texte::ServeurMail, "ServeurMailEdit"), 4, 1);
    dg->addWidget(Etiquette(divers, "Mot de passe partie"), 5, 0);
    QLineEdit* mdp = TexteBoite(divers, Texte::MotDePasse, "PasswordEdit");
    // The echo mode only hides the text on screen; what is typed still reaches the model through
    // SaisirTexte.
    mdp->setEchoMode(QLineEdit::Password);
    dg->addWidget(mdp, 5, 1);
    g->addWidget(divers);
    g->addStretch();
    return p;
}

// The dialog lives in a unique_ptr and is destroyed on return; when Charge reports that the turn
// was not opened, it is never shown. Aide is set after construction and before exec, which blocks
// until OK saves and accepts or Cancel rejects.
void ModifierTour(QWidget* owner, const std::string& nomFichier, int tour, std::function<void()> aide) {
    auto d = std::make_unique<TDialog>(owner, nomFichier, tour);
    if (!d->Charge()) return;
    d->Aide = std::move(aide);
    d->exec();
}

} // namespace qorvel
