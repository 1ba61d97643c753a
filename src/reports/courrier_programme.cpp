// The road through the outside mail program: the message files, the program's
// processes, the report send and the reminders.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "../data/atomique.h"
#include "../data/codepage.h"
#include "../data/platform.h"
#include "../data/progress.h"
#include "../data/store.h"
#include "../data/temporaires.h"
#include "consultation.h"
#include "courrier.h"
#include "courrier_commun.h"
#include "donnees.h"
#include "imprime.h"

extern char** environ;

namespace qorvel {

using namespace courrier;

namespace {

std::string EnteteTo(const TJoueur& j) {
    std::string r = "To: " + j.Email.str();
    if (!j.Email2.str().empty()) r += ", " + j.Email2.str();
    return r + "\r\n";
}

std::string EnteteFrom(const std::string& email) { return email.empty() ? "" : "From: " + email + "\r\n"; }

// ---- Processes of the outside mail program.

struct EnAttente {
    pid_t pid;
    std::string fichier; // empty: a program started without a message
};
std::mutex verrouAttente;
std::vector<EnAttente> attente;

void Garder(pid_t pid, const std::string& fichier) {
    std::lock_guard<std::mutex> l(verrouAttente);
    attente.push_back({pid, fichier});
}

// Deletes, when the program ends, the message files whose mail program has
// ended; a file whose program still runs stays for it.
struct NettoyageFinal {
    ~NettoyageFinal() { NettoyerMessagesEnAttente(); }
} nettoyageFinal;

// garde: a descriptor the program keeps (the lock of its message file), or -1.
int Lancer(const std::string& programme, const std::vector<std::string>& args, pid_t& pid, int garde = -1) {
    struct stat st;
    if (::stat(programme.c_str(), &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return EACCES;
    std::vector<std::string> a{programme};
    a.insert(a.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (garde >= 0) posix_spawn_file_actions_adddup2(&actions, garde, garde); // kept across the exec
    int r = ::posix_spawn(&pid, programme.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return r;
}

std::string CheminReel(const std::string& p) {
    char buf[PATH_MAX];
    return ::realpath(p.c_str(), buf) ? std::string(buf) : std::string();
}

std::string LireLien(const std::string& p) {
    char buf[PATH_MAX];
    ssize_t n = ::readlink(p.c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

} // namespace

// ---- Message files.

std::string MessageRapport(const TJoueur& j, int p, const std::string& emailArbitre, const std::string& partie, int tour,
                           const std::string& repFic, const std::string& texteRapport) {
    std::string pj = "X-Attachments: " + NomFichierDonnees(repFic, partie, p, tour) + "; " +
                     NomFichierRapport(repFic, partie, p, tour) + ";";
    std::string m = EnteteTo(j) + EnteteFrom(emailArbitre) + "Subject: " + NomPartieAnsi(partie) +
                    " - Resultat du tour " + Dec(tour) + "\r\n" + pj + "\r\n\r\n";
    for (const auto& l : LignesRapport(texteRapport)) m += l + "\r\n";
    return m;
}

std::string MessageCommande(const std::string& serveurMail, const std::string& emailArbitre,
                            const std::string& partie, const std::string& motDePasse) {
    return "To: " + serveurMail + "\r\n" + EnteteFrom(emailArbitre) + "Subject: COMMANDE " +
           MajusculesAnsi(NomPartieAnsi(partie)) + " " + motDePasse + "\r\n\r\nDEBUT\r\nFLUSH\r\nFIN\r\n";
}

std::string MessageRappel(const TJoueur& j, const std::string& emailArbitre, const std::string& partie, int tour) {
    const std::string nom = NomPartieAnsi(partie);
    return EnteteTo(j) + EnteteFrom(emailArbitre) + "Subject: " + nom +
           "  - ATTENTION ordres non recus\r\n\r\n*** CECI EST UN MESSAGE ENVOYE AUTOMATIQUEMENT ***\r\n\r\n"
           "Je n'ai pas recu vos ordres pour le tour " +
           Dec(tour) + ". La date limite approche\r\nContactez-moi en cas de probleme\r\n\r\nL'arbitre de la partie " +
           nom + "\r\n";
}

// ---- The outside mail program.

ProgrammeCourrier::ProgrammeCourrier(std::string chemin, int delaiMs) : chemin_(std::move(chemin)), delaiMs_(delaiMs) {}

bool ProgrammeCourrier::EnCours() const {
    NettoyerMessagesEnAttente();
    const std::string reel = CheminReel(chemin_);
    if (reel.empty()) return false;
    DIR* d = ::opendir("/proc");
    if (!d) return false;
    bool trouve = false;
    while (dirent* e = ::readdir(d)) {
        if (!std::isdigit(static_cast<unsigned char>(e->d_name[0]))) continue;
        const std::string base = std::string("/proc/") + e->d_name;
        if (LireLien(base + "/exe") == reel) {
            trouve = true;
            break;
        }
        // A script runs under its interpreter: its path is one of the first words.
        std::FILE* f = std::fopen((base + "/cmdline").c_str(), "rb");
        if (!f) continue;
        char buf[4096];
        size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        buf[n] = '\0';
        size_t i = 0;
        for (int mot = 0; mot < 2 && i < n; ++mot) {
            std::string a(buf + i);
            if (!a.empty() && a.front() == '/' && CheminReel(a) == reel) trouve = true;
            i += a.size() + 1;
        }
        if (trouve) break;
    }
    ::closedir(d);
    return trouve;
}

int ProgrammeCourrier::Demarrer() const {
    pid_t pid = 0;
    int r = Lancer(chemin_, {}, pid);
    if (r == 0) Garder(pid, "");
    return r;
}

Remise ProgrammeCourrier::Remettre(const std::string& fichier) const {
    Remise r;
    pid_t pid = 0;
    // The program holds the lock of its message file with this run: the file
    // stays taken while either runs, whatever the other does.
    r.Erreur = Lancer(chemin_, {fichier}, pid, DescripteurFichierTemp(fichier));
    if (r.Erreur != 0) return r;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(delaiMs_);
    for (;;) {
        int etat = 0;
        pid_t w = ::waitpid(pid, &etat, WNOHANG);
        if (w == pid) {
            if (WIFEXITED(etat) && WEXITSTATUS(etat) != 0)
                r.Echec = A("le programme de courrier a échoué (code de sortie ") + Dec(WEXITSTATUS(etat)) + ")";
            else if (WIFSIGNALED(etat))
                r.Echec = A("le programme de courrier a été arrêté par le signal ") + Dec(WTERMSIG(etat));
            return r;
        }
        if (w < 0 && errno != EINTR) {
            r.Echec = A("la fin du programme de courrier n'a pas pu être connue");
            return r;
        }
        if (std::chrono::steady_clock::now() >= fin) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Progression().Patienter();
    }
    Garder(pid, fichier);
    r.EnCours = true;
    r.Echec = A("le programme de courrier n'a pas fini dans le délai (") + Dec((delaiMs_ + 999) / 1000) +
              A(" s) ; son message est gardé pour lui");
    return r;
}

std::vector<std::string> NettoyerMessagesEnAttente() {
    std::lock_guard<std::mutex> l(verrouAttente);
    std::vector<EnAttente> reste;
    std::vector<std::string> gardes;
    for (const auto& e : attente) {
        int etat = 0;
        pid_t w = ::waitpid(e.pid, &etat, WNOHANG);
        if (w == e.pid || (w < 0 && errno == ECHILD)) {
            if (!e.fichier.empty()) SupprimerFichierTemp(e.fichier);
            continue;
        }
        reste.push_back(e);
        if (!e.fichier.empty()) gardes.push_back(e.fichier);
    }
    attente = std::move(reste);
    return gardes;
}

namespace {

// Why the players after one whose mail program could not be started get nothing.
std::string EnvoiArrete() { return A("envoi arrêté, le programme de courrier n'a pas pu être lancé"); }

// Writes a message file (owner only: some hold the game password) under a new
// temporary name, moves it to the ".MSG" name and hands it to the mail program.
// The file goes once the program has ended; while it runs the file is kept for it.
// A message file that cannot be written (the disk is full, the temporary folder
// is refused), or a program that cannot be started, would fail every later
// message the same way: the run stops there.
Issue RemettreMessage(const ProgrammeCourrier& prog, const std::string& contenu) {
    std::string temp, msg;
    auto oublier = [&] {
        if (temp.empty()) return;
        SupprimerFichierTemp(temp);
        SupprimerFichierTemp(msg);
    };
    try {
        temp = NomFichierTemp();
        msg = temp + SuffixeMessage;
        EcrireFichierAtomique(temp, contenu);
        DeplacerFichierTemp(temp, msg);
    } catch (const RunTimeError& e) {
        oublier();
        throw ArretEnvoi{A("le message n'a pas pu être écrit (") + OterControles(e.what()) + ")",
                         A("envoi arrêté, les messages ne peuvent plus être écrits")};
    } catch (...) {
        oublier();
        throw;
    }
    Remise r = prog.Remettre(msg);
    if (!r.EnCours) SupprimerFichierTemp(msg);
    if (r.Erreur)
        throw ArretEnvoi{A("le programme de courrier n'a pas pu être lancé (") + TexteErreurSysteme(r.Erreur) + ")",
                         EnvoiArrete()};
    return r.Echec.empty() ? Issue::Partie() : Issue::Refus(r.Echec);
}

// The message when the mail program cannot be started at all: the code and why.
std::string LancementImpossible(int erreur) {
    return "Erreur lancement Eudora (" + Dec(erreur) + ") : " + TexteErreurSysteme(erreur);
}

// The mail program the settings name is a file; false, said, when it is not. The
// message files of programs that have ended go first.
bool ProgrammeTrouve(const ContexteEnvoi& c) {
    NettoyerMessagesEnAttente();
    struct stat st;
    if (!c.Programme.empty() && ::stat(c.Programme.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
    ShowMessage(A("Eudora n'a pas été trouvé à ") + CheminAffiche(c.Programme));
    return false;
}

// Starts the mail program unless it runs already: 0, or the system's error code.
int LancerSiBesoin(const ProgrammeCourrier& prog) { return prog.EnCours() ? 0 : prog.Demarrer(); }

// The master's address of the settings, for the From line of the messages: one
// that is not plain is left out, and the summary says so.
std::string Expediteur(const ContexteEnvoi& c, Bilan& bilan) {
    if (c.Email.empty() || AdresseSimple(c.Email)) return c.Email;
    bilan.Echec(A("expéditeur"), A("adresse refusée ") + Cite(c.Email) + A(", messages sans From"));
    return "";
}

} // namespace

// ---- The commands through the outside mail program.

void EnvoiCRVersEudora(const ContexteEnvoi& c, int joueur) {
    if (!ProgrammeTrouve(c)) return;
    ProgressionOuverte garde;
    Progression().Demarrer("Ouverture des fichiers", 0, 32, 1);
    auto tour = LireTourCourant(c);
    if (!tour) return;
    TChoixJoueurs choix;
    if (!ChoisirJoueurs(c, joueur, tour->NbJoueurs, choix)) {
        Progression().Terminer();
        ShowMessage("Erreur dans EnvoiVersEudora");
        return;
    }
    const std::vector<int> joueurs = Choisis(choix);
    ProgrammeCourrier prog(c.Programme, c.DelaiMs);
    Progression().Demarrer("Envoi des ordres vers Eudora", 0, static_cast<int>(joueurs.size()), 1);
    Progression().PermettreAnnulation(true);
    Progression().AfficherEtape("Lancement d'Eudora");
    if (int r = LancerSiBesoin(prog)) {
        Progression().Terminer();
        ShowMessage(LancementImpossible(r));
        return;
    }
    // The attachments are named on one header line, separated by ';': neither the
    // game directory nor the game name may break that line or that list.
    const std::string refus = !SansControle(c.RepFic) || c.RepFic.find(';') != std::string::npos
                                  ? A("Le répertoire de la partie ne peut pas être nommé dans un message : ") +
                                        CheminAffiche(c.RepFic)
                              : !SansControle(c.Partie) || c.Partie.find(';') != std::string::npos
                                  ? A("Le nom de la partie ne peut pas être nommé dans un message : ") +
                                        NomPartieAnsi(c.Partie)
                                  : "";
    if (!refus.empty()) {
        Progression().Terminer();
        ShowMessage(refus);
        return;
    }
    Bilan bilan;
    const std::string email = Expediteur(c, bilan);
    const std::string arret = EnvoyerAChacun(
        *tour, joueurs, "Envoi du CR du joueur ",
        [&](int p) {
            const std::string texte = EcrireFichiersJoueur(c, p, false);
            const TJoueur& j = tour->Joueurs[p];
            if (auto sans = SansMail(j)) return *sans;
            return RemettreMessage(prog, MessageRapport(j, p, email, c.Partie, c.Tour, c.RepFic, texte));
        },
        bilan);
    if (joueur == 0)
        EnvoyerCommande(*tour, arret, bilan, [&](const std::string& robot, const std::string& motDePasse) {
            return RemettreMessage(prog, MessageCommande(robot, email, c.Partie, motDePasse));
        });
    Progression().Terminer();
    if (!bilan.Complet()) ShowMessage(bilan.Texte());
}

void RappelOrdresNonRendus(const ContexteEnvoi& c) {
    if (!ProgrammeTrouve(c)) return;
    ProgrammeCourrier prog(c.Programme, c.DelaiMs);
    // A mail program that cannot be started ends the command at once: every
    // reminder would fail the same way.
    if (int r = LancerSiBesoin(prog)) {
        ShowMessage(LancementImpossible(r));
        return;
    }
    auto tour = LireTourCourant(c);
    if (!tour) return;
    std::array<bool, MaxJoueurs + 1> rendu{};
    for (const TOrdre& o : LireOrdresTour(Joindre(c.RepFic, c.Partie), c.Tour))
        if (o.Joueur >= 1 && o.Joueur <= MaxJoueurs) rendu[o.Joueur] = true;
    std::vector<int> joueurs;
    for (int p = 1; p <= tour->NbJoueurs && p <= MaxJoueurs; ++p)
        if (!tour->Joueurs[p].Email.str().empty() && !rendu[p]) joueurs.push_back(p);
    // As the report sends: the window lives while a reminder is handed over, and
    // the master may stop the run after the player being reminded.
    ProgressionOuverte garde;
    Progression().Demarrer("Rappel des ordres non rendus", 0, static_cast<int>(joueurs.size()), 1);
    Progression().PermettreAnnulation(true);
    Bilan bilan;
    const std::string email = Expediteur(c, bilan);
    EnvoyerAChacun(
        *tour, joueurs, "Envoi du rappel au joueur ",
        [&](int p) {
            const TJoueur& j = tour->Joueurs[p];
            if (auto sans = SansMail(j)) return *sans;
            return RemettreMessage(prog, MessageRappel(j, email, c.Partie, c.Tour));
        },
        bilan);
    Progression().Terminer();
    ShowMessage(bilan.Complet() ? A("Rappels envoyés avec succès") : bilan.Texte());
}

} // namespace qorvel
