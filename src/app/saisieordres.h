// The order and message editors, MDI children of the main window with one memo.
#pragma once

#include <QMdiSubWindow>
#include <optional>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace qorvel {

class TQorForm;

// The memo's lines as ANSI texts (an empty memo has no line).
std::vector<std::string> LignesMemo(const QPlainTextEdit* memo);
// Loads ANSI lines into the memo.
void ChargerMemo(QPlainTextEdit* memo, const std::vector<std::string>& lignes);

// What an editor's save came to: written; not written because the master chose
// to reload the editor from the file that changed on the disk (his answer for
// that editor alone: a command saving several editors goes on with the next);
// or not written because he went back to the editor or the save failed (a
// command saving several editors stops there).
enum class IssueSauvegarde { Ecrite, Rechargee, Arretee };

// Edits one text file whole: the turn's order file or a message file.
class TSaisieOrdresForm : public QMdiSubWindow {
    Q_OBJECT
public:
    enum class Genre { FichierOrdres, Message };
    static constexpr int Tag = 2;
    TSaisieOrdresForm(TQorForm* owner, const std::string& fichier, Genre genre);

    // Writes the memo into the file (a message editor with an empty memo deletes
    // its file instead), clears the modified flag, recounts the order ticks.
    // Arretee, nothing written, when the master goes back to the editor rather
    // than lose characters the file's code page cannot hold. A file that changed
    // on the disk since the editor read it (a player's editor saved his block into
    // the order file) is never written over unasked: the master overwrites it,
    // reloads it into the editor (Rechargee) or goes back to the editor (Arretee).
    IssueSauvegarde Sauver();
    void SupprimerSiVide();
    bool Modifie() const;
    Genre GenreEditeur() const { return genre_; }
    const std::string& Fichier() const { return fichier_; }

    QPlainTextEdit* Memo;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TQorForm* owner_;
    std::string fichier_;
    Genre genre_;
    std::optional<std::string> lu_; // the file as last read or written; none when there was none

    std::optional<std::string> ContenuDisque() const;
    void Recharger();
};

// Edits one player's block of a turn's order file.
class TSaisieOrdresJouForm : public QMdiSubWindow {
    Q_OBJECT
public:
    static constexpr int Tag = 1;
    // pseudo: the player's name, as the questions about his block give it.
    TSaisieOrdresJouForm(TQorForm* owner, const std::string& cheminPartie, int tour, int joueur,
                         const std::string& pseudo = "");

    // Writes the memo back as the player's block; Arretee (with a message) when
    // the memo holds a block line, or when the master goes back to the editor
    // rather than lose characters; nothing written then. When the player's block
    // in the file is no longer the one the editor read or wrote (the order-file
    // editor, another editor of the same player or another program wrote it
    // since), the master replaces it, reloads it into the editor (Rechargee) or
    // goes back to the editor (Arretee, the default answer).
    IssueSauvegarde SauverOrdres();
    bool Modifie() const;
    int Joueur() const { return joueur_; }
    int Tour() const { return tour_; }
    std::string FichierOrdres() const;
    // Whom the editor's questions are about: "Partie DEMO, tour 1, Bob (joueur 2)".
    std::string Qui() const;

    QPlainTextEdit* Memo;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TQorForm* owner_;
    std::string nomFichier_; // exact name; an existing file is found without regard to case
    int joueur_, tour_;
    std::string cheminPartie_;
    std::string pseudo_;
    std::vector<std::string> lu_; // the player's block in the file as last read or written

    void Recharger();
};

} // namespace qorvel
