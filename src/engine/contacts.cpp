// Contacts, new encounters and the message files of the encounters.
#include "contacts.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "../data/codepage.h"
#include "../data/dossiers.h"
#include "../data/etat.h"
#include "../data/noms.h"
#include "../data/platform.h"
#include "apipoints.h"
#include "differees.h"
#include "moteur.h"

namespace qorvel {

namespace {

constexpr size_t LongueurLigneMessage = 80;
const char* const FinLigne = "\r\n";

std::string DeuxChiffres(int n, int lo, int hi) {
    if (n < lo || n > hi) ErreurIntervalle(n, lo, hi);
    return Cadrer(std::to_string(n), 2, '0');
}

std::string NomPartieValide() {
    std::string raison = ValiderNomPartie(NomPartie);
    if (!raison.empty()) throw RunTimeError(raison);
    return NomPartie;
}

// The lines of a standing message, each kept to its first 80 characters.
std::vector<std::string> LignesMessage(const std::string& contenu) {
    std::vector<std::string> lignes = LignesTexte(contenu);
    for (std::string& ligne : lignes)
        if (ligne.size() > LongueurLigneMessage) ligne.resize(LongueurLigneMessage);
    return lignes;
}

} // namespace

std::string FichierMessageRencontre(int joueur) {
    return Joindre(RepertoirePartie, NomPartieValide() + ".D" + DeuxChiffres(joueur, 1, MaxJoueurs));
}

std::string FichierMessagesRecus(int tour, int joueur) {
    return Joindre(RepertoirePartie,
                   NomPartieValide() + DeuxChiffres(tour, 0, 99) + ".A" + DeuxChiffres(joueur, 1, MaxJoueurs));
}

void NoterContact(int a, int b) {
    if (a == 0 || b == 0 || a == b) return;
    Contacts[a] |= Bit(b - 1);
}

void PropagerContacts() {
    // Per world, the players whose names its visitors learn.
    std::vector<uint32_t> connus(static_cast<size_t>(NbMondes) + 1, 0);
    auto ajouter = [](uint32_t& e, int j) {
        if (j != 0) e |= Bit(j - 1);
    };
    for (int w = 1; w <= NbMondes; ++w) {
        const TMonde& m = Mondes[w];
        ajouter(connus[w], m.Proprio);
        ajouter(connus[w], ProprioConvertis(w));
        if (m.Proprio != 0) ajouter(connus[w], MondesTour[w].AncienProprio);
    }
    for (int f = 1; f <= NbFlottes; ++f) {
        const TFlotte& fl = Flottes[f];
        const TFlotteTour& ft = FlottesTour[f];
        int w = fl.Localisation;
        if (w >= 1 && w <= NbMondes) {
            ajouter(connus[w], fl.Proprio);
            ajouter(connus[w], ft.AncienProprio);
        }
        for (int s = 1; s <= 6; ++s) {
            int c = ft.Chemin[s];
            if (c >= 1 && c <= NbMondes) ajouter(connus[c], ft.AncienProprio);
        }
    }
    // The sets are or-ed together, so only the players present matter, in any order.
    const uint32_t joueurs = JoueursDeLaPartie();
    for (int w = 1; w <= NbMondes; ++w) {
        const uint32_t c = connus[static_cast<size_t>(w)];
        if (c == 0) continue;
        for (uint32_t presents = PresenceMondes[w] & joueurs; presents != 0; presents &= presents - 1) {
            const int p = std::countr_zero(presents) + 1;
            Contacts[p] |= c & ~Bit(p - 1);
        }
    }
}

void EffacerMessages() {
    // Several names may differ only by case: none may stay, or old messages would
    // be appended to again. One scan of the folder finds them for every player.
    // During a run the deletions wait for the turn to be committed.
    std::vector<std::string> chemins;
    for (int n = 1; n <= MaxJoueurs; ++n) chemins.push_back(FichierMessagesRecus(Tour, n));
    for (const std::vector<std::string>& trouves : TrouverFichiersDUnDossier(chemins))
        for (const std::string& trouve : trouves) EffacerFichierTour(trouve);
}

void TransmettreMessage(int a, int b) {
    const std::string source = TrouverFichier(FichierMessageRencontre(a));
    // A standing message that does not exist delivers nothing; anything but a
    // regular file of that name is refused with its reason.
    if (!NomExiste(source)) return;
    const std::string lu = LireFichier(source);

    const std::string cible = FichierMessagesRecus(Tour, b);
    std::string texte;
    if (LireFichierTour(cible, texte)) texte += FinLigne;
    texte += "Message de " + Joueurs[a].Pseudo.str() + FinLigne;
    for (const std::string& ligne : LignesMessage(lu)) texte += "     " + ligne + FinLigne;
    EcrireFichierTour(cible, texte);
}

void NouvellesRencontres() {
    EcrireLogLn("");
    EcrireLogLn("Nouvelles rencontres : ");
    for (int a = 1; a <= NbJoueurs; ++a)
        for (int b = a + 1; b <= NbJoueurs; ++b) {
            bool aConnait = DansEnsemble(Contacts[a], b), bConnait = DansEnsemble(Contacts[b], a);
            if (aConnait == DansEnsemble(ContactsAvant[a], b) && bConnait == DansEnsemble(ContactsAvant[b], a))
                continue;
            const std::string pa = Joueurs[a].Pseudo.str(), pb = Joueurs[b].Pseudo.str();
            if (aConnait && bConnait) {
                PointsNouvelleRencontre(a, b);
                PointsNouvelleRencontre(b, a);
                EcrireLogLn(pa + " <=> " + pb);
                TransmettreMessage(a, b);
                TransmettreMessage(b, a);
            } else if (aConnait) {
                PointsNouvelleRencontre(a, b);
                EcrireLogLn(pa + " a vu " + pb);
            } else {
                PointsNouvelleRencontre(b, a);
                EcrireLogLn(pb + " a vu " + pa);
            }
        }
}

} // namespace qorvel
