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
// ...the turn is locked, the game file was damaged or could not be written: OK
// saves the edits once the cause is gone...
inline const std::string ConseilTourVerrouille = "\r\rLes modifications restent dans l'éditeur :\r"
                                                 "OK les sauvera toutes dès que\r"
                                                 "le tour sera déverrouillé.";
inline const std::string ConseilIllisible = "\r\rLes modifications restent dans l'éditeur :\r"
                                            "OK les sauvera toutes dès que\r"
                                            "le fichier de la partie\r"
                                            "sera remis comme il était.";
inline const std::string ConseilEcriture = "\r\rLes modifications restent dans l'éditeur :\r"
                                           "OK les sauvera toutes dès que\r"
                                           "la partie pourra être écrite.";

// The whole boxes whose text does not depend on the game's path.
inline const std::string RefusPartieOccupee = "La partie est utilisée par un autre programme" + ConseilPartieOccupee;
inline const std::string RefusTourVerrouille = "Le tour n'a pu être sauvé car il est verrouillé" + ConseilTourVerrouille;
inline const std::string RefusTourChange = "Le tour 0 a été changé par un autre programme\r"
                                           "depuis l'ouverture de l'éditeur :\r"
                                           "il n'a pas été sauvé." +
                                           ConseilTourChange;

// The boxes, and the advice alone of those whose first lines name the game's path.
inline std::vector<std::string> RefusEnregistrement() {
    return {RefusPartieOccupee, RefusTourVerrouille, RefusTourChange, ConseilIllisible.substr(2),
            ConseilEcriture.substr(2)};
}

} // namespace qorvel::test
