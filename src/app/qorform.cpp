#include "qorform.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPrintDialog>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QToolButton>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "apropos.h"
#include "configreseau.h"
#include "data/acces.h"
#include "data/atomique.h"
#include "data/codepage.h"
#include "data/platform.h"
#include "data/store.h"
#include "data/temporaires.h"
#include "dialoguesqt.h"
#include "editor/modif.h"
#include "engine/evaluation.h"
#include "evalform.h"
#include "icone.h"
#include "ini.h"
#include "impression.h"
#include "integrite.h"
#include "listppap.h"
#include "logique.h"
#include "map/planform.h"
#include "map/winplan.h"
#include "ordrrend.h"
#include "param.h"
#include "parametres.h"
#include "reports/consultation.h"
#include "reports/courrier.h"
#include "stat.h"
#include "visu.h"
#include "reports/donnees.h"
#include "reports/imprime.h"
#include "saisieordres.h"
#include "selectjou.h"


namespace qorvel {

namespace {

// The hourglass while a command works; the normal cursor again when it ends.
struct CurseurAttente {
    CurseurAttente() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CurseurAttente() { QApplication::restoreOverrideCursor(); }
    CurseurAttente(const CurseurAttente&) = delete;
    CurseurAttente& operator=(const CurseurAttente&) = delete;
};

// Sets a flag for a scope and gives it back its value afterwards.
struct Drapeau {
    bool& d;
    bool ancien;
    Drapeau(bool& x, bool v) : d(x), ancien(x) { d = v; }
    ~Drapeau() { d = ancien; }
    Drapeau(const Drapeau&) = delete;
    Drapeau& operator=(const Drapeau&) = delete;
};

bool EstRepertoire(const std::string& r) {
    std::error_code ec;
    return !r.empty() && std::filesystem::is_directory(r, ec);
}

// The header alone is read as that of turn 0, which every game file holds.
bool LireEntete(const std::string& chemin, TEntetePartie& e) {
    return LireTour(nullptr, nullptr, nullptr, nullptr, &e, chemin, 0);
}

// Without a game there is no file to read: the commands say so rather than name
// "<folder>/.QOR". True when no game is open.
bool SansPartie(const std::string& nomPartie) {
    if (!nomPartie.empty()) return false;
    ShowMessage(A("Aucune partie n'est ouverte"));
    return true;
}

// A game name is a file name: UTF-8 on this system, shown so; a name that is not
// UTF-8 came from an ANSI text and is shown as one.
QString NomAffiche(const std::string& nom) { return EstUtf8(nom) ? QString::fromStdString(nom) : Q(nom); }

const char* const NomsBoutons[] = {"ToolButton1", "ToolButton3", "ToolButton4", "ToolButton5", "ToolButton6"};

// Hands the keyboard state of each mouse release over a widget to a function.
class FiltreRelachement : public QObject {
public:
    FiltreRelachement(QObject* parent, std::function<void(Qt::KeyboardModifiers)> f)
        : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) f_(static_cast<QMouseEvent*>(e)->modifiers());
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void(Qt::KeyboardModifiers)> f_;
};


} // namespace

TQorForm::TQorForm(const std::string& cheminReglages, QWidget* parent)
    : QMainWindow(parent), cheminReglages_(cheminReglages.empty() ? CheminReglages() : cheminReglages) {
    setObjectName(QStringLiteral("QorForm"));
    setWindowTitle(QStringLiteral("Qorvel"));
    // Every window of the program, dialogs and message boxes included, shows the
    // program's own icon.
    InstallerIconeQorvel();
    // Qt's own dialogs speak French like the rest of the program.
    InstallerTraductionsQt();
    Mdi = new QMdiArea(this);
    Mdi->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(Mdi);
    CreerMenus();
    CreerBarreOutils();
    EvalForm = new TEvalForm(this);
    DefinirProgression(EvalForm);
    ConfigReseauForm = new TConfigReseauForm(this);
    resize(900, 640);

    CurseurAttente c;
    Garde([this] { LireReglagesDemarrage(); });
    MenusEnCours = false;
    VerrouActif = true;
    if (!NomPartie.empty()) Garde([this] { OuvrirPartie(); });
}

TQorForm::~TQorForm() {
    Garde([this] { EcrireReglagesFin(); });
    if (&Progression() == static_cast<IProgression*>(EvalForm)) DefinirProgression(nullptr);
}

void TQorForm::LireReglagesDemarrage() {
    FichierIni ini;
    try {
        ini.Charger(cheminReglages_);
    } catch (const std::exception& e) {
        // Settings that cannot be read are said once; the program then starts as
        // without settings (and does not write over them at exit: that read fails too).
        ShowMessage(e.what());
        ini.DefinirTexte("");
    }
    Reglages r = LireReglages(ini);
    NomPartie = r.NomPartie;
    Tour = r.Tour;
    RepFic = r.RepFic;
    FonteNom = r.FonteNom;
    FontSize = r.FontSize;
    EudoraPath = r.EudoraPath;
    SMTPServer = r.SMTPServer;
    Email = r.Email;
    if (!EstRepertoire(RepFic)) {
        RepFic = RepertoireProgramme();
        NomPartie.clear();
        Tour = 0;
    }
    NomPartieLu n = VerifierNomPartie(NomPartie);
    NomPartie = n.Nom;
    PartieImpr = NomPartie;
    RepertoireImpr = RepFic;
    if (!n.Message.empty()) ShowMessage(n.Message);
}

void TQorForm::EcrireReglagesFin() {
    FichierIni ini;
    ini.Charger(cheminReglages_);
    Reglages r;
    r.NomPartie = NomPartie;
    r.Tour = Tour;
    r.RepFic = RepFic;
    r.FonteNom = FonteNom;
    r.FontSize = FontSize;
    r.EudoraPath = EudoraPath;
    r.SMTPServer = SMTPServer;
    r.Email = Email;
    EcrireReglages(ini, r);
    ini.Sauver(cheminReglages_);
}

std::string TQorForm::CheminPartie() const { return Joindre(RepFic, NomPartie); }

std::string TQorForm::NomFichierTour() const { return qorvel::NomFichierTour(NomPartie, Tour); }

