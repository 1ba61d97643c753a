// What both roads of the mail share: the texts, the players chosen, their files,
// the summary and the one run over the players.
#include "courrier.h"

#include <unistd.h>

#include <cerrno>
#include <exception>

#include "../data/acces.h"
#include "../data/codepage.h"
#include "../data/platform.h"
#include "../data/progress.h"
#include "../data/store.h"
#include "courrier_commun.h"
#include "donnees.h"
#include "imprime.h"

namespace qorvel {

namespace courrier {

std::string Dec(long long n) { return std::to_string(n); }

// Printable ASCII only, space included; every byte from 0x80 up is refused.
bool Imprimable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

bool SansControle(const std::string& s) {
    // Bytes from 0x80 up pass, so accented ANSI text is kept; only bytes below 0x20 and DEL are
    // refused.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

// Drops the bytes SansControle refuses, so the result always passes it; a name made only of
// controls becomes empty.
std::string OterControles(const std::string& s) {
    std::string r;
    for (unsigned char c : s)
        if (c >= 0x20 && c != 0x7F) r += static_cast<char>(c);
    return r;
}

std::string Cite(const std::string& s) { return A("« ") + OterControles(s) + A(" »"); }

bool SansTexte(const std::string& s) {
    // True for the empty string and for one made only of spaces, controls, DEL or byte 0xA0.
    for (unsigned char c : s)
        if (c > 0x20 && c != 0x7F && c != 0xA0) return false;
    return true;
}

std::string NomPartieAnsi(const std::string& partie) { return CheminAffiche(partie); }

std::string NomRapport(const ContexteEnvoi& c, int p) { return NomFichierRapport(c.RepFic, c.Partie, p, c.Tour); }
std::string NomDonnees(const ContexteEnvoi& c, int p) { return NomFichierDonnees(c.RepFic, c.Partie, p, c.Tour); }

// Ends the progress display when the guard leaves scope, also when an exception passes through.
ProgressionOuverte::~ProgressionOuverte() { Progression().Terminer(); }

// Lines are split with CR. The sent players form one comma-separated line, and each failure gets
// its own indented line after the fixed first line.
std::string Bilan::Texte() const {
    std::string t = A("Envoi incomplet.");
    if (!envoyes.empty()) {
        t += A("\rEnvoyé à : ");
        for (size_t i = 0; i < envoyes.size(); ++i) t += (i ? ", " : "") + envoyes[i];
    }
    t += A("\rNon envoyé :");
    for (const auto& e : echecs) t += "\r  " + e;
    return t;
}

// Example: three failures, the last for player 7, give the step text, a new line and "3 échecs, le
// dernier pour le joueur 7"; with none the text is unchanged.
std::string Bilan::TexteEtape(const std::string& texte) const {
    if (echecs.empty()) return texte;
    if (echecs.size() == 1) return texte + A("\nÉchec pour le joueur ") + Dec(dernierEnEchec);
    return texte + "\n" + Dec(static_cast<long long>(echecs.size())) + A(" échecs, le dernier pour le joueur ") +
           Dec(dernierEnEchec);
}

std::string EnvoiAnnule() { return A("envoi annulé"); }

std::string Joueur(const TTour& t, int p) {
    std::string s = A("joueur ") + Dec(p);
    const std::string pseudo = OterControles(t.Joueurs[p].Pseudo.str());
    // "joueur 4 (pseudo)", or "joueur 4" when the pseudonym is empty once controls are removed.
    return pseudo.empty() ? s : s + " (" + pseudo + ")";
}

// Fills choix, indexed 0..MaxJoueurs, with the players to act on. False only for a joueur that is
// neither 0, 33 nor a player of the turn, e.g. 5 in a three-player game. True can still come with
// nothing ticked.
bool ChoisirJoueurs(const ContexteEnvoi& c, int joueur, int nbJoueurs, TChoixJoueurs& choix) {
    choix.fill(false);
    if (joueur == 0) {
        for (int p = 1; p <= nbJoueurs && p <= MaxJoueurs; ++p) choix[p] = true;
    } else if (joueur >= 1 && joueur <= nbJoueurs && joueur <= MaxJoueurs) {
        choix[joueur] = true;
    } else if (joueur == 33) {
        // Without a Selection callback, or when it returns false, no player is chosen. Ticks
        // beyond the turn's players and at index 0 are cleared whatever it returned.
        if (c.Selection && !c.Selection(choix)) choix.fill(false);
        for (int p = nbJoueurs + 1; p <= MaxJoueurs; ++p) choix[p] = false;
        choix[0] = false;
    } else {
        return false;
    }
    return true;
}

std::vector<int> Choisis(const TChoixJoueurs& choix) {
    std::vector<int> r;
    for (int p = 1; p <= MaxJoueurs; ++p)
        if (choix[p]) r.push_back(p);
    return r;
}

std::unique_ptr<TTour> LireTourCourant(const ContexteEnvoi& c) {
    // What a stopped evaluation left is finished or undone before the game is read.
    RemettreEnOrdre(Joindre(c.RepFic, c.Partie));
    auto t = std::make_unique<TTour>();
    if (!LireTour(t.get(), nullptr, nullptr, nullptr, nullptr, Joindre(c.RepFic, c.Partie), c.Tour)) return nullptr;
    return t;
}

namespace {

// Returns the new report's text. The old file is removed first so that the existence check after
// ImprimerTour shows this run wrote it; a missing old file is not an error.
std::string EcrireRapport(const ContexteEnvoi& c, int p) {
    const std::string f = TrouverFichier(NomRapport(c, p));
    if (::unlink(f.c_str()) != 0 && errno != ENOENT)
        throw RunTimeError(A("Impossible de remplacer le fichier ") + CheminAffiche(f));
    ImprimerTour(c.Partie, c.Tour, p, c.RepFic, NomRapport(c, p), ImprCreer);
    if (!FichierExiste(NomRapport(c, p))) throw RunTimeError(A("le compte-rendu n'a pas été écrit"));
    return LireFichier(TrouverFichier(NomRapport(c, p)));
}

void EcrireDonnees(const ContexteEnvoi& c, int p) {
    // Flags come back per player; only player p's is checked.
    TFichiersEcrits e = GenererFichiersDonnees(c.Partie, c.RepFic, c.Tour, p, false);
    if (!e[p]) throw RunTimeError(A("le fichier de données n'a pas été écrit"));
}

// The player's addresses, or the reason they may not be used.
std::string RefusAdresses(const TJoueur& j) {
    if (!AdresseSimple(j.Email.str())) return A("adresse refusée ") + Cite(j.Email.str());
    if (!j.Email2.str().empty() && !AdresseSimple(j.Email2.str()))
        return A("seconde adresse refusée ") + Cite(j.Email2.str());
    return "";
}

} // namespace

// The report text is returned in either order. donneesDAbord only decides which file is written
// first, and a throw from the first leaves the second unwritten.
std::string EcrireFichiersJoueur(const ContexteEnvoi& c, int p, bool donneesDAbord) {
    if (donneesDAbord) EcrireDonnees(c, p);
    std::string texte = EcrireRapport(c, p);
    if (!donneesDAbord) EcrireDonnees(c, p);
    return texte;
}

// No value means the player can be mailed. An empty address gives Issue::Aucune, and an unusable
// first or second address gives a refusal naming it.
std::optional<Issue> SansMail(const TJoueur& j) {
    if (j.Email.str().empty()) return Issue::Aucune();
    if (std::string refus = RefusAdresses(j); !refus.empty()) return Issue::Refus(refus);
    return std::nullopt;
}

// Runs one sending and records it in bilan. An ArretEnvoi stops the run with its reason in arret,
// while a RunTimeError is taken as a refusal and the run goes on. True only when the issue is
// Envoye.
bool Etape(Bilan& bilan, const std::string& qui, const std::function<Issue()>& envoi, std::string& arret) {
    Issue issue;
    try {
        issue = envoi();
    } catch (const ArretEnvoi& e) {
        bilan.Echec(qui, e.raison);
        arret = e.arret;
        return false;
    } catch (const RunTimeError& e) {
        issue = Issue::Refus(e.what());
    } catch (const std::exception& e) {
        // Nothing tells whether it would come again for the next one: the run
        // stops, and the summary still says who has his mail.
        bilan.Echec(qui, A("erreur imprévue (") + OterControles(e.what()) + ")");
        arret = A("envoi arrêté après une erreur imprévue");
        return false;
    }
    if (issue.genre == Issue::Echec) bilan.Echec(qui, issue.raison);
    return issue.genre == Issue::Envoye;
}

std::string EnvoyerAChacun(const TTour& tour, const std::vector<int>& joueurs, const std::string& etape,
                           const std::function<Issue(int)>& envoi, Bilan& bilan) {
    std::string arret;
    for (int p : joueurs) {
        // Once arret is set, by a cancel or a stopping step, every later player is recorded as
        // failed with that reason, so the summary names them all and the progress no longer
        // advances.
        if (arret.empty() && Progression().Annulee()) arret = EnvoiAnnule();
        if (!arret.empty()) {
            bilan.Echec(Joueur(tour, p), arret);
            continue;
        }
        Progression().Avancer();
        Progression().AfficherEtape(bilan.TexteEtape(etape + Dec(p)));
        const size_t echecs = bilan.echecs.size();
        if (Etape(bilan, Joueur(tour, p), [&] { return envoi(p); }, arret)) bilan.Envoye(Joueur(tour, p));
        // dernierEnEchec follows whoever added a failure in this step, and TexteEtape shows it
        // from the next step on.
        if (bilan.echecs.size() > echecs) bilan.dernierEnEchec = p;
    }
    // Checked again so a cancel during the last player is also returned; an empty result means the
    // run was not stopped.
    if (arret.empty() && Progression().Annulee()) arret = EnvoiAnnule();
    return arret;
}

void EnvoyerCommande(const TTour& tour, const std::string& arret, Bilan& bilan,
                     const std::function<Issue(const std::string&, const std::string&)>& envoi) {
    const std::string qui = A("commande FLUSH");
    const std::string robot = tour.ServeurMail.str();
    const std::string motDePasse = tour.MotDePasse.str();
    // A stopped run sends no FLUSH command and records it as failed with the same reason.
    if (!arret.empty()) {
        bilan.Echec(qui, arret);
        return;
    }
    Progression().AfficherEtape(bilan.TexteEtape("Envoi de la commande FLUSH"));
    if (!AdresseSimple(robot)) {
        bilan.Echec(qui, A("adresse du robot refusée ") + Cite(robot));
    } else if (!SansControle(motDePasse)) {
        // The password goes into the subject as it is: one that a header could
        // not hold whole is not sent changed.
        bilan.Echec(qui, A("le mot de passe de la partie contient un caractère de contrôle"));
    } else {
        std::string fin;
        // fin is not used: nothing follows the command, so a stop raised here has nothing left to
        // stop.
        Etape(bilan, qui, [&] { return envoi(robot, motDePasse); }, fin);
    }
}

} // namespace courrier

// ---- Addresses.

bool AdresseSimple(const std::string& a) {
    // Accepts exactly one '@', neither first nor last, with printable ASCII only, no space and
    // none of the listed punctuation: "a@b" passes, while "@b", "a@" and "a@b@c" do not.
    size_t arobase = a.find('@');
    if (a.empty() || arobase == std::string::npos || arobase == 0 || arobase + 1 == a.size() ||
        a.find('@', arobase + 1) != std::string::npos)
        return false;
    for (unsigned char c : a) {
        if (!courrier::Imprimable(c) || c == ' ') return false;
        if (std::string_view(",;<>\"'()\\[]:").find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    return true;
}

} // namespace qorvel
