// Message boxes and questions of the program, in French, through Qt.
#pragma once

#include <QString>
#include <string>

class QMessageBox;
class QWidget;

#include "data/platform.h"

namespace qorvel {

// An ANSI text of the core as the screen shows it: a carriage return (alone or
// with a line feed) breaks the line.
QString TexteEcran(const std::string& ansi);
// An ANSI text as a QString, as it is.
QString Q(const std::string& ansi);
// A QString as an ANSI text of the core.
std::string Ansi(const QString& s);

// Qt's own texts (the font, printer and file dialogs, the standard buttons) in
// French, whatever the system's language: Qt's French translations are loaded
// once into the application. False when they are not installed.
bool InstallerTraductionsQt();

// Places a dialog in the middle of the screen of its owner (rather than over
// the owner), at its present size.
void CentrerSurEcran(QWidget* w);

class DialoguesQt : public IDialogues {
public:
    void Message(const std::string& texte) override;
    Reponse Question(const std::string& texte, Boutons boutons) override;
    Reponse Demander(const std::string& texte, Boutons boutons, Genre genre) override;
};

// Gives a question box its icon and its buttons Oui, Non (and Annuler) for its
// kind: the default button is Oui for a question; for a warning Annuler when there
// is one, else Non (ReponseParDefaut); Escape answers Annuler when there is one,
// else Non.
void PreparerQuestion(QMessageBox& box, Boutons boutons, Genre genre);

} // namespace qorvel
