// The evaluation of a turn: from the stored turn T-1 and the turn's order file,
// the 24 phases in their fixed order, both logs, and turn T stored with its orders.
#pragma once

#include <array>
#include <string>

namespace qorvel {

enum class IssueEvaluation {
    TourStocke, // turn T and its orders are in the game file
    Refuse,     // nothing stored; the reason has already been shown in a message box
    Echec,      // a run-time error stopped the run; Message is its text, not yet shown
};

struct TResultatEvaluation {
    IssueEvaluation Issue = IssueEvaluation::Echec;
    // ANSI. Refuse: a summary of what was shown; Echec: the error's text; TourStocke:
    // empty, or the text of a log that could not be closed.
    std::string Message;
    bool Stocke() const { return Issue == IssueEvaluation::TourStocke; }
};

// Evaluates turn `tour` of game nomPartie in the folder repertoire. The caller has
// started the progress dialog with the range 0..24; the run sets its caption,
// shows its step texts and advances the bar once per phase. A run refused or
// stopped before its turn is stored leaves the game file and the names file as
// they were. The run holds the game's lock (refused when another program holds
// it) and first removes the temporary files that earlier runs left.
TResultatEvaluation EvaluerTour(const std::string& nomPartie, int tour, const std::string& repertoire);

// The two logs of a run, rewritten in `repertoire` while the object lives:
// HELDOR.LOG in ANSI and HELDOR2.LOG the same text in OEM. EcrireLog and
// EcrireLogLn (moteur.h) write to the open logs and do nothing when none are open.
class JournauxEvaluation {
public:
    explicit JournauxEvaluation(const std::string& repertoire);
    ~JournauxEvaluation();
    JournauxEvaluation(const JournauxEvaluation&) = delete;
    JournauxEvaluation& operator=(const JournauxEvaluation&) = delete;
    // Closes both logs; a run-time error when what was written did not reach them.
    void Fermer();
};

// The phases of a run in their order, each with the step text shown when it
// starts (UTF-8). The run advances the bar and shows the text; a phase shows only
// its own sub-steps.
struct TPhase {
    void (*Executer)();
    const char* Etape;
};
constexpr int NbPhases = 24;
extern const std::array<TPhase, NbPhases> PhasesEvaluation;

} // namespace qorvel
