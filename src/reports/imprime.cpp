// The report writer's state, its line layer and the report run.
#include "imprime.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "../data/acces.h"
#include "../data/atomique.h"
#include "../data/codepage.h"
#include "../data/etat.h"
#include "../data/noms.h"
#include "../data/platform.h"
#include "../data/store.h"

namespace qorvel {

namespace {
const char* const FinDeLigne = "\r\n";
constexpr int LargeurLigne = 80;
constexpr size_t LongueurBrute = 85;

std::string Couper(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }
std::string DeuxChiffres(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%.2d", n);
    return b;
}
} // namespace

TFichierRapport FichierRapport;
std::string PartieImpr;
std::string RepertoireImpr;
TTour* TourImpr = nullptr;
TStats* StatsImpr = nullptr;
TTourEv* TourEvImpr = nullptr;
int JoueurDemande = 0;
int JoueurImpr = 0;
int TourNumImpr = 0;
std::string TourTexteImpr;
bool AjoutImpr = false;
bool FinalImpr = false;
std::string LigneCourante;
int Colonne = 1;

// ---- The output file.

void TFichierRapport::Ouvrir(const std::string& chemin, bool ajout) {
    Abandonner();
    // Appending starts from what the file holds (only a regular file is read).
    std::string avant;
    if (ajout && NomExiste(chemin)) avant = LireFichier(chemin);
    f_.Ouvrir(chemin);
    f_.Ecrire(avant);
}

// A report is made again from the game file at will: no flush to the disk.
void TFichierRapport::Fermer() { f_.Valider(Durabilite::Cache); }

void TFichierRapport::Abandonner() { f_.Abandonner(); }

void TFichierRapport::Ecrire(const std::string& octets) {
    if (!f_.Ouvert()) throw RunTimeError(A("Fichier de rapport non ouvert"));
    f_.Ecrire(octets);
}

// ---- Line layer.

void EcrireBrut(const std::string& texte) {
    if (texte.size() <= LongueurBrute) FichierRapport.Ecrire(texte);
    else FichierRapport.Ecrire(texte.substr(0, LongueurBrute));
}

void EcrireLigne(const std::string& texte) {
    std::string ligne(texte, 0, LongueurBrute);
    ligne += FinDeLigne;
    FichierRapport.Ecrire(ligne);
}

// The pending line keeps its room from one line to the next.
void FinLigne() {
    LigneCourante += FinDeLigne;
    FichierRapport.Ecrire(LigneCourante);
    LigneCourante.clear();
    Colonne = 1;
}

// Appends a text at a column. A text that would reach column 80 cuts the line at
// its last blank within reach; the rest goes on at the same column of the next
// line (hanging indent). The blanks that only indent the line are no cut place:
// when no other blank is within reach, the line is cut hard at column 80.
void Placer(std::string_view texte, int col) {
    std::string_view t = texte.substr(0, 255);
    std::string reste; // what a cut leaves to place (t then shows it)
    if (col > LargeurLigne) col = LargeurLigne; // every cut must leave less to place
    for (;;) {
        if (Colonne < col) {
            LigneCourante.append(static_cast<size_t>(col - Colonne), ' ');
            Colonne = col;
        }
        if (Colonne + static_cast<long long>(t.size()) <= LargeurLigne) {
            LigneCourante += t;
            Colonne += static_cast<int>(t.size());
            return;
        }
        // CouperLigne
        std::string s = LigneCourante;
        s += t;
        if (s.size() > 254) s.resize(254);
        size_t debut = s.find_first_not_of(' ');
        if (debut == std::string::npos) debut = s.size();
        size_t haut = s.size() < 81 ? s.size() : 81;
        size_t coupe = std::string::npos;
        for (size_t i = haut; i > debut; --i)
            if (s[i - 1] == ' ') {
                coupe = i - 1;
                break;
            }
        if (coupe != std::string::npos) {
            reste.assign(s, coupe + 1);
            s.resize(coupe);
        } else {
            reste.assign(s, std::min(s.size(), static_cast<size_t>(LargeurLigne)));
            s.resize(std::min(s.size(), static_cast<size_t>(LargeurLigne)));
        }
        s += FinDeLigne;
        FichierRapport.Ecrire(s);
        t = reste;
        LigneCourante.clear();
        Colonne = 1;
    }
}

void PlacerTexte(std::string_view texte, int col) { Placer(texte.substr(0, LongueurBrute), col); }

void PlacerNombre(long long n, int col) { Placer(std::to_string(n), col); }

std::string NomJoueurCite(int p) {
    if (!TourImpr || p < 1 || p > MaxJoueurs) return "\"\"";
    return "\"" + TourImpr->Joueurs[p].Pseudo.str() + "\"";
}

std::string NomFichierRapport(const std::string& repertoire, const std::string& partie, int joueur, int tour) {
    return Joindre(repertoire, DebutNom(partie, 3) + "R" + DeuxChiffres(joueur) + DeuxChiffres(tour) + ".TXT");
}

// ---- The report run.

namespace {

int NbJoueursImpr() { return static_cast<int>(Borner(TourImpr->NbJoueurs, 0, MaxJoueurs)); }

void ImprimerJoueur() {
    ImprimerSituation();
    ImprimerMessages();
    int nbMondes = static_cast<int>(Borner(TourImpr->NbMondes, 0, MaxMondes));
    const uint32_t joueur = JoueurImpr >= 1 ? Bit(JoueurImpr - 1) : 0; // his bit in the sets of players
    for (int w = 1; w <= nbMondes; ++w)
        if ((TourEvImpr->PresenceMondes[w] & joueur) != 0) {
            DecrireMonde(TourImpr->Mondes, *TourEvImpr, JoueurImpr, w);
            FinLigne();
        }
    if (std::stoi(TourTexteImpr) > 0 && !(PartieImpr == "VADUR" && TourNumImpr == 3))
        ImprimerOrdres(RepertoireImpr, PartieImpr, TourNumImpr);
    if (JoueurDemande == 0 || AjoutImpr) FichierRapport.Ecrire("\r\n\r\n" + std::string(62, '-') + "\r\n");
}

// Ends a run whichever way it goes: the file is closed, the blocks released and
// nothing keeps pointing at them.
struct FinImpression {
    ~FinImpression() {
        OublierIndexMondes();
        StatsImpr = nullptr;
        TourImpr = nullptr;
        TourEvImpr = nullptr;
        if (etatDefini) OublierEtatPartage();
        LigneCourante.clear();
        Colonne = 1;
        // On the normal path the file is already in place (and a failure to put it
        // there was reported); after another error it stays as it was.
        FichierRapport.Abandonner();
        LecturesRun = TLecturesRun{};
    }
    bool etatDefini = false;
};

// The players whose reports the run writes, once each (0 stands for every one).
std::vector<int> JoueursDesRapports(const TRapportsJoueurs& rapports) {
    std::vector<int> joueurs;
    bool vu[MaxJoueurs + 1] = {};
    auto ajouter = [&](int p) {
        if (p < 1 || p > MaxJoueurs || vu[p]) return;
        vu[p] = true;
        joueurs.push_back(p);
    };
    for (const auto& r : rapports) {
        if (r.first != 0) ajouter(r.first);
        else
            for (int p = 1; p <= NbJoueursImpr(); ++p) ajouter(p);
    }
    return joueurs;
}

} // namespace

TLecturesRun LecturesRun;

void ImprimerTourJoueurs(const std::string& partie, int tour, const std::string& repertoire,
                         const TRapportsJoueurs& rapports, int options) {
    if (rapports.empty()) return;
    // What a stopped evaluation left (the names, the messages) is finished or
    // undone before the game is read.
    RemettreEnOrdre(Joindre(repertoire, partie));
    auto blocTour = std::make_unique<TTour>();
    auto blocStats = std::make_unique<TStats>();
    auto blocTourEv = std::make_unique<TTourEv>();
    FinImpression fin;
    // Nothing writes the names file during the run: it is read once.
    NomsFiges noms;
    bool charge = false;
    // What every report of the run shares.
    AjoutImpr = (options & 1) != 0;
    RepertoireImpr = repertoire; // a directory is never cut
    PartieImpr = DebutNom(partie, 6);
    for (char& c : PartieImpr)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    TourNumImpr = tour;
    TourTexteImpr = Couper(std::to_string(tour), 2);
    if (TourTexteImpr.size() == 1) TourTexteImpr = "0" + TourTexteImpr;
    for (const auto& [joueur, fichier] : rapports) {
        if (joueur < 0 || joueur > MaxJoueurs) ErreurIntervalle(joueur, 0, MaxJoueurs);
        Randomize();
        JoueurDemande = joueur;
        Colonne = 1;
        LigneCourante.clear();

        FichierRapport.Ouvrir(fichier, AjoutImpr);
        // Until a report has read the turn, each one tries (and a turn that cannot
        // be read leaves its file empty, the store saying why).
        if (!charge) {
            if (!LireTour(blocTour.get(), blocStats.get(), blocTourEv.get(), nullptr, nullptr,
                          Joindre(RepertoireImpr, PartieImpr), tour)) {
                FichierRapport.Fermer();
                continue;
            }
            charge = true;
            TourImpr = blocTour.get();
            StatsImpr = blocStats.get();
            TourEvImpr = blocTourEv.get();
            fin.etatDefini = true;
            DefinirEtatPartage(*blocTour, blocTourEv.get());
            IndexerMondesImpr();
            FinalImpr = tour == TourImpr->TourFinal;
            ClasserJoueurs();
            LecturesRun.EnCours = true;
            LecturesRun.Joueurs = JoueursDesRapports(rapports);
        }
        JoueurImpr = joueur;
        if (joueur == 0) {
            int n = NbJoueursImpr();
            for (int p = 1; p <= n; ++p) {
                JoueurImpr = p;
                ImprimerJoueur();
            }
        } else {
            ImprimerJoueur();
        }
        FichierRapport.Fermer();
    }
}

void ImprimerTour(const std::string& partie, int tour, int joueur, const std::string& repertoire,
                  const std::string& fichier, int options) {
    ImprimerTourJoueurs(partie, tour, repertoire, {{joueur, fichier}}, options);
}

} // namespace qorvel