bool TQorForm::Garde(const std::function<void()>& commande) {
    std::string texte;
    try {
        commande();
        return true;
    } catch (const std::exception& e) {
        texte = e.what();
    } catch (...) {
        texte = A("Erreur inattendue");
    }
    if (EvalForm) EvalForm->Terminer();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    ShowMessage(texte);
    return false;
}

// ---- Menus and tool bar.

QAction* TQorForm::Action(const char* nom) const { return findChild<QAction*>(QString::fromLatin1(nom)); }

void TQorForm::Relier(const char* nom, void (TQorForm::*commande)()) {
    QAction* a = Action(nom);
    if (!a) return;
    connect(a, &QAction::triggered, this, [this, commande] { Garde([this, commande] { (this->*commande)(); }); });
}

void TQorForm::CreerMenus() {
    std::map<std::string, QMenu*> menus;
    for (const auto& m : MenusPrincipaux()) {
        QMenu* q = menuBar()->addMenu(QString::fromStdString(m.Legende));
        q->setObjectName(QString::fromStdString(m.Nom));
        q->menuAction()->setEnabled(m.Actif);
        menus[m.Nom] = q;
    }
    for (const auto& e : ElementsMenus()) {
        QMenu* m = menus.at(e.Menu);
        switch (e.Genre) {
        case GenreElement::Separateur:
            m->addSeparator();
            break;
        case GenreElement::SousMenu: {
            QMenu* s = m->addMenu(QString::fromStdString(e.Legende));
            s->setObjectName(QString::fromStdString(e.Nom));
            sousMenus_[e.Nom] = s;
            break;
        }
        case GenreElement::Commande: {
            QAction* a = m->addAction(QString::fromStdString(e.Legende));
            a->setObjectName(QString::fromStdString(e.Nom));
            if (!e.Raccourci.empty()) a->setShortcut(QKeySequence(QString::fromStdString(e.Raccourci)));
            a->setEnabled(e.Actif);
            break;
        }
        }
    }
    Relier("Saisiedufichierdordres1", &TQorForm::Saisiedufichierdordres1Click);
    Relier("Sauverlesordres", &TQorForm::SauverlesordresClick);
    connect(Action("Quitter"), &QAction::triggered, this, &QWidget::close);
    Relier("MenuEvaluation", &TQorForm::MenuEvaluationClick);
    Relier("MenuModifierTour", &TQorForm::MenuModifierTourClick);
    connect(Action("MenuCascade"), &QAction::triggered, Mdi, &QMdiArea::cascadeSubWindows);
    // Tile side by side (vertical) or one above the other (horizontal).
    auto paver = [this](bool vertical) {
        QList<QMdiSubWindow*> l;
        for (auto* w : Mdi->subWindowList())
            if (!w->isMinimized() && w->isVisible()) l.append(w);
        if (l.isEmpty()) return;
        QRect r = Mdi->viewport()->rect();
        int n = static_cast<int>(l.size());
        for (int i = 0; i < n; ++i) {
            l[i]->showNormal();
            if (vertical)
                l[i]->setGeometry(r.width() * i / n, 0, r.width() * (i + 1) / n - r.width() * i / n, r.height());
            else
                l[i]->setGeometry(0, r.height() * i / n, r.width(), r.height() * (i + 1) / n - r.height() * i / n);
        }
    };
    connect(Action("MenuMosaiqueV"), &QAction::triggered, this, [paver] { paver(true); });
    connect(Action("MenuMosaiqueH"), &QAction::triggered, this, [paver] { paver(false); });
    connect(Action("MenuAlignerIcones"), &QAction::triggered, this, [this] {
        int x = 0;
        for (auto* w : Mdi->subWindowList()) {
            if (!w->isMinimized()) continue;
            w->move(x, Mdi->viewport()->height() - w->height());
            x += w->width();
        }
    });
    Relier("MenuFermerTout", &TQorForm::MenuFermerToutClick);
    Relier("GenerationFichiersDonnees", &TQorForm::GenerationFichiersDonneesClick);
    Relier("AfficherPlan", &TQorForm::AfficherPlanClick);
    Relier("Imprimerleplan1", &TQorForm::Imprimerleplan1Click);
    Relier("CongurationEudora", &TQorForm::CongurationEudoraClick);
    Relier("Configurationrseau1", &TQorForm::Configurationrseau1Click);
    Relier("RappelMenu", &TQorForm::RappelMenuClick);
    Relier("AideMenu", &TQorForm::AideMenuClick);
    Relier("Parametres", &TQorForm::ParametresClick);
    Relier("Testerlesconnexions1", &TQorForm::Testerlesconnexions1Click);
    Relier("OrdresRendus", &TQorForm::OrdresRendusClick);
    Relier("Ordresnonexcuts1", &TQorForm::Ordresnonexcuts1Click);
    Relier("Statistques", &TQorForm::StatistquesClick);
    Relier("CompteRenduEval", &TQorForm::CompteRenduEvalClick);
    Relier("GenerationListings", &TQorForm::GenerationListingsClick);
    Relier("ListingPressePapier", &TQorForm::ListingPressePapierClick);
    Relier("Configurationdelimprimante1", &TQorForm::Configurationdelimprimante1Click);
    Relier("Policedimpression1", &TQorForm::Policedimpression1Click);
    Relier("MenuApropos", &TQorForm::MenuAproposClick);

    // The window menu also lists the open child windows.
    QMenu* fenetre = menus.at("MenuFenetre");
    connect(fenetre, &QMenu::aboutToShow, this, [this, fenetre] {
        for (QAction* a : fenetre->actions())
            if (a->property("fenetreFille").toBool()) {
                fenetre->removeAction(a);
                a->deleteLater();
            }
        auto l = Mdi->subWindowList();
        if (l.isEmpty()) return;
        QAction* sep = fenetre->addSeparator();
        sep->setProperty("fenetreFille", true);
        int i = 1;
        for (QMdiSubWindow* w : l) {
            QAction* a = fenetre->addAction(QStringLiteral("&%1 %2").arg(i++).arg(w->windowTitle()));
            a->setProperty("fenetreFille", true);
            a->setCheckable(true);
            a->setChecked(w == Mdi->activeSubWindow());
            connect(a, &QAction::triggered, this, [this, w] { Mdi->setActiveSubWindow(w); });
        }
    });
}

