// The evaluation run: engine state, logs, the order of the steps and the phases.
#include "evaluation.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <new>

#include "../data/acces.h"
#include "../data/atomique.h"
#include "../data/codepage.h"
#include "../data/noms.h"
#include "../data/ordres.h"
#include "../data/platform.h"
#include "../data/progress.h"
#include "../data/store.h"
#include "chargement.h"
#include "differees.h"
#include "moteur.h"
#include "ordrefile.h"
#include "sauvegarde.h"

namespace qorvel {

// ---- Engine state.
int NbJoueurs = 0, NbMondes = 0, NbFlottes = 0;
int Tour = 0;
std::string Tour2;
std::string NomPartie;
std::string RepertoirePartie;
int TourFinal = 0;
TStats Stats{};
TEnsembles Rencontres{};
Arr<Arr<int, 1, NbCategoriesStat>, 1, MaxJoueurs> InvestissementsStat{};
TNiveauxStat NiveauxStat{};

const std::array<TPhase, NbPhases> PhasesEvaluation = {{
    {Declarations, "Déclarations"},
    {Sondages, "Sondages"},
    {Constructions, "Constructions"},
    {AugmentationLimitePopulation, "Augmentation de la limite de population"},
    {EmigrationEtDechargement, "Emigration et déchargement de pop"},
    {ConstructionsIndustries, "Constructions d'industries"},
    {TransformationVIEnIndustries, "Transformation de VI en industries"},
    {DechargementMp, "Déchargement des Mp"},
    {DechargementPC, "Déchargement des PC"},
    {DechargementTresors, "Déchargement des trésors"},
    {TransfertsVaisseaux, "Transferts de vaisseaux"},
    {ChargementTresorsExploration, "Chargement des trésors et exploration"},
    {ChargementMPPopulations, "Chargement des MP et populations"},
    {NoterCadeaux, "On note les Cadeaux"},
    {PhaseCombats, "Combats"},
    {ConstructionBombe, "Construction de BOMBE"},
    {ActionChose, "Action de la Chose "},
    {Conversion, "Conversion"},
    {Capture, "Capture"},
    {Pillages, "Pillages"},
    {Piratages, "Piratages"},
    {Cadeaux, "Cadeaux"},
    {MiseAuPoint, "Mise au point"},
    {DecompteDesPoints, "Décompte des points"},
}};

namespace {

std::string Dec(long long n) { return std::to_string(n); }

// ---- The two logs: HELDOR.LOG in ANSI, HELDOR2.LOG the same text in OEM. Each
// is written line by line to a temporary file of the game folder and put in place
// (never through a link) when the run ends, also a run that failed.
struct Journaux {
    TFichierAtomique ansi, oem;
    bool ouverts = false;
} journaux;

// Puts both logs in place; the first failure is thrown after both were tried.
void FermerJournaux() {
    if (!journaux.ouverts) return;
    journaux.ouverts = false;
    std::string erreur;
    for (TFichierAtomique* f : {&journaux.ansi, &journaux.oem}) {
        try {
            f->Valider();
        } catch (const std::exception& e) {
            if (erreur.empty()) erreur = e.what();
        }
    }
    if (!erreur.empty()) throw RunTimeError(erreur);
}

void OuvrirJournaux(const std::string& repertoire) {
    try {
        FermerJournaux();
    } catch (const std::exception&) {
    }
    journaux.ansi.Ouvrir(TrouverFichier(Joindre(repertoire, "HELDOR.LOG")));
    try {
        journaux.oem.Ouvrir(TrouverFichier(Joindre(repertoire, "HELDOR2.LOG")));
    } catch (...) {
        journaux.ansi.Abandonner();
        throw;
    }
    journaux.ouverts = true;
}

} // namespace

void ConfierJournaux(TValidationPartie& validation) {
    if (!journaux.ouverts) return;
    validation.Confier(journaux.ansi);
    validation.Confier(journaux.oem);
}

JournauxEvaluation::JournauxEvaluation(const std::string& repertoire) { OuvrirJournaux(repertoire); }
JournauxEvaluation::~JournauxEvaluation() {
    // The log of a failed run stays for the master to read; a failure to put it in
    // place then goes unreported, the run's own error is the one shown.
    try {
        FermerJournaux();
    } catch (const std::exception&) {
    }
}
void JournauxEvaluation::Fermer() { FermerJournaux(); }

namespace {

// ---- What a run holds from its first step to its last, released on every way out.
class Execution {
public:
    explicit Execution(const std::string& repertoire) {
        try {
            Allouer(repertoire);
        } catch (...) {
            Liberer();
            throw;
        }
    }
    Execution(const Execution&) = delete;
    Execution& operator=(const Execution&) = delete;
    ~Execution() { Liberer(); }

