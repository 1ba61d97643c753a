#include "saisieordres.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <filesystem>

#include "apropos.h"
#include "data/atomique.h"
#include "data/codepage.h"
#include "data/platform.h"
#include "data/types.h"
#include "dialoguesqt.h"
#include "logique.h"
#include "qorform.h"

namespace qorvel {

namespace {

QPlainTextEdit* CreerMemo(QMdiSubWindow* w) {
    auto* m = new QPlainTextEdit(w);
    m->setObjectName(QStringLiteral("Memo"));
    m->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    w->setWidget(m);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->resize(560, 380);
    return m;
}

// F1 in the memo opens the editors' help page rather than the main window's.
bool FiltrerAide(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
        e->accept();
        return true;
    }
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
        OuvrirAide(AideEditeurs);
        return true;
    }
    return false;
}

void Supprimer(const std::string& chemin) {
    std::error_code ec;
    std::filesystem::remove(chemin, ec);
    if (ec) throw RunTimeError(A("Impossible de supprimer le fichier ") + CheminAffiche(chemin) + " : " + TexteErreurSysteme(ec.value()));
}

// A question about one editor is asked over that editor: when several are saved
// in a row, the master answers for the window he sees, never for the one that
// happened to be in front.
void AmenerDevant(QMdiSubWindow* fenetre) {
    if (fenetre->isMinimized()) fenetre->showNormal();
    if (QMdiArea* zone = fenetre->mdiArea()) zone->setActiveSubWindow(fenetre);
    fenetre->raise();
}

// Before a save: characters the files' code page cannot hold are named, and the
// master chooses to save them as "?" (Oui) or to go back to the editor (Non, the
// default: nothing is lost by a hasty Enter). A player's editor says first whom
// it is about (qui, empty for a whole-file editor), as its other question does.
bool GarderCaracteres(QMdiSubWindow* fenetre, QPlainTextEdit* memo, const std::string& qui) {
    QString brut = memo->document()->toRawText();
    brut.replace(QChar::ParagraphSeparator, QChar('\n'));
    brut.replace(QChar::LineSeparator, QChar('\n'));
    const std::string question = QuestionCaracteresPerdus(brut.toStdString(), qui);
    if (question.empty()) return true;
    AmenerDevant(fenetre);
    if (Dialogues().Demander(question, Boutons::OuiNon, qorvel::Genre::Avertissement) == Reponse::Oui) return true;
    memo->setFocus();
    return false;
}

// The file changed on the disk since the window read it (a block saved by another
// editor, a file written over by the order-file editor, another program): the
// master writes over it (Oui), reloads it into the window, losing what it holds
// (Non), or goes back to the window (Annuler, the default: nothing is lost by a
// hasty Enter). A player's editor is asked about its block alone, and its question
// opens with whom it is about (qui, empty for a whole-file editor): the editor is
// brought to the front before it asks.
Reponse DemanderFichierChange(QMdiSubWindow* fenetre, const std::string& fichier, const std::string& qui) {
    AmenerDevant(fenetre);
    return Dialogues().Demander(QuestionFichierChange(fichier, qui), Boutons::OuiNonAnnuler,
                                qorvel::Genre::Avertissement);
}

} // namespace

std::vector<std::string> LignesMemo(const QPlainTextEdit* memo) {
    // The raw text: the plain text would turn non-breaking spaces into blanks.
    QString brut = memo->document()->toRawText();
    brut.replace(QChar::ParagraphSeparator, QChar('\n'));
    brut.replace(QChar::LineSeparator, QChar('\n'));
    std::string t = Ansi(brut);
    if (t.empty()) return {};
    std::vector<std::string> r;
    size_t a = 0;
    for (;;) {
        size_t f = t.find('\n', a);
        if (f == std::string::npos) {
            if (a < t.size()) r.push_back(t.substr(a));
            break;
        }
        r.push_back(t.substr(a, f - a));
        a = f + 1;
    }
    return r;
}

void ChargerMemo(QPlainTextEdit* memo, const std::vector<std::string>& lignes) {
    std::string t;
    for (size_t i = 0; i < lignes.size(); ++i) t += (i ? "\n" : "") + lignes[i];
    if (!lignes.empty() && lignes.back().empty()) t += "\n";
    memo->setPlainText(Q(t));
    memo->document()->setModified(false);
}