void TQorForm::CreerBarreOutils() {
    QToolBar* tb = addToolBar(QStringLiteral("Outils"));
    tb->setObjectName(QStringLiteral("ToolBar1"));
    tb->setIconSize(QSize(20, 20));
    tb->setMovable(false);
    const QStyle::StandardPixmap images[] = {QStyle::SP_FileDialogDetailedView, QStyle::SP_MediaPlay,
                                             QStyle::SP_FileDialogListView, QStyle::SP_DriveFDIcon,
                                             QStyle::SP_DirHomeIcon};
    const char* bulles[] = {"Paramètres", "Evaluation", "Génération des listings", "Génération des fichiers de données",
                            "Afficher le plan"};
    for (int i = 0; i < 5; ++i) {
        QAction* a = tb->addAction(style()->standardIcon(images[i]), QString::fromUtf8(bulles[i]));
        a->setObjectName(QString::fromLatin1(NomsBoutons[i]));
    }
    Relier("ToolButton3", &TQorForm::MenuEvaluationClick);
    Relier("ToolButton1", &TQorForm::ParametresClick);
    Relier("ToolButton4", &TQorForm::GenerationListingsClick);
    Relier("ToolButton5", &TQorForm::GenerationFichiersDonneesClick); // FicDonneesBoutonClick
    Relier("ToolButton6", &TQorForm::AfficherPlanClick);
    if (QWidget* b = tb->widgetForAction(Action("ToolButton6"))) // ToolButton6MouseUp
        b->installEventFilter(new FiltreRelachement(b, [this](Qt::KeyboardModifiers m) { EtatBoutonPlan = m; }));

    auto* panel = new QWidget(tb);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(8, 0, 8, 0);
    h->addWidget(new QLabel(QStringLiteral("Partie "), panel));
    PartieLabel = new QLabel(QStringLiteral("Aucune"), panel);
    PartieLabel->setObjectName(QStringLiteral("PartieLabel"));
    PartieLabel->setTextFormat(Qt::PlainText); // a game name is never markup
    QFont gras = PartieLabel->font();
    gras.setBold(true);
    PartieLabel->setFont(gras);
    h->addWidget(PartieLabel);
    h->addSpacing(12);
    h->addWidget(new QLabel(QStringLiteral("Tour :"), panel));
    TourUpDown = new QSpinBox(panel);
    TourUpDown->setObjectName(QStringLiteral("TourUpDown"));
    TourUpDown->setRange(0, TourMax);
    TourUpDown->setWrapping(false);
    TourUpDown->setValue(0);
    TourEdit = TourUpDown->findChild<QLineEdit*>();
    TourEdit->setObjectName(QStringLiteral("TourEdit"));
    h->addWidget(TourUpDown);
    h->addSpacing(12);
    LockCheck = new QCheckBox(QStringLiteral("Verrouillé"), panel);
    LockCheck->setObjectName(QStringLiteral("LockCheck"));
    h->addWidget(LockCheck);
    tb->addWidget(panel);

    connect(TourUpDown, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int v) { Garde([this, v] { TourEditChange(v); }); });
    // clicked() comes from the master only; the program's own setChecked() never
    // reaches the handler.
    connect(LockCheck, &QCheckBox::clicked, this, [this](bool c) { Garde([this, c] { LockCheckClick(c); }); });
}

QMenu* TQorForm::SousMenu(const std::string& nom) const {
    auto i = sousMenus_.find(nom);
    return i == sousMenus_.end() ? nullptr : i->second;
}

std::vector<QAction*> TQorForm::ElementsJoueurs(const std::string& nom) const {
    auto i = joueurs_.find(nom);
    return i == joueurs_.end() ? std::vector<QAction*>{} : i->second;
}

// ---- Game, turn and lock.

TQorForm::PartieLue TQorForm::LirePartie(const std::string& chemin, int tour) {
    // What a killed evaluation left beside the game file is finished or undone
    // before the game is read.
    RemettreEnOrdre(chemin);
    PartieLue r;
    r.EnteteLue = LireEntete(chemin, r.Entete);
    if (!r.EnteteLue) return r;
    // While the master prepares the next turn's orders the current turn is not
    // stored yet: the players are those of the last stored turn.
    const int t = tour <= r.Entete.DernierTour ? tour : int(r.Entete.DernierTour);
    auto bloc = std::make_unique<TTour>();
    if (t < 0 || !LireTour(bloc.get(), nullptr, nullptr, nullptr, nullptr, chemin, t)) return r;
    r.JoueursLus = true;
    const int n = bloc->NbJoueurs;
    for (int p = 1; p <= n && p <= MaxJoueurs; ++p) r.Pseudos.push_back(bloc->Joueurs[p].Pseudo.str());
    return r;
}

void TQorForm::OuvrirPartie() {
    // The panel shows the game named in the settings even when its file cannot be
    // read; the read's message comes after.
    PartieLue lue;
    std::string erreur;
    try {
        if (!NomPartie.empty()) lue = LirePartie(CheminPartie(), Tour);
    } catch (const std::exception& e) {
        erreur = e.what();
    }
    MontrerPartie(lue);
    if (!erreur.empty()) throw RunTimeError(erreur);
}

void TQorForm::MontrerPartie(const PartieLue& lue) {
    CurseurAttente c;
    Drapeau d(MenusEnCours, true);
    {
        Drapeau v(VerrouActif, false);
        QSignalBlocker b(LockCheck);
        LockCheck->setChecked(lue.EnteteLue && lue.Entete.TourVerrouille >= Tour);
    }
    if (lue.JoueursLus) {
        CreerMenuJoueurs("ConsulterTour", A("Tous"), lue.Pseudos);
        CreerMenuJoueurs("ImprimerMenu", A("Tous"), lue.Pseudos);
        CreerMenuJoueurs("EnvoiMessage", "", lue.Pseudos);
        CreerMenuJoueurs("MessageRencontre", "", lue.Pseudos);
        CreerMenuJoueurs("SaisieOrdres", "", lue.Pseudos);
        CreerMenuJoueurs("EnvoiVersSMTP", A("Tous + FLUSH"), lue.Pseudos);
        CreerMenuJoueurs("EnvoiVersEudora", A("Tous + FLUSH"), lue.Pseudos);
    }
    PartieLabel->setText(NomAffiche(NomPartie));
    {
        QSignalBlocker b(TourUpDown);
        TourUpDown->setValue(Tour);
    }
    RafraichirCoches();
}

