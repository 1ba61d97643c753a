#include "courrier.h"

#include <curl/curl.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "../data/acces.h"
#include "../data/codepage.h"
#include "../data/platform.h"
#include "../data/progress.h"
#include "../data/store.h"
#include "consultation.h"
#include "donnees.h"
#include "imprime.h"

extern char** environ;

namespace qorvel {

namespace {

std::string Dec(long long n) { return std::to_string(n); }

bool Imprimable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

// A text that may stand in a message-file header line or a mail subject as it is:
// no control character (no CR or LF that would begin a new header line).
bool SansControle(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

// The text without its control characters: a name or a subject never carries a
// line break or a tab into a header, not even encoded.
std::string OterControles(const std::string& s) {
    std::string r;
    for (unsigned char c : s)
        if (c >= 0x20 && c != 0x7F) r += static_cast<char>(c);
    return r;
}

// A text as a summary or a message quotes it: without its control characters,
// a line break in it would start a line of the summary of its own.
std::string Cite(const std::string& s) { return A("« ") + OterControles(s) + A(" »"); }

// Whether a name shows nothing: blanks, line breaks and other control characters
// only (the no-break blank too).
bool SansTexte(const std::string& s) {
    for (unsigned char c : s)
        if (c > 0x20 && c != 0x7F && c != 0xA0) return false;
    return true;
}

// A game name as the headers and the message files (ANSI) show it: the running
// state holds it as the file system names it.
std::string NomPartieAnsi(const std::string& partie) { return CheminAffiche(partie); }

std::string Base64(const std::string& s) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string r;
    size_t i = 0;
    for (; i + 2 < s.size(); i += 3) {
        unsigned v = (unsigned char)s[i] << 16 | (unsigned char)s[i + 1] << 8 | (unsigned char)s[i + 2];
        r += t[v >> 18];
        r += t[(v >> 12) & 63];
        r += t[(v >> 6) & 63];
        r += t[v & 63];
    }
    if (i < s.size()) {
        unsigned v = (unsigned char)s[i] << 16;
        if (i + 1 < s.size()) v |= (unsigned char)s[i + 1] << 8;
        r += t[v >> 18];
        r += t[(v >> 12) & 63];
        r += i + 1 < s.size() ? t[(v >> 6) & 63] : '=';
        r += '=';
    }
    return r;
}

std::string EnteteTo(const TJoueur& j) {
    std::string r = "To: " + j.Email.str();
    if (!j.Email2.str().empty()) r += ", " + j.Email2.str();
    return r + "\r\n";
}

std::string EnteteFrom(const std::string& email) { return email.empty() ? "" : "From: " + email + "\r\n"; }

std::string NomRapport(const ContexteEnvoi& c, int p) { return NomFichierRapport(c.RepFic, c.Partie, p, c.Tour); }
std::string NomDonnees(const ContexteEnvoi& c, int p) { return NomFichierDonnees(c.RepFic, c.Partie, p, c.Tour); }

// The progress dialog is closed on every way out of a command.
struct ProgressionOuverte {
    ~ProgressionOuverte() { Progression().Terminer(); }
};

// Who got mail and who did not, said once at the end of a command.
struct Bilan {
    std::vector<std::string> envoyes, echecs;
    void Envoye(const std::string& qui) { envoyes.push_back(qui); }
    void Echec(const std::string& qui, const std::string& pourquoi) { echecs.push_back(qui + " : " + pourquoi); }
    bool Complet() const { return echecs.empty(); }
    std::string Texte() const {
        std::string t = A("Envoi incomplet.");
        if (!envoyes.empty()) {
            t += A("\rEnvoyé à : ");
            for (size_t i = 0; i < envoyes.size(); ++i) t += (i ? ", " : "") + envoyes[i];
        }
        t += A("\rNon envoyé :");
        for (const auto& e : echecs) t += "\r  " + e;
        return t;
    }
};

std::string EnvoiAnnule() { return A("envoi annulé"); }
std::string MotDePasseRefuse() { return A("le mot de passe de la partie contient un caractère de contrôle"); }

std::string Joueur(const TTour& t, int p) {
    std::string s = A("joueur ") + Dec(p);
    std::string pseudo = t.Joueurs[p].Pseudo.str();
    return pseudo.empty() ? s : s + " (" + pseudo + ")";
}

// The player's addresses, or the reason they may not be used.
std::string RefusAdresses(const TJoueur& j) {
    if (!AdresseSimple(j.Email.str())) return A("adresse refusée ") + Cite(j.Email.str());
    if (!j.Email2.str().empty() && !AdresseSimple(j.Email2.str()))
        return A("seconde adresse refusée ") + Cite(j.Email2.str());
    return "";
}

// The chosen players (index 1..32), or nothing when the number is out of range.
bool ChoisirJoueurs(const ContexteEnvoi& c, int joueur, int nbJoueurs, TChoixJoueurs& choix) {
    choix.fill(false);
    if (joueur == 0) {
        for (int p = 1; p <= nbJoueurs && p <= MaxJoueurs; ++p) choix[p] = true;
    } else if (joueur >= 1 && joueur <= nbJoueurs && joueur <= MaxJoueurs) {
        choix[joueur] = true;
    } else if (joueur == 33) {
        if (c.Selection && !c.Selection(choix)) choix.fill(false);
        for (int p = nbJoueurs + 1; p <= MaxJoueurs; ++p) choix[p] = false;
        choix[0] = false;
    } else {
        return false;
    }
    return true;
}

int Compter(const TChoixJoueurs& choix) {
    int n = 0;
    for (int p = 1; p <= MaxJoueurs; ++p) n += choix[p];
    return n;
}

std::unique_ptr<TTour> LireTourCourant(const ContexteEnvoi& c) {
    // What a stopped evaluation left is finished or undone before the game is read.
    RemettreEnOrdre(Joindre(c.RepFic, c.Partie));
    auto t = std::make_unique<TTour>();
    if (!LireTour(t.get(), nullptr, nullptr, nullptr, nullptr, Joindre(c.RepFic, c.Partie), c.Tour)) return nullptr;
    return t;
}

// Writes the player's report file anew and returns its text; a report that could
// not be written is never sent in the place of a new one.
std::string EcrireRapport(const ContexteEnvoi& c, int p) {
    const std::string f = TrouverFichier(NomRapport(c, p));
    if (::unlink(f.c_str()) != 0 && errno != ENOENT)
        throw RunTimeError(A("Impossible de remplacer le fichier ") + CheminAffiche(f));
    ImprimerTour(c.Partie, c.Tour, p, c.RepFic, NomRapport(c, p), ImprCreer);
    if (!FichierExiste(NomRapport(c, p))) throw RunTimeError(A("le compte-rendu n'a pas été écrit"));
    return LireFichier(TrouverFichier(NomRapport(c, p)));
}

void EcrireDonnees(const ContexteEnvoi& c, int p) {
    TFichiersEcrits e = GenererFichiersDonnees(c.Partie, c.RepFic, c.Tour, p, false);
    if (!e[p]) throw RunTimeError(A("le fichier de données n'a pas été écrit"));
}

// Writes the player's report and data file (the data file first when
// donneesDAbord) and says whether he gets a mail: not when a file could not be
// written, nor without an address; an address that is not plain is refused.
bool PreparerEnvoi(const ContexteEnvoi& c, const TTour& tour, int p, bool donneesDAbord, Bilan& bilan,
                   std::string& texte) {
    try {
        if (donneesDAbord) EcrireDonnees(c, p);
        texte = EcrireRapport(c, p);
        if (!donneesDAbord) EcrireDonnees(c, p);
    } catch (const RunTimeError& e) {
        bilan.Echec(Joueur(tour, p), e.what());
        return false;
    }
    const TJoueur& j = tour.Joueurs[p];
    if (j.Email.str().empty()) return false;
    if (std::string refus = RefusAdresses(j); !refus.empty()) {
        bilan.Echec(Joueur(tour, p), refus);
        return false;
    }
    return true;
}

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

// ---- Addresses and header fields.

bool AdresseSimple(const std::string& a) {
    size_t arobase = a.find('@');
    if (a.empty() || arobase == std::string::npos || arobase == 0 || arobase + 1 == a.size() ||
        a.find('@', arobase + 1) != std::string::npos)
        return false;
    for (unsigned char c : a) {
        if (!Imprimable(c) || c == ' ') return false;
        if (std::string_view(",;<>\"'()\\[]:").find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    return true;
}

bool ServeurSMTPValide(const std::string& s) {
    size_t deuxPoints = s.find(':');
    std::string hote = s.substr(0, deuxPoints);
    if (hote.empty() || hote.size() > 253 || hote.front() == '-' || hote.front() == '.') return false;
    for (char c : hote)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
    if (deuxPoints == std::string::npos) return true;
    std::string port = s.substr(deuxPoints + 1);
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    int n = std::stoi(port);
    return n >= 1 && n <= 65535;
}

std::string EncoderEntete(const std::string& texte) {
    const std::string ansi = OterControles(texte);
    bool simple = true;
    for (unsigned char c : ansi) simple = simple && Imprimable(c);
    if (simple) return ansi;
    // Encoded words of at most 75 characters, never cutting a character in two.
    const std::string u = AnsiVersUtf8(ansi);
    std::string r;
    size_t i = 0;
    while (i < u.size()) {
        size_t fin = i;
        while (fin < u.size()) {
            size_t suivant = fin + 1;
            while (suivant < u.size() && (static_cast<unsigned char>(u[suivant]) & 0xC0) == 0x80) ++suivant;
            if (suivant - i > 45) break;
            fin = suivant;
        }
        if (fin == i) fin = i + 1;
        if (!r.empty()) r += ' ';
        r += "=?UTF-8?B?" + Base64(u.substr(i, fin - i)) + "?=";
        i = fin;
    }
    return r;
}

std::string AdresseAffichee(const std::string& nomLu, const std::string& adresse) {
    const std::string nom = OterControles(nomLu);
    if (nom.empty()) return "<" + adresse + ">";
    bool simple = true;
    for (unsigned char c : nom) simple = simple && Imprimable(c);
    if (!simple) return EncoderEntete(nom) + " <" + adresse + ">";
    std::string q = "\"";
    for (char c : nom) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\" <" + adresse + ">";
}

std::string ParametreNomFichier(const std::string& nomLu) {
    const std::string nom = AnsiVersUtf8(OterControles(CheminAffiche(nomLu)));
    bool jeton = !nom.empty();
    for (unsigned char c : nom)
        jeton = jeton && Imprimable(c) && c != ' ' &&
                std::string_view("()<>@,;:\\\"/[]?=").find(static_cast<char>(c)) == std::string_view::npos;
    if (jeton) return "filename=\"" + nom + "\"";
    static const char* hex = "0123456789ABCDEF";
    std::string r = "filename*=UTF-8''";
    for (unsigned char c : nom) {
        if (std::isalnum(c) || std::string_view("!#$&+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos) {
            r += static_cast<char>(c);
        } else {
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 15];
        }
    }
    return r;
}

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

// Writes a message file (owner only: some hold the game password) under a new
// temporary name, moves it to the ".MSG" name and hands it to the mail program.
// The file goes once the program has ended; while it runs the file is kept for it.
Remise RemettreMessage(const ProgrammeCourrier& prog, const std::string& contenu) {
    const std::string temp = NomFichierTemp();
    const std::string msg = temp + SuffixeMessage;
    try {
        EcrireFichierAtomique(temp, contenu);
        DeplacerFichierTemp(temp, msg);
    } catch (...) {
        SupprimerFichierTemp(temp);
        SupprimerFichierTemp(msg);
        throw;
    }
    Remise r = prog.Remettre(msg);
    if (!r.EnCours) SupprimerFichierTemp(msg);
    return r;
}

// The message when the mail program cannot be started at all: the code and why.
std::string LancementImpossible(int erreur) {
    return "Erreur lancement Eudora (" + Dec(erreur) + ") : " + TexteErreurSysteme(erreur);
}

// Why the players after one whose mail program could not be started get nothing.
std::string EnvoiArrete() { return A("envoi arrêté, le programme de courrier n'a pas pu être lancé"); }

// Notes how a message was handed over. False when the program could not be
// started: every other message would fail the same way, the run stops there and
// its summary says why.
bool Noter(Bilan& bilan, const std::string& qui, const Remise& r) {
    if (r.Erreur) {
        bilan.Echec(qui, A("le programme de courrier n'a pas pu être lancé (") + TexteErreurSysteme(r.Erreur) + ")");
        return false;
    }
    if (!r.Echec.empty())
        bilan.Echec(qui, r.Echec);
    else
        bilan.Envoye(qui);
    return true;
}

// Why the rest of a run is not sent: the program could not be started, or the
// master stopped the run; empty while it goes on.
std::string Arret(const std::string& programmeNonLance) {
    if (!programmeNonLance.empty()) return programmeNonLance;
    return Progression().Annulee() ? EnvoiAnnule() : "";
}

bool FichierRegulier(const std::string& chemin) {
    struct stat st;
    return !chemin.empty() && ::stat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

// ---- The commands through the outside mail program.

void EnvoiCRVersEudora(const ContexteEnvoi& c, int joueur) {
    NettoyerMessagesEnAttente();
    if (!FichierRegulier(c.Programme)) {
        ShowMessage(A("Eudora n'a pas été trouvé à ") + CheminAffiche(c.Programme));
        return;
    }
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
    ProgrammeCourrier prog(c.Programme, c.DelaiMs);
    Progression().Demarrer("Envoi des ordres vers Eudora", 0, Compter(choix), 1);
    Progression().PermettreAnnulation(true);
    Progression().AfficherEtape("Lancement d'Eudora");
    if (!prog.EnCours()) {
        if (int r = prog.Demarrer()) {
            Progression().Terminer();
            ShowMessage(LancementImpossible(r));
            return;
        }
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
    const bool fromValide = c.Email.empty() || AdresseSimple(c.Email);
    const std::string email = fromValide ? c.Email : "";
    Bilan bilan;
    if (!fromValide) bilan.Echec(A("expéditeur"), A("adresse refusée ") + Cite(c.Email) + A(", messages sans From"));
    std::string nonLance;
    for (int p = 1; p <= MaxJoueurs; ++p) {
        if (!choix[p]) continue;
        if (std::string arret = Arret(nonLance); !arret.empty()) {
            bilan.Echec(Joueur(*tour, p), arret);
            continue;
        }
        Progression().Avancer();
        Progression().AfficherEtape("Envoi du CR du joueur " + Dec(p));
        const TJoueur& j = tour->Joueurs[p];
        std::string texte;
        if (!PreparerEnvoi(c, *tour, p, false, bilan, texte)) continue;
        if (!Noter(bilan, Joueur(*tour, p),
                   RemettreMessage(prog, MessageRapport(j, p, email, c.Partie, c.Tour, c.RepFic, texte))))
            nonLance = EnvoiArrete();
    }
    if (joueur == 0) {
        const std::string robot = tour->ServeurMail.str();
        if (std::string arret = Arret(nonLance); !arret.empty()) {
            bilan.Echec(A("commande FLUSH"), arret);
        } else if (Progression().AfficherEtape("Envoi de la commande FLUSH"); !AdresseSimple(robot)) {
            bilan.Echec(A("commande FLUSH"), A("adresse du robot refusée ") + Cite(robot));
        } else if (!SansControle(tour->MotDePasse.str())) {
            bilan.Echec(A("commande FLUSH"), MotDePasseRefuse());
        } else {
            Remise r = RemettreMessage(prog, MessageCommande(robot, email, c.Partie, tour->MotDePasse.str()));
            if (!r.Reussie()) Noter(bilan, A("commande FLUSH"), r);
        }
    }
    Progression().Terminer();
    if (!bilan.Complet()) ShowMessage(bilan.Texte());
}

void RappelOrdresNonRendus(const ContexteEnvoi& c) {
    NettoyerMessagesEnAttente();
    if (!FichierRegulier(c.Programme)) {
        ShowMessage(A("Eudora n'a pas été trouvé à ") + CheminAffiche(c.Programme));
        return;
    }
    ProgrammeCourrier prog(c.Programme, c.DelaiMs);
    // A mail program that cannot be started ends the command at once: every
    // reminder would fail the same way.
    if (!prog.EnCours()) {
        if (int r = prog.Demarrer()) {
            ShowMessage(LancementImpossible(r));
            return;
        }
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
    const bool fromValide = c.Email.empty() || AdresseSimple(c.Email);
    if (!fromValide) bilan.Echec(A("expéditeur"), A("adresse refusée ") + Cite(c.Email) + A(", messages sans From"));
    std::string nonLance;
    for (int p : joueurs) {
        if (std::string arret = Arret(nonLance); !arret.empty()) {
            bilan.Echec(Joueur(*tour, p), arret);
            continue;
        }
        Progression().Avancer();
        Progression().AfficherEtape("Envoi du rappel au joueur " + Dec(p));
        const TJoueur& j = tour->Joueurs[p];
        if (std::string refus = RefusAdresses(j); !refus.empty()) {
            bilan.Echec(Joueur(*tour, p), refus);
            continue;
        }
        if (!Noter(bilan, Joueur(*tour, p),
                   RemettreMessage(prog, MessageRappel(j, fromValide ? c.Email : "", c.Partie, c.Tour))))
            nonLance = EnvoiArrete();
    }
    Progression().Terminer();
    ShowMessage(bilan.Complet() ? A("Rappels envoyés avec succès") : bilan.Texte());
}

// ---- SMTP.

namespace {

std::string DateMail() {
    static const char* jours[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* mois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t t = std::time(nullptr);
    std::tm g{};
    ::gmtime_r(&t, &g);
    char buf[64];
    std::snprintf(buf, sizeof buf, "Date: %s, %02d %s %04d %02d:%02d:%02d +0000", jours[g.tm_wday], g.tm_mday,
                  mois[g.tm_mon], g.tm_year + 1900, g.tm_hour, g.tm_min, g.tm_sec);
    return buf;
}

struct Lecture {
    const std::string* texte;
    size_t pos = 0;
};

size_t LireMail(char* buf, size_t taille, size_t n, void* u) {
    auto* l = static_cast<Lecture*>(u);
    size_t reste = l->texte->size() - l->pos;
    size_t k = std::min(reste, taille * n);
    std::memcpy(buf, l->texte->data() + l->pos, k);
    l->pos += k;
    return k;
}

struct Listes {
    curl_slist* s = nullptr;
    ~Listes() { curl_slist_free_all(s); }
    bool Ajouter(const std::string& t) {
        curl_slist* n = curl_slist_append(s, t.c_str());
        if (!n) return false;
        s = n;
        return true;
    }
};

bool CurlPret() {
    static const bool init = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return init;
}

// The sockets of one transfer, opened and closed through these callbacks so that
// only a socket libcurl still holds is ever shut down.
struct Prises {
    std::vector<curl_socket_t> ouvertes;
    // Shut both ways: whatever libcurl then sends or waits for fails at once.
    void Couper() const {
        for (curl_socket_t s : ouvertes) ::shutdown(s, SHUT_RDWR);
    }
};
curl_socket_t OuvrirPrise(void* u, curlsocktype, curl_sockaddr* a) {
    curl_socket_t s = ::socket(a->family, a->socktype | SOCK_CLOEXEC, a->protocol);
    if (s != CURL_SOCKET_BAD) static_cast<Prises*>(u)->ouvertes.push_back(s);
    return s;
}
int FermerPrise(void* u, curl_socket_t s) {
    std::erase(static_cast<Prises*>(u)->ouvertes, s);
    return ::close(s);
}

// The server's last reply lines ("550 5.1.1 unknown user"), as libcurl hands
// over each line it reads.
using Reponses = std::vector<std::string>;
struct Dialogue {
    Reponses reponses;
    Prises* prises;
};
int LireReponse(CURL*, curl_infotype type, char* data, size_t n, void* u) {
    auto& d = *static_cast<Dialogue*>(u);
    // QUIT is sent when a failed transfer closes its connection: its reply is not
    // waited for (the server may have stopped answering, and libcurl would wait
    // for it as long again as the delay that has just run out).
    if (type == CURLINFO_HEADER_OUT && std::string_view(data, n).starts_with("QUIT")) d.prises->Couper();
    if (type != CURLINFO_HEADER_IN) return 0;
    auto& r = d.reponses;
    std::string l(data, n);
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    if (l.empty()) return 0;
    if (r.size() == 16) r.erase(r.begin());
    r.push_back(l.substr(0, 200));
    return 0;
}

// The line of the reply whose code libcurl kept (a QUIT may have been answered
// since), else the last one.
std::string LigneDuCode(const Reponses& r, long code) {
    for (auto i = r.rbegin(); i != r.rend(); ++i)
        if (code > 0 && i->rfind(Dec(code), 0) == 0) return *i;
    return r.empty() ? "" : r.back();
}

// Why a transfer failed, in French; the server's own reply when it refused.
std::string RaisonEchec(CURLcode r, long code, const std::string& reponseLue, const char* erreur,
                        const DelaisSMTP& delais) {
    const std::string reponse = OterControles(CheminAffiche(reponseLue));
    if (code >= 400)
        return A("le serveur a refusé : ") + (reponse.empty() ? A("code ") + Dec(code) : reponse);
    switch (r) {
    case CURLE_COULDNT_RESOLVE_HOST: return A("serveur SMTP inconnu");
    case CURLE_COULDNT_CONNECT: return A("connexion impossible au serveur SMTP");
    case CURLE_OPERATION_TIMEDOUT:
        if (reponse.empty())
            return A("le serveur SMTP n'a pas répondu en ") + Dec(delais.Connexion) + " s";
        return A("le serveur SMTP ne répond plus (") + Dec(delais.Inactivite) +
               A(" s sans progression ; dernière réponse : ") + reponse + ")";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return A("la connexion au serveur SMTP a été coupée");
    case CURLE_WEIRD_SERVER_REPLY:
        return A("réponse inattendue du serveur SMTP") + (reponse.empty() ? "" : " : " + reponse);
    case CURLE_LOGIN_DENIED: return A("le serveur SMTP a refusé l'identification");
    case CURLE_READ_ERROR: return A("une pièce jointe n'a pas pu être lue");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_USE_SSL_FAILED: return A("la connexion chiffrée au serveur SMTP a échoué");
    default: break;
    }
    return A("échec de l'envoi (") + Utf8VersAnsi(erreur[0] ? erreur : curl_easy_strerror(r)) + ")";
}

} // namespace

std::string EnvoyerMailSMTP(const std::string& serveur, const MailSMTP& m, const DelaisSMTP& delais) {
    if (!CurlPret()) return A("la bibliothèque de courrier n'a pas pu être initialisée");
    // What the callbacks use outlives the handle: its connection is closed (and
    // its socket) when the handle goes.
    Prises prises;
    Dialogue dialogue{{}, &prises};
    std::unique_ptr<CURL, void (*)(CURL*)> h(curl_easy_init(), curl_easy_cleanup);
    if (!h) return A("la bibliothèque de courrier n'a pas pu être initialisée");
    std::unique_ptr<curl_mime, void (*)(curl_mime*)> mime(nullptr, curl_mime_free);
    char erreur[CURL_ERROR_SIZE] = "";
    const std::string url = "smtp://" + serveur;
    const std::string de = "<" + m.De + ">";
    Listes rcpt, entetes, entetesTexte;
    for (const auto& d : m.Destinataires) rcpt.Ajouter("<" + d + ">");
    entetes.Ajouter(DateMail());
    entetes.Ajouter("From: " + m.EnteteDe);
    entetes.Ajouter("To: " + m.EnteteA);
    entetes.Ajouter("Subject: " + m.Sujet);
    std::string brut;
    Lecture lecture{&brut};
    CURL* c = h.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.s);
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    // A server that does not greet fails after the connect delay; one that stops
    // answering (or taking bytes) during the dialogue after the delay without
    // progress; the whole transfer is bounded too.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, delais.Connexion);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, delais.Inactivite);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, delais.Inactivite);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erreur);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, OuvrirPrise);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, &prises);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, FermerPrise);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, &prises);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, LireReponse);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &dialogue);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    if (m.Pieces.empty()) {
        // A plain message: the header lines, an empty line and the text.
        for (curl_slist* e = entetes.s; e; e = e->next) brut += std::string(e->data) + "\r\n";
        brut += "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=windows-1252\r\n"
                "Content-Transfer-Encoding: 8bit\r\n\r\n" + m.Texte;
        curl_easy_setopt(c, CURLOPT_READFUNCTION, LireMail);
        curl_easy_setopt(c, CURLOPT_READDATA, &lecture);
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    } else {
        mime.reset(curl_mime_init(c));
        curl_mimepart* texte = curl_mime_addpart(mime.get());
        curl_mime_data(texte, m.Texte.data(), m.Texte.size());
        curl_mime_type(texte, "text/plain; charset=windows-1252");
        curl_mime_encoder(texte, "quoted-printable");
        entetesTexte.Ajouter("Content-Disposition: inline");
        curl_mime_headers(texte, entetesTexte.s, 0);
        for (const auto& p : m.Pieces) {
            curl_mimepart* part = curl_mime_addpart(mime.get());
            if (curl_mime_filedata(part, p.Chemin.c_str()) != CURLE_OK)
                return A("pièce jointe illisible : ") + CheminAffiche(p.Chemin);
            curl_mime_type(part, p.Type.c_str());
            curl_mime_encoder(part, p.Type.rfind("text/", 0) == 0 ? "quoted-printable" : "base64");
            // The file's name as a reader decodes it, whatever its characters.
            const std::string nom = p.Chemin.substr(p.Chemin.rfind('/') + 1);
            curl_slist* disposition =
                curl_slist_append(nullptr, ("Content-Disposition: attachment; " + ParametreNomFichier(nom)).c_str());
            if (!disposition) return A("mémoire insuffisante");
            curl_mime_headers(part, disposition, 1);
        }
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, entetes.s);
        curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    }
    CURLcode r = curl_easy_perform(c);
    if (r == CURLE_OK) return "";
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    // A connection a failed transfer leaves open is closed without QUIT: libcurl
    // would send it when the handle goes and wait for its reply as long again as
    // the delay that has just run out.
    prises.Couper();
    return RaisonEchec(r, code, LigneDuCode(dialogue.reponses, code), erreur, delais);
}

void EnvoiCRVersSMTP(const ContexteEnvoi& c, int joueur) {
    NettoyerMessagesEnAttente();
    auto tour = LireTourCourant(c);
    if (!tour) {
        ShowMessage("Erreur en lecture du tour");
        return;
    }
    const std::string emailArbitre = tour->EmailArbitre.str();
    const std::string nomArbitre = tour->NomArbitre.str();
    if (emailArbitre.empty()) {
        ShowMessage(A("Vous n'avez pas saisi votre adresse Email (Configuration réseau)"));
        return;
    }
    if (SansTexte(nomArbitre)) {
        ShowMessage(A("Vous n'avez pas saisi votre tel qu'il apparait dans le mail"));
        return;
    }
    if (c.ServeurSMTP.empty()) {
        ShowMessage(A("Vous n'avez pas saisi le nom du serveur SMTP à utiliser"));
        return;
    }
    if (!AdresseSimple(emailArbitre)) {
        ShowMessage(A("Votre adresse Email ") + Cite(emailArbitre) +
                    A(" n'est pas une adresse simple (Configuration réseau)"));
        return;
    }
    if (!ServeurSMTPValide(c.ServeurSMTP)) {
        ShowMessage(A("Le nom du serveur SMTP ") + Cite(c.ServeurSMTP) + A(" n'est pas valable"));
        return;
    }
    TChoixJoueurs choix;
    if (!ChoisirJoueurs(c, joueur, tour->NbJoueurs, choix)) {
        ShowMessage("Erreur dans EnvoiVersSMTP");
        return;
    }
    if (!CurlPret()) {
        ShowMessage(A("La bibliothèque de courrier n'a pas pu être initialisée"));
        return;
    }
    ProgressionOuverte garde;
    Progression().Demarrer("Envoi des CR", 0, Compter(choix), 1);
    Progression().PermettreAnnulation(true);
    const std::string de = AdresseAffichee(nomArbitre, emailArbitre);
    // Each transfer runs in a thread of its own while the window lives: a slow or
    // silent server only holds up the progress dialog, whose "Annuler" still works.
    auto envoyer = [&c](const MailSMTP& m) {
        auto envoi = std::async(std::launch::async, [&] { return EnvoyerMailSMTP(c.ServeurSMTP, m, c.Delais); });
        while (envoi.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) Progression().Patienter();
        return envoi.get();
    };
    Bilan bilan;
    for (int p = 1; p <= MaxJoueurs; ++p) {
        if (!choix[p]) continue;
        if (Progression().Annulee()) {
            bilan.Echec(Joueur(*tour, p), EnvoiAnnule());
            continue;
        }
        Progression().Avancer();
        Progression().AfficherEtape("Envoi du CR du joueur " + Dec(p));
        const TJoueur& j = tour->Joueurs[p];
        std::string texte;
        if (!PreparerEnvoi(c, *tour, p, true, bilan, texte)) continue;
        MailSMTP m;
        m.De = emailArbitre;
        m.EnteteDe = de;
        m.Destinataires.push_back(j.Email.str());
        m.EnteteA = AdresseAffichee(j.Pseudo.str(), j.Email.str());
        if (!j.Email2.str().empty()) {
            m.Destinataires.push_back(j.Email2.str());
            m.EnteteA += ", " + AdresseAffichee(j.Pseudo.str(), j.Email2.str());
        }
        m.Sujet = EncoderEntete(NomPartieAnsi(c.Partie) + A(" - Résultat du tour ") + Dec(c.Tour));
        m.Texte = texte;
        m.Pieces = {{TrouverFichier(NomDonnees(c, p)), "application/octet-stream"},
                    {TrouverFichier(NomRapport(c, p)), "text/plain; charset=windows-1252"}};
        std::string err = envoyer(m);
        if (err.empty())
            bilan.Envoye(Joueur(*tour, p));
        else
            bilan.Echec(Joueur(*tour, p), err);
    }
    if (joueur == 0) {
        const std::string robot = tour->ServeurMail.str();
        const std::string motDePasse = tour->MotDePasse.str();
        if (Progression().Annulee()) {
            bilan.Echec(A("commande FLUSH"), EnvoiAnnule());
        } else if (Progression().AfficherEtape("Envoi de la commande FLUSH"); !AdresseSimple(robot)) {
            bilan.Echec(A("commande FLUSH"), A("adresse du robot refusée ") + Cite(robot));
        } else if (!SansControle(motDePasse)) {
            // The password goes into the subject as it is: one that a header could
            // not hold whole is not sent changed.
            bilan.Echec(A("commande FLUSH"), MotDePasseRefuse());
        } else {
            MailSMTP m;
            m.De = emailArbitre;
            m.EnteteDe = de;
            m.Destinataires = {robot};
            m.EnteteA = "<" + robot + ">";
            m.Sujet = EncoderEntete("COMMANDE " + MajusculesAnsi(NomPartieAnsi(c.Partie)) + " " + motDePasse);
            m.Texte = "DEBUT\r\nFLUSH\r\nFIN\r\n";
            std::string err = envoyer(m);
            if (!err.empty()) bilan.Echec(A("commande FLUSH"), err);
        }
    }
    Progression().Terminer();
    if (!bilan.Complet()) ShowMessage(bilan.Texte());
}

} // namespace qorvel