// ---- Whole-file editor.

TSaisieOrdresForm::TSaisieOrdresForm(TQorForm* owner, const std::string& fichier, Genre genre)
    : QMdiSubWindow(nullptr), owner_(owner), fichier_(fichier), genre_(genre) {
    setObjectName(genre == Genre::FichierOrdres ? QStringLiteral("SaisieOrdresForm")
                                                : QStringLiteral("SaisieMessageForm"));
    setProperty("Tag", Tag);
    Memo = CreerMemo(this);
    Memo->installEventFilter(this);
    Recharger();
}

std::optional<std::string> TSaisieOrdresForm::ContenuDisque() const {
    if (!FichierExiste(fichier_)) return std::nullopt;
    return LireFichier(TrouverFichier(fichier_));
}

void TSaisieOrdresForm::Recharger() {
    lu_ = ContenuDisque();
    ChargerMemo(Memo, lu_ ? LignesTexte(*lu_) : std::vector<std::string>{});
    Memo->document()->setModified(false);
}

bool TSaisieOrdresForm::Modifie() const { return Memo->document()->isModified(); }

IssueSauvegarde TSaisieOrdresForm::Sauver() {
    if (!GarderCaracteres(this, Memo, "")) return IssueSauvegarde::Arretee;
    auto lignes = LignesMemo(Memo);
    if (ContenuDisque() != lu_) {
        switch (DemanderFichierChange(this, fichier_, "")) {
        case Reponse::Oui: break;
        case Reponse::Non: Recharger(); return IssueSauvegarde::Rechargee;
        default: Memo->setFocus(); return IssueSauvegarde::Arretee;
        }
    }
    if (genre_ == Genre::Message && lignes.empty()) {
        // An empty message is no message: its file goes rather than being emptied.
        SupprimerSiVide();
    } else {
        const std::string contenu = JoindreLignes(lignes);
        EcrireFichierAtomique(TrouverFichier(fichier_), contenu);
        lu_ = contenu;
    }
    Memo->document()->setModified(false);
    owner_->CocherOrdresRendus();
    return IssueSauvegarde::Ecrite;
}

void TSaisieOrdresForm::SupprimerSiVide() {
    if (!LignesMemo(Memo).empty() || !FichierExiste(fichier_)) return;
    Supprimer(TrouverFichier(fichier_));
    lu_.reset();
}

void TSaisieOrdresForm::closeEvent(QCloseEvent* e) {
    if (genre_ == Genre::FichierOrdres) {
        if (Modifie()) {
            Reponse r = Dialogues().Question(A("Voulez-vous sauver les ordres ?"), Boutons::OuiNonAnnuler);
            bool sauve = true;
            if (r == Reponse::Oui && !owner_->Garde([this, &sauve] { sauve = Sauver() == IssueSauvegarde::Ecrite; }))
                sauve = false;
            if (r == Reponse::Annuler || !sauve) {
                e->ignore();
                return;
            }
        }
        owner_->OublierEditeur(this);
    } else {
        // A message editor saves on closing and never asks; a failed save keeps it open.
        bool sauve = true;
        bool ok = owner_->Garde([this, &sauve] {
            sauve = Sauver() == IssueSauvegarde::Ecrite;
            if (sauve) SupprimerSiVide();
        }) && sauve;
        if (!ok) {
            e->ignore();
            return;
        }
        owner_->OublierEditeur(this);
        owner_->Garde([this] { owner_->RafraichirCoches(); });
    }
    QMdiSubWindow::closeEvent(e);
}

bool TSaisieOrdresForm::eventFilter(QObject* o, QEvent* e) {
    if (o == Memo && FiltrerAide(e)) return true;
    return QMdiSubWindow::eventFilter(o, e);
}

// ---- Player order editor.