void TQorForm::CreerMenuJoueurs(const std::string& nom, const std::string& legendeTous,
                                const std::vector<std::string>& pseudos) {
    QMenu* m = SousMenu(nom);
    // Only the message, encounter and order editors are reachable from here; the
    // report, print and mail commands of the other submenus are not available.
    bool actif = nom == "EnvoiMessage" || nom == "MessageRencontre" || nom == "SaisieOrdres";
    // The mail commands have no tick.
    bool courrier = nom == "EnvoiVersEudora" || nom == "EnvoiVersSMTP";
    // The reports are shown and printed; their items are never ticked.
    bool rapports = nom == "ConsulterTour" || nom == "ImprimerMenu";
    for (const auto& el : ConstruireSousMenuJoueurs(nom, legendeTous, pseudos)) {
        if (el.Separateur) {
            m->addSeparator();
            continue;
        }
        auto* a = new QAction(Q(el.Legende), m);
        a->setObjectName(QString::fromStdString(el.Nom));
        a->setProperty("nouvelleColonne", el.NouvelleColonne);
        a->setCheckable(actif);
        a->setEnabled(actif || courrier || rapports);
        m->addAction(a);
        bool toutOuSelection = !legendeTous.empty() && (el.Joueur == 0 || el.Joueur == 33);
        if (!toutOuSelection) joueurs_[nom].push_back(a);
        connect(a, &QAction::triggered, this, [this, a] { Garde([this, a] { MenuJoueurClick(a); }); });
    }
}

void TQorForm::ViderMenusJoueurs() {
    CurseurAttente c;
    for (const auto& n : SousMenusJoueurs())
        if (QMenu* m = SousMenu(n)) m->clear();
    joueurs_.clear();
}

void TQorForm::MenuJoueurClick(QAction* element) {
    // A click toggles a checkable item: the tick tells about files, not clicks.
    if (element->isCheckable()) {
        QSignalBlocker b(element);
        element->setChecked(!element->isChecked());
    }
    auto d = DecoderElementJoueur(element->objectName().toStdString());
    if (!d) return;
    switch (d->first) {
    case 0: ConsulterCR(d->second); break;
    case 1: ImprimerCR(d->second); break;
    case 2: SaisieMessageJoueur(d->second); break;
    case 3: SaisieMessageRencontre(d->second); break;
    case 4: SaisieOrdresJoueur(d->second); break;
    case 5: EnvoiCRVersEudora(d->second); break;
    case 6: EnvoiCRVersSMTP(d->second); break;
    default: break;
    }
}

void TQorForm::RafraichirCoches() {
    {
        Drapeau d(MenusEnCours, true);
        PartieLabel->setText(NomPartie.empty() ? QStringLiteral("Aucune") : NomAffiche(NomPartie));
        {
            QSignalBlocker b(TourUpDown);
            TourUpDown->setValue(Tour);
        }
        auto messages = ElementsJoueurs("EnvoiMessage");
        for (size_t p = 1; p <= messages.size() && p <= 32; ++p)
            messages[p - 1]->setChecked(
                FichierExiste(Joindre(RepFic, NomFichierTour() + ".M" + DeuxChiffres(static_cast<int>(p)))));
        auto rencontres = ElementsJoueurs("MessageRencontre");
        for (size_t p = 1; p <= rencontres.size() && p <= 32; ++p)
            rencontres[p - 1]->setChecked(
                FichierExiste(Joindre(RepFic, NomPartie + ".D" + DeuxChiffres(static_cast<int>(p)))));
    }
    CocherOrdresRendus();
}

void TQorForm::CocherOrdresRendus() {
    std::array<int, 33> c{};
    std::string f = Joindre(RepFic, NomFichierTour() + ".DOC");
    if (!NomPartie.empty() && FichierExiste(f)) c = CompterLignesOrdres(DecouperLignes(LireFichier(TrouverFichier(f))));
    auto ordres = ElementsJoueurs("SaisieOrdres");
    for (size_t i = 1; i <= ordres.size(); ++i) ordres[i - 1]->setChecked(i <= 32 && c[i] >= 1);
}

void TQorForm::AfficherVerrou() {
    TEntetePartie e{};
    // Without a game there is nothing to read (and nothing to say).
    bool ok = !NomPartie.empty() && LireEntete(CheminPartie(), e);
    Drapeau v(VerrouActif, false);
    QSignalBlocker b(LockCheck);
    LockCheck->setChecked(ok && e.TourVerrouille >= Tour);
}

void TQorForm::LockCheckClick(bool coche) {
    if (!VerrouActif) return;
    auto remettre = [this, coche] {
        Drapeau v(VerrouActif, false);
        QSignalBlocker b(LockCheck);
        LockCheck->setChecked(!coche);
    };
    // The box shows the lock that is on the disk: unless the change is written,
    // whatever stopped it (another program on the game, a refusal, a read or a
    // write that failed or raised), the box goes back.
    auto changer = [this, coche] {
        if (NomPartie.empty()) return false;
        TVerrouPartie verrou(CheminPartie());
        TEntetePartie e{};
        if (!verrou.Obtenu() || !LireEntete(CheminPartie(), e)) return false;
        DecisionVerrou d = DeciderVerrou(coche, Tour, e.TourVerrouille);
        if (!d.Acceptee) {
            ShowMessage(d.Message);
            return false;
        }
        e.TourVerrouille = d.NouveauTourVerrouille;
        return EcrireTour(nullptr, nullptr, nullptr, nullptr, &e, CheminPartie(), Tour);
    };
    bool ecrit = false;
    try {
        MessagesApresLeVerrou([&] { ecrit = changer(); });
    } catch (...) {
        remettre();
        throw;
    }
    if (!ecrit) remettre();
}

