// The world-names file and the utilities of the data subsystem.
#pragma once

#include <string>

#include "records.h"

namespace qorvel {

// The names file is nomFichier + ".NOM" (found without regard to case). It must
// exist: a missing or unwritable file is a RunTimeError.
std::string CheminNoms(const std::string& nomFichier);
// The marker line of turn t: "@Tour %.2d".
std::string MarqueurTour(int t);
std::string LireNom(int n, const std::string& nomFichier);        // line n, empty when n <= 0 or beyond the end
// While one lives (a report run, during which nothing writes the names file),
// LireNom reads the file once and answers every later lookup from that copy;
// AjouterNom and CouperNoms drop the copy. Without one, every lookup reads the file.
class NomsFiges {
public:
    NomsFiges();
    ~NomsFiges();
    NomsFiges(const NomsFiges&) = delete;
    NomsFiges& operator=(const NomsFiges&) = delete;
};
int AjouterNom(const std::string& nom, const std::string& nomFichier); // number of the new line
void CouperNoms(int noTour, const std::string& nomFichier);       // cut at the marker of noTour

// The names file as the evaluation of turn t makes it, held in memory until the
// turn is committed: the file cut back at turn t's marker (CouperNoms), the marker,
// then the names chosen in the turn. Writing it is the caller's (once, with the turn).
class TNomsEvaluation {
public:
    // Reads the names file of nomFichier: a missing file is a RunTimeError.
    TNomsEvaluation(const std::string& nomFichier, int tour);
    // Appends a name and returns its line number; 0, and nothing appended, when
    // the line would leave no room for the markers of the turns after t (one line
    // each up to the last turn of a game): line numbers are 16-bit.
    int Ajouter(const std::string& nom);
    const std::string& Chemin() const { return chemin_; }
    const std::string& Contenu() const { return contenu_; }
private:
    std::string chemin_, contenu_;
    int tour_ = 0;
    int lignes_ = 0;
};

// S padded on the left with c to largeur characters (S itself when long enough).
std::string Cadrer(const std::string& s, int largeur, char c);
// Not empty, only digits, a value that fits 32 bits and is not 0.
bool EstNombre(const std::string& s);
// x handed over as a six-byte real; a fraction of exactly one half goes up.
int Arrondi(long double x);
int CalculerCA(int niveau); // full value (level 70 gives 35898)
int CalculerCD(int niveau);
// Stores a percentage into a 16-bit field: at most 32767.
inline int BornerPourcentage(int v) { return v > 32767 ? 32767 : v; }
// Jettisons the cargo of fleet f beyond its capacity, each unit drawn in
// proportion to the amounts aboard.
void DechargerSurplus(int f);

} // namespace qorvel
