// What the turn editor says when its save is refused, by the cause, in UTF-8: the
// model's tests check that each refusal says it, the dialog's that its box shows
// every line with more than one word.
#pragma once

#include <string>
#include <vector>

namespace qorvel::test {

// What follows the refusal's own message: the edits are good and OK saves them
// once the other program has let the game go...
inline const std::string ConseilPartieOccupee = "\r\rLes modifications restent dans l'éditeur :\r"
                                                "OK les sauvera dès que l'autre programme\r"
                                                "aura libéré la partie.";
// ...the turn changed elsewhere must be read anew...
inline const std::string ConseilTourChange = "\r\rLes modifications restent dans l'éditeur,\r"
                                             "mais elles ne sont pas sauvées : notez-les,\r"
                                             "fermez l'éditeur par Annuler, puis\r"
                                             "rouvrez le tour pour les saisir à nouveau.";
// ...and any other refusal (a locked turn, a file the store cannot read or write).
inline const std::string ConseilNonSauve = "\r\rLes modifications restent dans l'éditeur,\r"
                                           "mais elles ne sont pas sauvées.";

// The whole boxes whose text does not depend on the game's path.
inline const std::string RefusPartieOccupee = "La partie est utilisée par un autre programme" + ConseilPartieOccupee;
inline const std::string RefusTourVerrouille = "Le tour n'a pu être sauvé car il est verrouillé" + ConseilNonSauve;
inline const std::string RefusTourChange = "Le tour 0 a été changé par un autre programme\r"
                                           "depuis l'ouverture de l'éditeur :\r"
                                           "il n'a pas été sauvé." +
                                           ConseilTourChange;

inline std::vector<std::string> RefusEnregistrement() {
    return {RefusPartieOccupee, RefusTourVerrouille, RefusTourChange};
}

} // namespace qorvel::test