void TQorForm::TourEditChange(int valeur) {
    if (MenusEnCours) return;
    if (fichierOrdres_) {
        // Annuler to the save question keeps the editor and the old turn.
        if (!fichierOrdres_->close()) {
            QSignalBlocker b(TourUpDown);
            TourUpDown->setValue(Tour);
            return;
        }
        fichierOrdres_ = nullptr;
    }
    Tour = valeur;
    RafraichirCoches();
    AfficherVerrou();
}

// ---- Editors.

TSaisieOrdresForm* TQorForm::EditeurFichierOrdres() const { return fichierOrdres_; }

TSaisieOrdresForm* TQorForm::EditeurMessage() const { return message_; }

void TQorForm::OublierEditeur(TSaisieOrdresForm* f) {
    if (fichierOrdres_ == f) fichierOrdres_ = nullptr;
    if (message_ == f) message_ = nullptr;
}

void TQorForm::MontrerEditeur(QWidget* w) {
    auto* sw = static_cast<QMdiSubWindow*>(w);
    Mdi->addSubWindow(sw);
    sw->show();
    Mdi->setActiveSubWindow(sw);
}

void TQorForm::SaisieOrdresJoueur(int joueur) {
    TEntetePartie e{};
    if (!LireEntete(CheminPartie(), e)) return;
    auto bloc = std::make_unique<TTour>();
    if (!LireTour(bloc.get(), nullptr, nullptr, nullptr, nullptr, CheminPartie(), e.DernierTour)) return;
    std::string pseudo = bloc->Joueurs[joueur].Pseudo.str();
    auto* f = new TSaisieOrdresJouForm(this, CheminPartie(), Tour, joueur, pseudo);
    f->setWindowTitle(Q(A("Saisie des ordres de ") + pseudo + A(" pour le tour ") + std::to_string(Tour)));
    MontrerEditeur(f);
}

void TQorForm::OuvrirMessage(int joueur, bool rencontre) {
    auto bloc = std::make_unique<TTour>();
    if (!LireTour(bloc.get(), nullptr, nullptr, nullptr, nullptr, CheminPartie(), Tour)) return;
    std::string pseudo = bloc->Joueurs[joueur].Pseudo.str();
    if (message_) {
        if (!message_->close()) return; // its save failed: it stays open
        message_ = nullptr;
    }
    std::string fichier = rencontre ? Joindre(RepFic, NomPartie + ".D" + DeuxChiffres(joueur))
                                    : Joindre(RepFic, NomFichierTour() + ".M" + DeuxChiffres(joueur));
    auto* f = new TSaisieOrdresForm(this, fichier, TSaisieOrdresForm::Genre::Message);
    f->setWindowTitle(Q((rencontre ? A("Message de rencontre de ") : A("Message pour ")) + pseudo));
    message_ = f;
    MontrerEditeur(f);
}

void TQorForm::SaisieMessageJoueur(int joueur) { OuvrirMessage(joueur, false); }

void TQorForm::SaisieMessageRencontre(int joueur) { OuvrirMessage(joueur, true); }

void TQorForm::Saisiedufichierdordres1Click() {
    if (SansPartie(NomPartie)) return;
    if (fichierOrdres_) {
        fichierOrdres_->showNormal();
        Mdi->setActiveSubWindow(fichierOrdres_);
        return;
    }
    auto* f = new TSaisieOrdresForm(this, Joindre(RepFic, NomFichierTour() + ".DOC"),
                                    TSaisieOrdresForm::Genre::FichierOrdres);
    f->setWindowTitle(Q(A("Ordres du tour ") + std::to_string(Tour)));
    fichierOrdres_ = f;
    MontrerEditeur(f);
}

void TQorForm::SauverlesordresClick() { SauverEditeursModifies(false); }

bool TQorForm::SauverEditeursModifies(bool messages) {
    // Reloading an editor is the master's answer for that editor alone.
    auto suite = [](IssueSauvegarde issue) { return issue != IssueSauvegarde::Arretee; };
    // An unchanged order-file editor is not written: its text may be older than
    // the blocks that player editors saved since it was opened.
    if (fichierOrdres_ && fichierOrdres_->Modifie() && !suite(fichierOrdres_->Sauver())) return false;
    const auto fenetres = Mdi->subWindowList(QMdiArea::CreationOrder);
    if (messages)
        for (QMdiSubWindow* w : fenetres)
            if (auto* f = qobject_cast<TSaisieOrdresForm*>(w); f && f->Modifie())
                if (!suite(f->Sauver())) return false;
    for (QMdiSubWindow* w : fenetres)
        if (auto* j = qobject_cast<TSaisieOrdresJouForm*>(w); j && j->Modifie())
            if (!suite(j->SauverOrdres())) return false;
    return true;
}

// ---- Evaluation.

void TQorForm::MenuEvaluationClick() {
    TEntetePartie e{};
    if (NomPartie.empty()) {
        ShowMessage(RefusEvaluation(false, Tour, 0, -1));
        return;
    }
    if (!LireEntete(CheminPartie(), e)) return;
    std::string refus = RefusEvaluation(true, Tour, e.DernierTour, e.TourVerrouille);
    if (!refus.empty()) {
        ShowMessage(refus);
        return;
    }
    std::string question = QuestionToursPerdus(Tour, e.DernierTour);
    // Oui deletes turns: a warning, whose default is Non.
    if (!question.empty() && Dialogues().Demander(question, Boutons::OuiNon, Genre::Avertissement) != Reponse::Oui)
        return;
    CurseurAttente c;
    if (!SauverEditeursModifies(true)) return;
    EvalForm->Demarrer("Evaluation", 0, 24, 1);
    // The run holds the game's lock throughout; what it and the recovery at its
    // taking have to say comes once it is released.
    TResultatEvaluation issue;
    MessagesApresLeVerrou([&] { issue = EvaluerTour(NomPartie, Tour, RepFic); });
    if (issue.Stocke()) {
        EvalForm->show();
        EvalForm->Etape->setText(QStringLiteral("Evaluation OK"));
        EvalForm->repaint();
        EvalForm->Terminer();
        if (!issue.Message.empty()) ShowMessage(issue.Message); // a log that could not be closed
    } else {
        // Never "Evaluation OK" for a run that did not store its turn. A refusal
        // has been shown already; a failure's text has not.
        EvalForm->Terminer();
        if (issue.Issue == IssueEvaluation::Echec) ShowMessage(issue.Message);
    }
}