    // Closes the logs at the end of a run that went well, so that a failed close
    // is reported.
    void Terminer() { journaux_->Fermer(); }

private:
    void Allouer(const std::string& repertoire) {
        // 1. Statistics of the turn, presence and Z marks.
        for (auto& p : InvestissementsStat)
            for (int& v : p) v = 0;
        presence_ = std::make_unique<TEnsemblesMondes>();
        marques_ = std::make_unique<TEnsemblesMondes>();
        PresenceMondes = presence_.get();
        MarquesZ = marques_.get();
        // 2. The logs.
        RepertoirePartie = repertoire;
        journaux_ = std::make_unique<JournauxEvaluation>(repertoire);
        // 3. The arrays of the turn, zero-filled.
        mondesTour_ = std::make_unique<TMondesTour>();
        flottesTour_ = std::make_unique<TFlottesTour>();
        mondes_ = std::make_unique<TMondes>();
        flottes_ = std::make_unique<TFlottes>();
        tresors_ = std::make_unique<TTresors>();
        MondesTour = mondesTour_.get();
        FlottesTour = flottesTour_.get();
        Mondes = mondes_.get();
        Flottes = flottes_.get();
        Tresors = tresors_.get();
    }

    // 11. The order lists, the arrays, the logs, presence and Z marks; the shared
    // pointers aim at nothing afterwards.
    void Liberer() {
        ViderListes();
        OublierEtatPartage();
        journaux_.reset();
        PresenceMondes = nullptr;
        MarquesZ = nullptr;
        mondesTour_.reset();
        flottesTour_.reset();
        mondes_.reset();
        flottes_.reset();
        tresors_.reset();
        presence_.reset();
        marques_.reset();
    }