TSaisieOrdresJouForm::TSaisieOrdresJouForm(TQorForm* owner, const std::string& cheminPartie, int tour, int joueur,
                                           const std::string& pseudo)
    : QMdiSubWindow(nullptr), owner_(owner), joueur_(joueur), tour_(tour), cheminPartie_(cheminPartie),
      pseudo_(pseudo) {
    setObjectName(QStringLiteral("SaisieOrdresJouForm"));
    setProperty("Tag", Tag);
    Memo = CreerMemo(this);
    Memo->installEventFilter(this);
    nomFichier_ = cheminPartie + DeuxChiffres(tour) + ".DOC";
    Recharger();
}

void TSaisieOrdresJouForm::Recharger() {
    std::vector<std::string> memo;
    if (FichierExiste(nomFichier_)) {
        const std::string contenu = LireFichier(FichierOrdres());
        memo = ExtraireBlocJoueur(DecouperLignes(contenu), joueur_);
        lu_ = ExtraireBlocJoueur(LignesTexte(contenu), joueur_);
    } else {
        lu_.clear();
    }
    ChargerMemo(Memo, memo);
    Memo->document()->setModified(false);
}

std::string TSaisieOrdresJouForm::FichierOrdres() const { return TrouverFichier(nomFichier_); }

std::string TSaisieOrdresJouForm::Qui() const {
    std::string joueur = A("joueur ") + std::to_string(joueur_);
    if (!pseudo_.empty()) joueur = pseudo_ + " (" + joueur + ")";
    return A("Partie ") + NomDe(cheminPartie_) + A(", tour ") + std::to_string(tour_) + ", " + joueur;
}

bool TSaisieOrdresJouForm::Modifie() const { return Memo->document()->isModified(); }

IssueSauvegarde TSaisieOrdresJouForm::SauverOrdres() {
    if (!GarderCaracteres(this, Memo, Qui())) return IssueSauvegarde::Arretee;
    // The other lines are kept whole: only their first characters tell blocks apart.
    std::vector<std::string> fichier;
    if (FichierExiste(nomFichier_)) fichier = LignesTexte(LireFichier(FichierOrdres()));
    std::string message;
    auto nouveau = RemplacerBlocJoueur(fichier, joueur_, LignesMemo(Memo), &message);
    if (!nouveau) {
        AmenerDevant(this);
        ShowMessage(Ansi(windowTitle()) + "\r" + message);
        return IssueSauvegarde::Arretee;
    }
    // The player's block is never written over unasked once it is no longer the
    // one this window read or wrote (the order-file editor, another editor of the
    // same player or another program wrote it since); the other players' blocks
    // are taken as they are now.
    if (ExtraireBlocJoueur(fichier, joueur_) != lu_) {
        switch (DemanderFichierChange(this, FichierOrdres(), Qui())) {
        case Reponse::Oui: break;
        case Reponse::Non: Recharger(); return IssueSauvegarde::Rechargee;
        default: Memo->setFocus(); return IssueSauvegarde::Arretee;
        }
    }
    // Written through a temporary file in the game's folder renamed over the
    // order file: a failure never loses the other players' orders.
    EcrireFichierAtomique(FichierOrdres(), JoindreLignes(*nouveau));
    lu_ = ExtraireBlocJoueur(*nouveau, joueur_);
    Memo->document()->setModified(false);
    owner_->CocherOrdresRendus();
    return IssueSauvegarde::Ecrite;
}

void TSaisieOrdresJouForm::closeEvent(QCloseEvent* e) {
    if (Modifie()) {
        Reponse r = Dialogues().Question(Ansi(windowTitle()) + "\r\n" + A("Voulez-vous sauver les ordres ?"),
                                         Boutons::OuiNonAnnuler);
        bool sauve = true;
        if (r == Reponse::Oui &&
            !owner_->Garde([this, &sauve] { sauve = SauverOrdres() == IssueSauvegarde::Ecrite; }))
            sauve = false;
        if (r == Reponse::Annuler || !sauve) {
            e->ignore();
            return;
        }
    }
    QMdiSubWindow::closeEvent(e);
}

bool TSaisieOrdresJouForm::eventFilter(QObject* o, QEvent* e) {
    if (o == Memo && FiltrerAide(e)) return true;
    return QMdiSubWindow::eventFilter(o, e);
}

} // namespace qorvel