// ---- Turn editor.

void TQorForm::MenuModifierTourClick() {
    if (SansPartie(NomPartie)) return;
    TEntetePartie e{};
    if (!LireEntete(CheminPartie(), e)) return;
    if (e.TourVerrouille >= Tour) {
        ShowMessage(A("La modification est impossible\rcar le tour est verrouillé"));
        return;
    }
    // Only a stored turn is edited: the editor refuses one it cannot read.
    ModifierTour(this, CheminPartie(), Tour, [] { OuvrirAide(AideEditeurTour); });
}

// ---- Data files.

void TQorForm::GenererFichiersDonnees(int joueur, bool messages) {
    if (SansPartie(NomPartie)) return;
    CurseurAttente c;
    qorvel::GenererFichiersDonnees(NomPartie, RepFic, Tour, joueur, messages);
}

void TQorForm::GenerationFichiersDonneesClick() { GenererFichiersDonnees(0, true); }

// ---- Parameters.

bool TQorForm::FermerEditeurs(bool tous) {
    // Each editor is asked once, the order-file editor first.
    std::vector<QMdiSubWindow*> editeurs;
    if (fichierOrdres_) editeurs.push_back(fichierOrdres_);
    if (tous)
        for (QMdiSubWindow* w : Mdi->subWindowList(QMdiArea::CreationOrder))
            if (w != fichierOrdres_ && (qobject_cast<TSaisieOrdresForm*>(w) || qobject_cast<TSaisieOrdresJouForm*>(w)))
                editeurs.push_back(w);
    for (QMdiSubWindow* w : editeurs) {
        if (!w->close()) return false;
        if (w == fichierOrdres_) fichierOrdres_ = nullptr;
        if (w == message_) message_ = nullptr;
    }
    return true;
}

void TQorForm::ParametresClick() {
    auto* dialogue = findChild<TParam*>(QStringLiteral("Param"));
    if (!dialogue) dialogue = new TParam(this);
    TParametres p;
    p.NomPartie = NomPartie;
    p.Tour = DebutNom(std::to_string(Tour), 2);
    p.Repertoire = RepFic;
    p.EmailArbitre = Email;
    if (!dialogue->EditerParametres(p)) return;
    int tour = TourDeTexte(p.Tour);
    QMenu* consulter = SousMenu("ConsulterTour");
    bool remplis = consulter && !consulter->actions().isEmpty();
    SuiteParametres suite = DeciderSuiteParametres(NomPartie, Tour, RepFic, p.NomPartie, tour, p.Repertoire, remplis);
    // Another game is opened whole or not at all: it is read before anything
    // changes, and a file that cannot be read (the store has said why) leaves the
    // panel, the menus and the current game as they were.
    PartieLue lue;
    if (suite == SuiteParametres::AutrePartie && !p.NomPartie.empty()) {
        lue = LirePartie(Joindre(p.Repertoire, p.NomPartie), tour);
        if (!lue.EnteteLue || !lue.JoueursLus) return;
    }
    // The editors are closed before anything changes: an Annuler to a save
    // question cancels the whole change. Another directory closes every editor,
    // whose files all lie in the old one.
    if (suite != SuiteParametres::Rien && !FermerEditeurs(p.Repertoire != RepFic)) return;
    NomPartie = p.NomPartie;
    PartieImpr = NomPartie;
    Tour = tour;
    RepFic = p.Repertoire;
    RepertoireImpr = RepFic;
    Email = p.EmailArbitre;
    if (suite == SuiteParametres::Rien) return;
    if (suite == SuiteParametres::AutrePartie) ViderMenusJoueurs();
    if (suite == SuiteParametres::AutreTour || NomPartie.empty()) {
        AfficherVerrou();
        RafraichirCoches();
        return;
    }
    MontrerPartie(lue);
}

// ---- Integrity check, order status views, statistics.

void TQorForm::Testerlesconnexions1Click() {
    if (SansPartie(NomPartie)) return;
    MessagesApresLeVerrou([this] {
        // The repair writes the turn that was read.
        TVerrouPartie verrou(CheminPartie());
        if (!verrou.Obtenu()) return;
        auto bloc = std::make_unique<TTour>();
        if (!LireTour(bloc.get(), nullptr, nullptr, nullptr, nullptr, CheminPartie(), Tour)) return;
        ResultatIntegrite r = TesterIntegrite(*bloc);
        for (const auto& m : r.Connexions) ShowMessage(m);
        if (!r.Connexions.empty()) ShowMessage(MessageNombreConnexions(r.Connexions.size()));
        if (!r.Valeurs.empty()) ShowMessage(MessageValeursInterdites(r));
        bool sauve = false;
        std::string erreur;
        if (r.Repare) {
            // A folder or a file that cannot be written: what was found is said first,
            // then why the repair could not be stored.
            try {
                sauve = EcrireTour(bloc.get(), nullptr, nullptr, nullptr, nullptr, CheminPartie(), Tour);
            } catch (const std::exception& e) {
                erreur = e.what();
            }
        }
        std::string fin = MessageFinIntegrite(r, sauve);
        if (!erreur.empty()) fin += "\r" + erreur;
        if (!fin.empty()) ShowMessage(fin);
    });
}

void TQorForm::OrdresRendusClick() {
    if (SansPartie(NomPartie)) return;
    AfficherOrdresRendus(CheminPartie(), Tour, this);
}

void TQorForm::Ordresnonexcuts1Click() {
    if (SansPartie(NomPartie)) return;
    if (!ErreursOrdresForm) {
        auto f = std::make_unique<TErreursOrdresForm>(this);
        f->Remplir(RepFic, NomPartie, Tour);
        ErreursOrdresForm = f.release();
        Mdi->addSubWindow(ErreursOrdresForm);
    }
    ErreursOrdresForm->show();
    ErreursOrdresForm->raise();
    Mdi->setActiveSubWindow(ErreursOrdresForm);
}