    std::unique_ptr<TEnsemblesMondes> presence_, marques_;
    std::unique_ptr<JournauxEvaluation> journaux_;
    std::unique_ptr<TMondesTour> mondesTour_;
    std::unique_ptr<TFlottesTour> flottesTour_;
    std::unique_ptr<TMondes> mondes_;
    std::unique_ptr<TFlottes> flottes_;
    std::unique_ptr<TTresors> tresors_;
};

// The checks that come before anything is touched: turn T-1 is stored, T is a
// turn of the game file and is not locked. The refusals are the store's own.
bool TourEvaluable(const std::string& fichier, int tour) {
    TEntetePartie entete{};
    auto stats = std::make_unique<TStats>();
    if (!LireTour(nullptr, stats.get(), nullptr, nullptr, &entete, fichier, tour - 1)) return false;
    if (tour > MaxTours) {
        ShowMessage(A("Impossible de sauver la partie\rLe tour ") + Dec(tour) +
                    A(" n'existe pas : les tours d'une partie vont de 0 à ") + Dec(MaxTours));
        return false;
    }
    if (tour <= entete.TourVerrouille) {
        ShowMessage(A("Le tour n'a pu être sauvé car il est verrouillé"));
        return false;
    }
    return true;
}

std::string DeuxChiffres(int n) {
    char t[16];
    std::snprintf(t, sizeof t, "%.2d", n);
    return t;
}

TResultatEvaluation Resultat(IssueEvaluation issue, const std::string& message) {
    TResultatEvaluation r;
    r.Issue = issue;
    r.Message = message;
    return r;
}

} // namespace

void EcrireLog(const std::string& texte) {
    if (!journaux.ouverts) return;
    journaux.ansi.Ecrire(texte);
    journaux.oem.Ecrire(AnsiVersOem(texte));
    // A text without line end goes to the files at once; lines wait for the next.
    journaux.ansi.Vider();
    journaux.oem.Vider();
}

void EcrireLogLn(const std::string& texte) {
    if (!journaux.ouverts) return;
    journaux.ansi.Ecrire(texte + "\r\n");
    journaux.oem.Ecrire(AnsiVersOem(texte) + "\r\n");
}

TResultatEvaluation EvaluerTour(const std::string& nomPartie, int tour, const std::string& repertoire) {
    const std::string refusTour = A("Le tour ") + Dec(tour) + A(" n'a pas été stocké");
    const std::string raisonNom = ValiderNomPartie(nomPartie);
    if (!raisonNom.empty()) {
        ShowMessage(raisonNom);
        return Resultat(IssueEvaluation::Refuse, raisonNom);
    }
    const std::string fichier = Joindre(repertoire, nomPartie);

    // The run's names file and message files wait in memory for the commit of the
    // turn: a run refused or stopped anywhere leaves them as they were.
    TEcrituresDifferees ecritures;
    struct Differees {
        ~Differees() {
            EcrituresTour = nullptr;
            NomsTour = nullptr;
        }
    } differees;
    TResultatEvaluation resultat;
    try {
        // From before the game file is read until the logs are in place.
        TVerrouPartie verrou(fichier);
        if (!verrou.Obtenu()) return Resultat(IssueEvaluation::Refuse, MessagePartieOccupee());
        // What runs stopped earlier left in the folder went with the lock's taking.
        if (!TourEvaluable(fichier, tour)) return Resultat(IssueEvaluation::Refuse, refusTour);
        // The game file as the run found it: the save refuses to end its history
        // if another copy or another program has changed it meanwhile.
        TEmpreintePartie empreinte;
        EmpreintePartie(fichier, empreinte);

        Execution execution(repertoire);
        EcrireLogLn(A("HELDOR, partie ") + CheminAffiche(nomPartie) + A(", tour ") + Dec(tour));
        EcrireLogLn("");
        // 4. Runs are not reproducible (a pinned generator ignores this).
        Randomize();
        // 5, 6.
        TitreEval(A("Evaluation de la partie ") + CheminAffiche(nomPartie) + A(", Tour ") + Dec(tour));
        NomPartie = nomPartie;
        Tour = tour;
        Tour2 = DeuxChiffres(tour);
        // 7. The names chosen in this turn come after its marker.
        TNomsEvaluation noms(fichier, tour);
        NomsTour = &noms;
        EcrituresTour = &ecritures;
        // 8.
        LireFichiers();
        TranscrireOrdres();
        InitialiserTour();
        // 9. The phases: each advances the bar once and shows its step text.
        for (const TPhase& phase : PhasesEvaluation) {
            Progression().Avancer();
            EtapeEval(A(phase.Etape));
            phase.Executer();
        }
        // 10. The names file is written once, with the turn.
        ecritures.Ecrire(noms.Chemin(), noms.Contenu());
        std::string avertissement;
        if (SauverNouveauTour(&empreinte, &avertissement)) {
            resultat = Resultat(IssueEvaluation::TourStocke, avertissement);
            // The turn is stored: a file or a log that cannot be put in place is
            // only reported.
            try {
                execution.Terminer();
            } catch (const std::exception& e) {
                resultat.Message += (resultat.Message.empty() ? "" : "\r") + std::string(e.what());
            }
        } else {
            resultat = Resultat(IssueEvaluation::Refuse, refusTour);
        }
        // 11. The execution releases the lists, the arrays and the logs.
    } catch (const RunTimeError& e) {
        resultat = Resultat(IssueEvaluation::Echec, e.what());
    } catch (const std::bad_alloc&) {
        resultat = Resultat(IssueEvaluation::Echec, A("Mémoire insuffisante"));
    } catch (const std::exception& e) {
        resultat = Resultat(IssueEvaluation::Echec, e.what());
    }
    return resultat;
}

} // namespace qorvel
