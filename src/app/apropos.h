// The about box and the help of the program.
#pragma once

#include <QDialog>
#include <string>

class QLabel;

namespace qorvel {

class TAPropos : public QDialog {
    Q_OBJECT
public:
    explicit TAPropos(QWidget* parent = nullptr);
    QLabel* TitreLabel;
    QLabel* Version;
private slots:
    void Button1Click();
};

// Shows the about box with the version text, modally, and frees it.
void AfficherAPropos(const std::string& version, QWidget* parent);

// Help contexts.
constexpr int AideParametres = 1000, AideEditeurs = 1002, AideFenetrePrincipale = 1003, AideStatistiques = 1004,
              AideEudora = 1005, AideImprimante = 1006, AidePolice = 1007, AideEditeurTour = 1008;
// The page of the HTML help folder beside the program for a context (0: the
// contents); empty when it does not exist.
std::string PageAide(int contexte);
// Opens the help at the context's page; says clearly when the help is absent.
void OuvrirAide(int contexte);

} // namespace qorvel