void TQorForm::StatistquesClick() {
    if (SansPartie(NomPartie)) return;
    AfficherStatistiques(CheminPartie(), Tour, this);
}

// ---- Reports.

void TQorForm::ConsulterCR(int joueur) {
    if (SansPartie(NomPartie)) return;
    auto bloc = std::make_unique<TTour>();
    if (!LireTour(bloc.get(), nullptr, nullptr, nullptr, nullptr, CheminPartie(), Tour)) return;
    std::string pseudo = joueur >= 1 && joueur <= MaxJoueurs ? bloc->Joueurs[joueur].Pseudo.str() : "";
    FichierTemporaire temp;
    if (joueur < 33) {
        CurseurAttente c;
        ImprimerTour(NomPartie, Tour, joueur, RepFic, temp.Chemin(), ImprCreer);
    } else {
        TSelectionJoueurs selection;
        TSelectJouDlg d(this, CheminPartie(), Tour, selection);
        if (d.exec() == QDialog::Accepted) {
            CurseurAttente c;
            // One run for the chosen players, each report appended to the file.
            TRapportsJoueurs rapports;
            for (int i = 1; i <= MaxJoueurs; ++i)
                if (selection[i]) rapports.emplace_back(i, temp.Chemin());
            ImprimerTourJoueurs(NomPartie, Tour, RepFic, rapports, ImprAjouter);
        }
    }
    auto v = std::make_unique<TVisuTexte>(this);
    v->setWindowTitle(Q(TitreConsultation(NomPartie, Tour, joueur, pseudo)));
    v->ChargerFichier(temp.Chemin());
    temp.Supprimer();
    TVisuTexte* w = v.release();
    MontrerEditeur(w);
}

void TQorForm::ImprimerCR(int joueur) {
    if (SansPartie(NomPartie)) return;
    auto bloc = std::make_unique<TTour>();
    if (!LireTour(bloc.get(), nullptr, nullptr, nullptr, nullptr, CheminPartie(), Tour)) return;
    std::vector<int> joueurs;
    if (joueur == 33) {
        TSelectionJoueurs selection;
        TSelectJouDlg d(this, CheminPartie(), Tour, selection);
        if (d.exec() != QDialog::Accepted) return;
        bool choisis[MaxJoueurs + 1] = {};
        for (int i = 1; i <= MaxJoueurs; ++i) choisis[i] = selection[i];
        joueurs = JoueursChoisis(33, bloc->NbJoueurs, choisis);
    } else {
        joueurs = JoueursChoisis(joueur, bloc->NbJoueurs);
    }
    std::string pseudo = joueur >= 1 && joueur <= MaxJoueurs ? bloc->Joueurs[joueur].Pseudo.str() : "";
    CurseurAttente c;
    ImprimerRapports(Imprimante(), PoliceImpression(FonteNom, FontSize), NomPartie, Tour, RepFic, joueurs,
                     TitreImpression(joueur, pseudo));
}

void TQorForm::CompteRenduEvalClick() {
    // The logs of a stopped evaluation follow its game file before they are shown.
    if (!NomPartie.empty()) RemettreEnOrdre(CheminPartie());
    const std::string journal = TrouverFichier(Joindre(RepFic, "HELDOR.LOG"));
    // Nothing of that name: the folder has seen no evaluation yet. A name that is
    // there but cannot be read is said so by the reading.
    if (!NomExiste(journal)) {
        ShowMessage(A("Aucune évaluation n'a encore écrit le fichier ") + CheminAffiche(journal));
        return;
    }
    auto v = std::make_unique<TVisuTexte>(this);
    v->setWindowTitle(QStringLiteral("Evénements notables"));
    v->ChargerFichier(journal);
    MontrerEditeur(v.release());
}

void TQorForm::GenererListings(bool messages) {
    if (SansPartie(NomPartie)) return;
    CurseurAttente c;
    qorvel::GenererListings(NomPartie, RepFic, Tour, messages);
}

void TQorForm::GenerationListingsClick() { GenererListings(true); }

void TQorForm::ListingPressePapierClick() {
    if (SansPartie(NomPartie)) return;
    TListingToClipboard d(this, RepFic, NomPartie, Tour);
    d.exec();
}

