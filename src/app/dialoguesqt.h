// Message boxes and questions of the program, in French, through Qt.
#pragma once

#include <QString>
#include <string>

#include "data/platform.h"

namespace qorvel {

// An ANSI text of the core as the screen shows it: a carriage return (alone or
// with a line feed) breaks the line.
QString TexteEcran(const std::string& ansi);
// An ANSI text as a QString, as it is.
QString Q(const std::string& ansi);
// A QString as an ANSI text of the core.
std::string Ansi(const QString& s);

class DialoguesQt : public IDialogues {
public:
    void Message(const std::string& texte) override;
    Reponse Question(const std::string& texte, Boutons boutons) override;
};

} // namespace qorvel
