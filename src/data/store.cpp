// The game file store.
//
// Layout of a game file: 4 unused bytes, the header at 4, 4 unused bytes, the map
// grid at 247, then the turns from 12539 in turn order. A stored turn is its three
// blocks, each after its size as a 32-bit integer, then its orders section (the
// size of the records in bytes, then the 168-byte orders). Turns have a constant
// size, so a rewrite never moves anything.
//
// Every save builds the new content of the whole file in memory (a game file is a
// few megabytes at most) and writes it through a temporary file renamed over the
// game file: a save that fails leaves the file exactly as it was.
#include "store.h"

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <memory>
#include <string_view>

#include "acces.h"
#include "atomique.h"
#include "codepage.h"
#include "platform.h"

namespace qorvel {

namespace {

constexpr long OffTour = 4;
constexpr long OffTailleStats = OffTour + static_cast<long>(sizeof(TTour));
constexpr long OffStats = OffTailleStats + 4;
constexpr long OffTailleTourEv = OffStats + static_cast<long>(sizeof(TStats));
constexpr long OffTourEv = OffTailleTourEv + 4;
constexpr long OffOrdres = TailleTourStocke; // size field of the orders section
static_assert(OffTailleStats == 116315 && OffTailleTourEv == 132447 && OffTourEv == 132451);
constexpr long TailleOrdre = static_cast<long>(sizeof(TOrdre));
constexpr const char* VersionFormat = "2.46";

std::string Dec(long long n) { return std::to_string(n); }

// The name the messages give: the caller's path with the extension.
std::string NomAffiche(const std::string& nomFichier) { return CheminAffiche(nomFichier + ExtensionPartie); }

bool TourValide(int t) { return t >= 0 && t <= MaxTours; }
std::string TexteTourInvalide(int t) {
    return A("Le tour ") + Dec(t) + A(" n'existe pas : les tours d'une partie vont de 0 à ") + Dec(MaxTours);
}

bool EstFichier(const std::string& chemin) {
    struct stat st;
    return ::stat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

[[noreturn]] void Endommage(const std::string& chemin, const std::string& quoi) {
    throw RunTimeError(A("Fichier de partie endommagé ") + CheminAffiche(chemin) + " : " + A(quoi));
}

// ---- Reading parts of a file.
class Lecteur {
public:
    explicit Lecteur(const std::string& chemin) : chemin_(chemin), f_(chemin, std::ios::binary) {
        if (!f_) throw RunTimeError(A("Impossible de lire le fichier ") + CheminAffiche(chemin));
        f_.seekg(0, std::ios::end);
        taille_ = static_cast<long long>(f_.tellg());
    }
    long long Taille() const { return taille_; }
    void Lire(long long pos, void* p, size_t n) {
        if (pos < 0 || pos + static_cast<long long>(n) > taille_)
            throw RunTimeError(A("Lecture au-delà de la fin du fichier ") + CheminAffiche(chemin_));
        f_.seekg(pos);
        f_.read(static_cast<char*>(p), static_cast<std::streamsize>(n));
        if (!f_) throw RunTimeError(A("Erreur de lecture du fichier ") + CheminAffiche(chemin_));
    }
    int32_t LireInt32(long long pos) {
        Int32 v;
        Lire(pos, &v, 4);
        return v;
    }
    void LireEntete(TEntetePartie& e) { Lire(PosEntete, &e, sizeof e); }

private:
    std::string chemin_;
    std::ifstream f_;
    long long taille_ = 0;
};

// The position of stored turn t, checked against the file.
long long PositionTour(const TEntetePartie& e, int t, long long taille, const std::string& chemin) {
    long long p = static_cast<int32_t>(e.PositionsTours[t]);
    if (p < PosPremierTour || p + TailleTourStocke > taille)
        Endommage(chemin, "le tour " + Dec(t) + " est placé hors du fichier");
    return p;
}

void VerifierDernierTour(const TEntetePartie& e, const std::string& chemin) {
    int d = e.DernierTour;
    if (d < 0 || d > MaxTours) Endommage(chemin, "dernier tour " + Dec(d));
}

// A save writes turn t's blocks at p; with coupe, the file also ends at its orders
// section, so every turn kept (those before t) must lie wholly before p. Without,
// no other stored turn may share the bytes written. A header that places turns
// over each other would otherwise have one turn overwrite another.
void VerifierPlace(const TEntetePartie& e, int t, long long p, bool coupe, const std::string& chemin) {
    const int d = e.DernierTour;
    for (int u = 0; u <= d && u <= MaxTours; ++u) {
        if (u == t || (coupe && u > t)) continue;
        const long long q = static_cast<int32_t>(e.PositionsTours[u]);
        const bool avant = q + TailleTourStocke <= p;
        if (!avant && (coupe || q < p + TailleTourStocke))
            Endommage(chemin, "le tour " + Dec(t) + " est placé sur le tour " + Dec(u));
    }
}

// The orders records of turn t: where they start and how many. A turn saved
// before every turn carried an orders section (turn 0 of older files) has no
// room for one before the next turn or the end of the file: it has no orders.
struct Section {
    long long debut = 0;
    int nb = 0;
};

Section SectionOrdres(Lecteur& l, const TEntetePartie& e, int t, const std::string& chemin) {
    long long p = PositionTour(e, t, l.Taille(), chemin);
    long long s = p + OffOrdres;
    long long limite = l.Taille();
    if (t < e.DernierTour) {
        long long suivant = static_cast<int32_t>(e.PositionsTours[t + 1]);
        if (suivant > p && suivant < limite) limite = suivant;
    }
    Section r;
    r.debut = s + 4;
    if (limite - s < 4) return r;
    int32_t n = l.LireInt32(s);
    if (n < 0 || n % TailleOrdre != 0 || s + 4 + n > limite)
        Endommage(chemin, "la section des ordres du tour " + Dec(t) + " est invalide");
    r.nb = n / TailleOrdre;
    return r;
}

// ---- Building the new content.
void Poser(std::string& s, long long pos, const void* p, size_t n) {
    if (s.size() < static_cast<size_t>(pos) + n) s.resize(static_cast<size_t>(pos) + n, '\0');
    std::memcpy(&s[static_cast<size_t>(pos)], p, n);
}

void PoserInt32(std::string& s, long long pos, long long v) {
    Int32 x;
    x = v;
    Poser(s, pos, &x, 4);
}

int NbJoueursConvertis(const TTour& t) {
    int n = t.NbJoueurs;
    return n < 0 ? 0 : (n > MaxJoueurs ? MaxJoueurs : n);
}

void NomsVersAnsi(TTour& t) {
    for (int p = 1; p <= NbJoueursConvertis(t); ++p) {
        NomOemVersAnsi(t.Joueurs[p].Nom);
        NomOemVersAnsi(t.Joueurs[p].Pseudo);
    }
}

void NomsVersOem(TTour& t) {
    for (int p = 1; p <= NbJoueursConvertis(t); ++p) {
        NomAnsiVersOem(t.Joueurs[p].Nom);
        NomAnsiVersOem(t.Joueurs[p].Pseudo);
    }
}

std::string MessageInterdit(int dernier) {
    return A("Impossible de sauver la partie\rIl est interdit de sauver la partie à un tour après le \rtour ") +
           Dec(dernier + 1);
}

// The common save. ordres given: the evaluation's save, which ends the history at
// t and writes the turn's orders section in the same commit.
bool Sauver(const TTour* tour, const TStats* stats, const TTourEv* tourEv, const TGrilleUnivers* grille,
            const TEntetePartie* enteteAppelant, const std::string& nomFichier, int t,
            const std::vector<TOrdre>* ordres, const TEmpreintePartie* attendue = nullptr,
            const std::function<void(const std::string&, TFichierAtomique&)>& annoncer = {}) {
    const bool blocs = tour || stats || tourEv || ordres;
    if (blocs && !TourValide(t)) {
        ShowMessage(A("Impossible de sauver la partie\r") + TexteTourInvalide(t));
        return false;
    }
    // Taken again when the command already holds it.
    TVerrouPartie verrou(nomFichier);
    if (!verrou.Obtenu()) return false;
    const std::string chemin = CheminPartie(nomFichier);
    std::string contenu;
    TEntetePartie e;
    if (EstFichier(chemin)) {
        // Room for what the save may add (a new turn, an orders section), so that
        // the file is never held twice while it grows.
        contenu = LireFichier(chemin, ~0ULL,
                              static_cast<size_t>(TailleTourStocke) + 4 + (ordres ? ordres->size() * sizeof(TOrdre) : 0));
        if (contenu.size() < static_cast<size_t>(PosPremierTour)) Endommage(chemin, "fichier trop court");
        if (enteteAppelant)
            e = *enteteAppelant;
        else
            std::memcpy(&e, contenu.data() + PosEntete, sizeof e);
    } else if (attendue) {
        contenu.clear(); // the file is gone: refused below
    } else {
        if (t > 0 && blocs) {
            ShowMessage(A("Impossible d'écrire un tour > 0 dans un fichier vide"));
            return false;
        }
        if (!blocs) {
            // Only a turn 0 creates a game file; a header alone would make a game
            // without any turn.
            ShowMessage(A("Impossible d'accéder au fichier ") + NomAffiche(nomFichier));
            return false;
        }
        // A new file: the fresh header names no turn yet; turn 0 is appended
        // below like any other turn, with its empty orders section.
        contenu.assign(static_cast<size_t>(PosPremierTour), '\0');
        std::memset(&e, 0, sizeof e);
        e.VersionFichier.assign(VersionFormat);
        e.DernierTour = -1;
        e.TourVerrouille = -1;
    }

    if (attendue) {
        TEmpreintePartie presente;
        if (!contenu.empty()) {
            presente.DernierTour = e.DernierTour;
            presente.TourVerrouille = e.TourVerrouille;
            presente.Taille = static_cast<long long>(contenu.size());
        }
        if (!(presente == *attendue)) {
            ShowMessage(A("Le fichier ") + NomAffiche(nomFichier) +
                        A(" a été modifié ou remplacé pendant l'évaluation :\rle tour ") + Dec(t) +
                        A(" n'a pas été sauvé et la partie n'a pas été changée."));
            return false;
        }
    }

    long long p = 0;
    if (blocs) {
        int d = e.DernierTour;
        if (d != -1) VerifierDernierTour(e, chemin);
        // The lock is checked before anything is placed: a refused save changes nothing.
        if (t <= e.TourVerrouille) {
            ShowMessage(A("Le tour n'a pu être sauvé car il est verrouillé"));
            return false;
        }
        if (t > d + 1) {
            ShowMessage(MessageInterdit(d));
            return false;
        }
        if (t <= d) {
            p = PositionTour(e, t, static_cast<long long>(contenu.size()), chemin);
            VerifierPlace(e, t, p, ordres != nullptr, chemin);
            if (ordres) {
                // Only the evaluation ends the history at its turn.
                for (int u = t + 1; u <= MaxTours; ++u) e.PositionsTours[u] = 0;
                e.DernierTour = t;
            }
        } else {
            // Appended at the end, zero-filled with its size prefixes and an empty
            // orders section, so that the new turn is complete whatever is given.
            // A stored turn cut short by the end of the file would run into it.
            p = static_cast<long long>(contenu.size());
            VerifierPlace(e, t, p, true, chemin);
            e.PositionsTours[t] = p;
            e.DernierTour = t;
            contenu.resize(static_cast<size_t>(p + TailleTourStocke + 4), '\0');
            PoserInt32(contenu, p, sizeof(TTour));
            PoserInt32(contenu, p + OffTailleStats, sizeof(TStats));
            PoserInt32(contenu, p + OffTailleTourEv, sizeof(TTourEv));
            PoserInt32(contenu, p + OffOrdres, 0);
        }
        if (ordres) {
            contenu.resize(static_cast<size_t>(p + OffOrdres));
            PoserInt32(contenu, p + OffOrdres, static_cast<long long>(ordres->size()) * TailleOrdre);
            if (!ordres->empty())
                contenu.append(reinterpret_cast<const char*>(ordres->data()), ordres->size() * sizeof(TOrdre));
        }
    }

    if (grille) Poser(contenu, PosGrille, grille, sizeof *grille);
    if (tour) {
        auto copie = std::make_unique<TTour>(*tour);
        NomsVersOem(*copie);
        PoserInt32(contenu, p, sizeof(TTour));
        Poser(contenu, p + OffTour, copie.get(), sizeof(TTour));
    }
    if (stats) {
        PoserInt32(contenu, p + OffTailleStats, sizeof(TStats));
        Poser(contenu, p + OffStats, stats, sizeof *stats);
    }
    if (tourEv) {
        PoserInt32(contenu, p + OffTailleTourEv, sizeof(TTourEv));
        Poser(contenu, p + OffTourEv, tourEv, sizeof *tourEv);
    }
    e.VersionFichier.assign(VersionFormat);
    Poser(contenu, PosEntete, &e, sizeof e);
    TFichierAtomique fichier;
    fichier.Ouvrir(chemin);
    fichier.Ecrire(contenu);
    if (annoncer) {
        fichier.Preparer(Durabilite::Cache);
        annoncer(contenu, fichier);
    }
    fichier.Valider(Durabilite::Disque);
    return true;
}

// ---- The two orders protocols.
struct EcritureOrdres {
    bool ouverte = false;
    std::string chemin, nomFichier;
    int tour = 0;
    long long position = 0; // of the turn
    std::string tampon;
} ecriture;

struct LectureOrdres {
    bool ouverte = false;
    std::vector<TOrdre> ordres;
    size_t suivant = 0;
} lecture;

} // namespace

std::string CheminPartie(const std::string& nomFichier) { return TrouverFichier(nomFichier + ExtensionPartie); }

std::string NomDePartie(const std::string& nomFichier) {
    const std::string_view extension = ExtensionPartie;
    if (nomFichier.size() <= extension.size()) return {};
    const size_t debut = nomFichier.size() - extension.size();
    for (size_t i = 0; i < extension.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(nomFichier[debut + i])) != extension[i]) return {};
    return nomFichier.substr(0, debut);
}

bool LireTour(TTour* tour, TStats* stats, TTourEv* tourEv, TGrilleUnivers* grille, TEntetePartie* entete,
              const std::string& nomFichier, int noTour) {
    const bool blocs = tour || stats || tourEv;
    if (blocs && noTour < 0) {
        ShowMessage(TexteTourInvalide(noTour));
        return false;
    }
    const std::string chemin = CheminPartie(nomFichier);
    if (!EstFichier(chemin)) {
        ShowMessage(A("Erreur : la partie n'est pas stocké dans le fichier ") + NomAffiche(nomFichier));
        return false;
    }
    Lecteur l(chemin);
    TEntetePartie e;
    l.LireEntete(e);
    if (e.DernierTour < noTour) {
        ShowMessage(A("Erreur : le tour n'est pas stocké dans le fichier ") + NomAffiche(nomFichier));
        if (entete) *entete = e;
        return false;
    }
    if (blocs) {
        VerifierDernierTour(e, chemin);
        long long p = PositionTour(e, noTour, l.Taille(), chemin);
        if (tour) {
            l.Lire(p + OffTour, tour, sizeof *tour);
            NomsVersAnsi(*tour);
        }
        if (stats) l.Lire(p + OffStats, stats, sizeof *stats);
        if (tourEv) l.Lire(p + OffTourEv, tourEv, sizeof *tourEv);
    }
    if (grille) l.Lire(PosGrille, grille, sizeof *grille);
    if (entete) *entete = e;
    return true;
}

bool EcrireTour(const TTour* tour, const TStats* stats, const TTourEv* tourEv, const TGrilleUnivers* grille,
                const TEntetePartie* entete, const std::string& nomFichier, int noTour) {
    return Sauver(tour, stats, tourEv, grille, entete, nomFichier, noTour, nullptr);
}

bool EcrireTourEvaluation(const TTour& tour, const TStats& stats, const TTourEv& tourEv,
                          const std::vector<TOrdre>& ordres, const std::string& nomFichier, int noTour,
                          const TEmpreintePartie* attendue,
                          const std::function<void(const std::string&, TFichierAtomique&)>& annoncer) {
    return Sauver(&tour, &stats, &tourEv, nullptr, nullptr, nomFichier, noTour, &ordres, attendue, annoncer);
}

bool EmpreintePartie(const std::string& nomFichier, TEmpreintePartie& empreinte) {
    empreinte = TEmpreintePartie{};
    const std::string chemin = CheminPartie(nomFichier);
    if (!EstFichier(chemin)) return false;
    Lecteur l(chemin);
    if (l.Taille() < PosPremierTour) return false;
    TEntetePartie e;
    l.LireEntete(e);
    empreinte.DernierTour = e.DernierTour;
    empreinte.TourVerrouille = e.TourVerrouille;
    empreinte.Taille = l.Taille();
    return true;
}

bool OuvrirOrdresTour(const std::string& nomFichier, int noTour) {
    ecriture = EcritureOrdres{};
    if (!TourValide(noTour)) {
        ShowMessage(A("Erreur écriture des ordres\r") + TexteTourInvalide(noTour));
        return false;
    }
    const std::string chemin = CheminPartie(nomFichier);
    if (!EstFichier(chemin)) {
        ShowMessage(A("Impossible d'accéder au fichier ") + NomAffiche(nomFichier));
        return false;
    }
    Lecteur l(chemin);
    TEntetePartie e;
    l.LireEntete(e);
    int d = e.DernierTour;
    if (d < noTour) {
        ShowMessage(A("Erreur écriture des ordres, le tour ") + Dec(noTour) + A("\rdépasse le dernier tour (") + Dec(d) +
                    A("dans le fichier"));
        return false;
    }
    if (noTour < d) {
        // Writing a section below the last turn would cut the later turns off.
        ShowMessage(A("Erreur écriture des ordres, le tour ") + Dec(noTour) +
                    A("\rn'est pas le dernier tour stocké (") + Dec(d) + A(") dans le fichier"));
        return false;
    }
    if (noTour <= e.TourVerrouille) {
        ShowMessage(A("Les ordres n'ont pu être écrits car le tour est verrouillé"));
        return false;
    }
    VerifierDernierTour(e, chemin);
    ecriture.position = PositionTour(e, noTour, l.Taille(), chemin);
    VerifierPlace(e, noTour, ecriture.position, true, chemin);
    ecriture.chemin = chemin;
    ecriture.nomFichier = nomFichier;
    ecriture.tour = noTour;
    ecriture.ouverte = true;
    return true;
}

void EcrireOrdre(const TOrdre& o) {
    if (!ecriture.ouverte) throw RunTimeError(A("Écriture d'un ordre sans section d'ordres ouverte"));
    ecriture.tampon.append(reinterpret_cast<const char*>(&o), sizeof o);
}

void FermerOrdresTour() {
    if (!ecriture.ouverte) return;
    EcritureOrdres w = std::move(ecriture);
    ecriture = EcritureOrdres{};
    TVerrouPartie verrou(w.nomFichier);
    if (!verrou.Obtenu()) return;
    std::string contenu = LireFichier(w.chemin, ~0ULL, 4 + w.tampon.size());
    TEntetePartie e;
    if (contenu.size() < static_cast<size_t>(PosPremierTour)) Endommage(w.chemin, "fichier trop court");
    std::memcpy(&e, contenu.data() + PosEntete, sizeof e);
    if (e.DernierTour != w.tour || static_cast<int32_t>(e.PositionsTours[w.tour]) != w.position ||
        contenu.size() < static_cast<size_t>(w.position + OffOrdres))
        throw RunTimeError(A("Le fichier ") + CheminAffiche(w.chemin) + A(" a changé pendant l'écriture des ordres"));
    contenu.resize(static_cast<size_t>(w.position + OffOrdres));
    PoserInt32(contenu, w.position + OffOrdres, static_cast<long long>(w.tampon.size()));
    contenu += w.tampon;
    EcrireFichierAtomique(w.chemin, contenu);
}

int OuvrirLectureOrdres(const std::string& nomFichier, int noTour) {
    lecture = LectureOrdres{};
    if (!TourValide(noTour)) {
        ShowMessage(TexteTourInvalide(noTour));
        return 0;
    }
    const std::string chemin = CheminPartie(nomFichier);
    if (!EstFichier(chemin)) {
        ShowMessage(A("Impossible d'accéder au fichier ") + NomAffiche(nomFichier));
        return 0;
    }
    Lecteur l(chemin);
    TEntetePartie e;
    l.LireEntete(e);
    if (e.DernierTour < noTour) {
        ShowMessage(A("Le tour ") + Dec(noTour) + A("n'est pas stocké dans le fichier"));
        return 0;
    }
    VerifierDernierTour(e, chemin);
    Section s = SectionOrdres(l, e, noTour, chemin);
    lecture.ordres.resize(static_cast<size_t>(s.nb));
    if (s.nb > 0) l.Lire(s.debut, lecture.ordres.data(), lecture.ordres.size() * sizeof(TOrdre));
    lecture.ouverte = true;
    return s.nb;
}

void LireOrdre(TOrdre& o) {
    if (!lecture.ouverte || lecture.suivant >= lecture.ordres.size())
        throw RunTimeError(A("Lecture au-delà de la section des ordres"));
    o = lecture.ordres[lecture.suivant++];
}

void FermerLectureOrdres() { lecture = LectureOrdres{}; }

std::vector<TOrdre> LireOrdresTour(const std::string& nomFichier, int noTour) {
    int n = OuvrirLectureOrdres(nomFichier, noTour);
    std::vector<TOrdre> r = std::move(lecture.ordres);
    (void)n;
    FermerLectureOrdres();
    return r;
}

} // namespace qorvel