void TQorForm::Configurationdelimprimante1Click() {
    QPrintDialog d(&Imprimante(), this);
    d.setObjectName(QStringLiteral("ConfigImprimante"));
    d.setWindowTitle(QStringLiteral("Configuration de l'imprimante"));
    // The dialog chooses the printer (or a PDF file) and its pages; it prints nothing.
    if (auto* boutons = d.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = boutons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    AideSurF1(&d, AideImprimante);
    d.exec();
}

void TQorForm::Policedimpression1Click() {
    QFontDialog d(PoliceImpression(FonteNom, FontSize), this);
    d.setObjectName(QStringLiteral("PoliceImpression"));
    d.setOption(QFontDialog::ScalableFonts);
    AideSurF1(&d, AidePolice);
    if (d.exec() != QDialog::Accepted) return;
    FonteNom = d.selectedFont().family().toStdString();
    FontSize = d.selectedFont().pointSize();
}

// ---- Mail.

ContexteEnvoi TQorForm::ContexteCourrier() {
    ContexteEnvoi c;
    c.Partie = NomPartie;
    c.RepFic = RepFic;
    c.Tour = Tour;
    c.Email = Email;
    c.Programme = EudoraPath;
    c.ServeurSMTP = SMTPServer;
    c.DelaiMs = DelaiCourrierMs;
    c.Selection = [this](TChoixJoueurs& choix) {
        TSelectionJoueurs s{};
        TSelectJouDlg d(this, CheminPartie(), Tour, s);
        if (d.exec() != QDialog::Accepted) return false;
        for (int p = 1; p <= 32; ++p) choix[p] = s[p];
        return true;
    };
    return c;
}

void TQorForm::EnvoiCRVersEudora(int joueur) {
    if (SansPartie(NomPartie)) return;
    CurseurAttente c;
    qorvel::EnvoiCRVersEudora(ContexteCourrier(), joueur);
}

void TQorForm::EnvoiCRVersSMTP(int joueur) {
    if (SansPartie(NomPartie)) return;
    CurseurAttente c;
    qorvel::EnvoiCRVersSMTP(ContexteCourrier(), joueur);
}

void TQorForm::RappelMenuClick() {
    if (SansPartie(NomPartie)) return;
    CurseurAttente c;
    RappelOrdresNonRendus(ContexteCourrier());
}

void TQorForm::CongurationEudoraClick() {
    QFileDialog d(this, QStringLiteral("Emplacement d'Eudora"));
    d.setObjectName(QStringLiteral("OpenDialog1"));
    d.setFileMode(QFileDialog::ExistingFile);
    d.setNameFilters({QStringLiteral("Programme de courrier (*)")});
    d.setOption(QFileDialog::DontUseNativeDialog);
    AideSurF1(&d, AideEudora);
    QFileInfo actuel(QString::fromStdString(EudoraPath));
    if (!EudoraPath.empty() && actuel.isFile()) {
        d.setDirectory(actuel.absolutePath());
        d.selectFile(actuel.fileName());
    }
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    EudoraPath = d.selectedFiles().first().toStdString();
}

void TQorForm::Configurationrseau1Click() {
    if (SansPartie(NomPartie)) return;
    auto bloc = std::make_unique<TTour>();
    if (!LireTour(bloc.get(), nullptr, nullptr, nullptr, nullptr, CheminPartie(), Tour)) return;
    ConfigReseauForm->NomEdit->setText(Q(bloc->NomArbitre.str()));
    ConfigReseauForm->EmailEdit->setText(Q(bloc->EmailArbitre.str()));
    ConfigReseauForm->SMTPEdit->setText(QString::fromStdString(SMTPServer));
    CentrerSurEcran(ConfigReseauForm);
    if (ConfigReseauForm->exec() != QDialog::Accepted) return;
    MessagesApresLeVerrou([&] {
        // The turn is read again under the lock: the dialog may have stayed open
        // while another program wrote the game.
        TVerrouPartie verrou(CheminPartie());
        if (!verrou.Obtenu()) return;
        if (!LireTour(bloc.get(), nullptr, nullptr, nullptr, nullptr, CheminPartie(), Tour)) return;
        bloc->NomArbitre = Utf8VersAnsi(ConfigReseauForm->NomEdit->text().toStdString());
        bloc->EmailArbitre = Utf8VersAnsi(ConfigReseauForm->EmailEdit->text().toStdString());
        SMTPServer = ConfigReseauForm->SMTPEdit->text().trimmed().toStdString();
        EcrireTour(bloc.get(), nullptr, nullptr, nullptr, nullptr, CheminPartie(), Tour);
    });
}

// ---- Star map.

void TQorForm::AfficherPlanClick() {
    if (SansPartie(NomPartie)) return;
    CurseurAttente c;
    const bool mdi = !(EtatBoutonPlan & Qt::ShiftModifier);
    auto* f = new TPlanForm(this, CheminPartie(), Tour, mdi);
    PlanForm = f;
    if (mdi) {
        QMdiSubWindow* sw = Mdi->addSubWindow(f);
        sw->resize(sw->sizeHint()); // the map window's own size, its frame around it
        f->show();
        sw->show();
        Mdi->setActiveSubWindow(sw);
    } else {
        f->show();
    }
}

void TQorForm::Imprimerleplan1Click() {
    if (SansPartie(NomPartie)) return;
    // The printer of the printer set-up. When it names no file and this system has no
    // printer, the map goes to a PDF file that the master names, written whole or not
    // at all.
    QPrinter& imprimante = Imprimante();
    std::string pdf;
    if (imprimante.outputFileName().isEmpty() && QPrinterInfo::availablePrinters().isEmpty()) {
        QFileDialog d(this, QStringLiteral("Imprimer le plan"));
        d.setObjectName(QStringLiteral("FichierPlanPdf"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setNameFilters({QStringLiteral("PDF (*.pdf)")});
        d.setDefaultSuffix(QStringLiteral("pdf"));
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setDirectory(QString::fromStdString(RepFic));
        d.selectFile(QString::fromStdString(NomFichierTour() + ".pdf"));
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
        pdf = d.selectedFiles().first().toStdString();
    }
    CurseurAttente c;
    std::unique_ptr<TPlanForm> f(new TPlanForm(this, CheminPartie(), Tour, true));
    if (pdf.empty()) {
        f->Carte()->ImprimerPlan(imprimante);
        return;
    }
    // The job goes to a temporary file; the file named is then written in one piece.
    const std::string temp = NomFichierTemp();
    struct Nettoyage {
        QPrinter& p;
        std::string t;
        ~Nettoyage() {
            p.setOutputFileName(QString());
            SupprimerFichierTemp(t);
        }
    } nettoyage{imprimante, temp};
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(QString::fromStdString(temp));
    if (f->Carte()->ImprimerPlan(imprimante)) EcrireFichierAtomique(pdf, LireFichier(temp));
}

// ---- Windows, help, about, closing.

void TQorForm::MenuFermerToutClick() {
    const auto fenetres = Mdi->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* w : fenetres) w->close();
}

void TQorForm::AideMenuClick() { OuvrirAide(0); }

void TQorForm::MenuAproposClick() { AfficherAPropos("2.46", this); }

void TQorForm::closeEvent(QCloseEvent* e) {
    const auto fenetres = Mdi->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* w : fenetres) {
        if (!w->close()) {
            e->ignore();
            return;
        }
    }
    // A message file whose mail program still runs stays for it after the exit.
    const std::vector<std::string> gardes = NettoyerMessagesEnAttente();
    if (!gardes.empty()) {
        std::string t = A("Le programme de courrier n'a pas encore pris ces messages ; ils restent pour lui :");
        for (const auto& f : gardes) t += "\r" + CheminAffiche(f);
        ShowMessage(t);
    }
    e->accept();
}

} // namespace qorvel
