// The game's lock, the commit of an evaluation's files and its recovery.
#include "acces.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <set>

#include "atomique.h"
#include "codepage.h"
#include "platform.h"
#include "store.h"
#include "temporaires.h"
#include "types.h"

namespace qorvel {

namespace {

constexpr const char* SuffixeVerrou = ".verrou";
constexpr const char* SuffixeNote = ".encours";
// A note of the present form ends with a check of its own bytes; the two earlier
// forms (which name the game file by two kinds of hash) have none.
constexpr const char* EnteteNote = "QORVEL ENCOURS 3";
constexpr const char* EnteteNoteXx = "QORVEL ENCOURS 2";
constexpr const char* EnteteNoteFnv = "QORVEL ENCOURS 1";
constexpr const char* LigneControle = "controle\t";
// A note that cannot be read or trusted is kept under this name, for the master.
constexpr const char* SuffixeMiseDeCote = ".illisible";
constexpr unsigned long long TailleNoteMax = 1 << 20;

void Renommer(const std::string& de, const std::string& vers) {
    if (::rename(de.c_str(), vers.c_str()) != 0) ErreurFichier("Impossible de remplacer le fichier", vers, errno);
}

bool Present(const std::string& chemin) {
    struct stat st;
    return ::lstat(chemin.c_str(), &st) == 0;
}

// The hashes that tell the new game file from the old one. A note of the first
// form names it by a byte-serial FNV-1a; the second form, written now, by a hash
// that reads eight bytes at a time in four independent lanes (the xxHash64
// scheme), some twenty times faster on a game file of many turns. Notes of the
// first form are still read, so that a commit stopped before an update finishes.
unsigned long long EmpreinteFnv(const std::string& octets) {
    unsigned long long h = 14695981039346656037ULL;
    for (unsigned char c : octets) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

namespace xx {
constexpr uint64_t P1 = 0x9E3779B185EBCA87ULL, P2 = 0xC2B2AE3D27D4EB4FULL, P3 = 0x165667B19E3779F9ULL,
                   P4 = 0x85EBCA77C2B2AE63ULL, P5 = 0x27D4EB2F165667C5ULL;
constexpr uint64_t Rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
// Little-endian whatever the machine, so that a note means the same everywhere.
uint64_t Lire64(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
uint64_t Lire32(const unsigned char* p) {
    return static_cast<uint64_t>(p[0]) | static_cast<uint64_t>(p[1]) << 8 | static_cast<uint64_t>(p[2]) << 16 |
           static_cast<uint64_t>(p[3]) << 24;
}
uint64_t Tour(uint64_t acc, uint64_t v) { return Rotl(acc + v * P2, 31) * P1; }
uint64_t Fondre(uint64_t h, uint64_t v) { return (h ^ Tour(0, v)) * P1 + P4; }
} // namespace xx

unsigned long long Empreinte(const std::string& octets) {
    using namespace xx;
    const auto* p = reinterpret_cast<const unsigned char*>(octets.data());
    const unsigned char* const fin = p + octets.size();
    uint64_t h;
    if (octets.size() >= 32) {
        uint64_t v1 = P1 + P2, v2 = P2, v3 = 0, v4 = 0 - P1;
        for (; fin - p >= 32; p += 32) {
            v1 = Tour(v1, Lire64(p));
            v2 = Tour(v2, Lire64(p + 8));
            v3 = Tour(v3, Lire64(p + 16));
            v4 = Tour(v4, Lire64(p + 24));
        }
        h = Rotl(v1, 1) + Rotl(v2, 7) + Rotl(v3, 12) + Rotl(v4, 18);
        h = Fondre(Fondre(Fondre(Fondre(h, v1), v2), v3), v4);
    } else {
        h = P5;
    }
    h += octets.size();
    for (; fin - p >= 8; p += 8) h = Rotl(h ^ Tour(0, Lire64(p)), 27) * P1 + P4;
    if (fin - p >= 4) {
        h = Rotl(h ^ (Lire32(p) * P1), 23) * P2 + P3;
        p += 4;
    }
    for (; p < fin; ++p) h = Rotl(h ^ (*p * P5), 11) * P1;
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    h *= P3;
    h ^= h >> 32;
    return h;
}

// Does the game file hold that content?
bool PartieEst(const std::string& chemin, unsigned long long taille, unsigned long long empreinte, bool fnv = false) {
    struct stat st;
    if (::stat(chemin.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (static_cast<unsigned long long>(st.st_size) != taille) return false;
    const std::string contenu = LireFichier(chemin);
    return (fnv ? EmpreinteFnv(contenu) : Empreinte(contenu)) == empreinte;
}

std::vector<std::string> Champs(const std::string& ligne) {
    std::vector<std::string> r;
    size_t debut = 0;
    for (;;) {
        size_t fin = ligne.find('\t', debut);
        r.push_back(ligne.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut));
        if (fin == std::string::npos) return r;
        debut = fin + 1;
    }
}

// A name the note may hold: a file of the game's folder.
bool NomSimple(const std::string& nom) {
    return !nom.empty() && nom != "." && nom != ".." && nom.find('/') == std::string::npos;
}

// The mark of the earlier versions' temporary files: <name>.tmp-XXXXXX. Only a
// note that such a version wrote names them; nothing else takes them for this
// program's own.
constexpr std::string_view MarqueAncienne = ".tmp-";

// A note set aside: <game>.QOR.encours.illisible, or with "-2", "-3"... after it.
bool EstNoteMiseDeCote(const std::string& nom) {
    const std::string marque = std::string(SuffixeNote) + SuffixeMiseDeCote;
    const size_t p = nom.rfind(marque);
    if (p == std::string::npos || p == 0) return false;
    const std::string reste = nom.substr(p + marque.size());
    return reste.empty() || (reste.size() >= 2 && reste[0] == '-' &&
                             reste.find_first_not_of("0123456789", 1) == std::string::npos);
}

std::string Hex(unsigned long long v) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "%llx", v);
    return hex;
}

// What a note says: the game file's new content and, in order, the files to put
// in place (cible, temporary file) or to remove (cible, ""). A note that cannot
// be read at all says nothing; a damaged one (its check fails, a line cannot be
// read) says what could still be read of it.
struct Note {
    enum class Etat { Illisible, Endommagee, Valide } etat = Etat::Illisible;
    std::string raison; // why it is not valid (ANSI)
    int forme = 0;      // 1, 2 or 3, from its first line
    bool partieLue = false;
    unsigned long long taille = 0, empreinte = 0;
    std::vector<std::pair<std::string, std::string>> fichiers;
    size_t lignesIllisibles = 0;
    bool coupee = false; // its end is missing
    timespec date{0, 0}; // when it was last changed
    // The temporary file of cible in the form this note's version wrote.
    bool TemporaireDe(const std::string& temp, const std::string& cible) const {
        return forme == 3 ? EstTemporaireDe(temp, cible) : EstTemporaireDe(temp, cible, MarqueAncienne);
    }
};

Note LireTexteNote(const std::string& texte) {
    Note n;
    std::vector<std::string> lignes = LignesTexte(texte);
    if (texte.empty()) {
        n.raison = A("elle est vide");
        return n;
    }
    if (lignes.empty() || (lignes[0] != EnteteNote && lignes[0] != EnteteNoteXx && lignes[0] != EnteteNoteFnv)) {
        n.raison = A("sa première ligne n'est pas celle d'une note de ce programme");
        return n;
    }
    n.forme = lignes[0] == EnteteNote ? 3 : lignes[0] == EnteteNoteXx ? 2 : 1;
    n.etat = Note::Etat::Valide;
    auto endommagee = [&n](const std::string& raison) {
        if (n.etat == Note::Etat::Valide) n.raison = raison;
        n.etat = Note::Etat::Endommagee;
    };
    if (n.forme == 3) {
        // Its last line holds the hash of every byte before it.
        const std::string controle = LigneControle;
        const size_t p = texte.rfind("\n" + controle);
        bool juste = false;
        if (p != std::string::npos) {
            const std::string valeur = texte.substr(p + 1 + controle.size());
            juste = !valeur.empty() && valeur.back() == '\n' &&
                    valeur.substr(0, valeur.size() - 1) == Hex(Empreinte(texte.substr(0, p + 1)));
            lignes = LignesTexte(texte.substr(0, p + 1));
        }
        n.coupee = p == std::string::npos;
        if (n.coupee)
            endommagee(A("elle est coupée (sa dernière ligne, qui la contrôle, manque)"));
        else if (!juste)
            endommagee(A("son contrôle ne correspond pas à son contenu"));
    }
    const std::vector<std::string> partie = lignes.size() >= 2 ? Champs(lignes[1]) : std::vector<std::string>{};
    if (partie.size() == 3 && partie[0] == "partie") {
        try {
            size_t fin1 = 0, fin2 = 0;
            n.taille = std::stoull(partie[1], &fin1);
            n.empreinte = std::stoull(partie[2], &fin2, 16);
            n.partieLue = fin1 == partie[1].size() && fin2 == partie[2].size();
        } catch (const std::exception&) {
        }
    }
    if (!n.partieLue) endommagee(A("sa ligne qui désigne le fichier de partie est illisible"));
    for (size_t i = 2; i < lignes.size(); ++i) {
        const std::vector<std::string> c = Champs(lignes[i]);
        if (c.size() == 3 && c[0] == "ecrire" && NomSimple(c[1]) && NomSimple(c[2])) {
            n.fichiers.emplace_back(c[1], c[2]);
        } else if (c.size() == 2 && c[0] == "effacer" && NomSimple(c[1])) {
            n.fichiers.emplace_back(c[1], "");
        } else {
            ++n.lignesIllisibles;
            endommagee(A("une de ses lignes est illisible"));
        }
    }
    return n;
}

// The note is read only when it is a regular file of a note's size; never
// through a link.
Note LireNote(const std::string& chemin) {
    Note n;
    struct stat st;
    if (::lstat(chemin.c_str(), &st) != 0) {
        n.raison = TexteErreurSysteme(errno);
        return n;
    }
    // Whatever it is, what its evaluation left is no newer than it.
    n.date = st.st_mtim;
    if (S_ISDIR(st.st_mode)) {
        n.raison = A("c'est un dossier");
        return n;
    }
    if (!S_ISREG(st.st_mode)) {
        n.raison = A("ce n'est pas un fichier ordinaire");
        return n;
    }
    if (static_cast<unsigned long long>(st.st_size) > TailleNoteMax) {
        n.raison = A("elle fait ") + std::to_string(st.st_size) + A(" octets, plus que les ") +
                   std::to_string(TailleNoteMax) + A(" d'une note");
        return n;
    }
    std::string texte;
    try {
        texte = LireFichier(chemin, TailleNoteMax);
    } catch (const std::exception& e) {
        n.raison = e.what();
        return n;
    }
    const timespec date = n.date;
    n = LireTexteNote(texte);
    n.date = date;
    return n;
}

// ---- The locks this program holds.
struct Verrou {
    std::string chemin;
    dev_t dev = 0;
    ino_t ino = 0;
    int fd = -1;
    int compte = 0;
    bool retirer = true; // the file is removed when the last holder lets go
};
std::vector<Verrou> verrous;

Verrou* VerrouTenu(const std::string& chemin) {
    for (Verrou& v : verrous)
        if (v.chemin == chemin) return &v;
    return nullptr;
}

void Relacher(const std::string& chemin) {
    for (auto i = verrous.begin(); i != verrous.end(); ++i) {
        if (i->chemin != chemin || --i->compte > 0) continue;
        // Removed while still locked: whoever opened it meanwhile sees it gone.
        struct stat st;
        if (i->retirer && ::stat(chemin.c_str(), &st) == 0 && st.st_dev == i->dev && st.st_ino == i->ino)
            ::unlink(chemin.c_str());
        if (i->fd >= 0) ::close(i->fd);
        verrous.erase(i);
        return;
    }
}

} // namespace

std::string MessagePartieOccupee() { return A("La partie est utilisée par un autre programme"); }

TVerrouPartie::TVerrouPartie(const std::string& nomFichier) {
    const std::string partie = CheminPartie(nomFichier);
    const std::string chemin = partie + SuffixeVerrou;
    if (Verrou* v = VerrouTenu(chemin)) {
        ++v->compte;
        tenu_ = true;
        cle_ = chemin;
        return;
    }
    // A holder removes the file when it lets go: a lock taken on a file that is no
    // longer the one of that name is taken again on the new one.
    for (int essai = 0; essai < 100 && !tenu_; ++essai) {
        Verrou v;
        v.chemin = chemin;
        v.fd = ::open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (v.fd < 0 && (errno == EACCES || errno == EROFS)) {
            // A folder this program cannot write: it cannot write the game either,
            // and the command meets the store's own refusal. An existing lock file
            // is still honoured.
            v.retirer = false;
            v.fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (v.fd < 0) {
                v.compte = 1;
                verrous.push_back(v);
                tenu_ = true;
                cle_ = chemin;
                return;
            }
        }
        if (v.fd < 0) ErreurFichier("Impossible de créer le fichier", chemin, errno);
        struct stat st;
        if (::fstat(v.fd, &st) != 0) {
            const int e = errno;
            ::close(v.fd);
            ErreurFichier("Impossible de lire le fichier", chemin, e);
        }
        v.dev = st.st_dev;
        v.ino = st.st_ino;
        // The same file under another name: this program holds it already.
        for (Verrou& autre : verrous) {
            if (autre.fd < 0 || autre.dev != v.dev || autre.ino != v.ino) continue;
            ::close(v.fd);
            ++autre.compte;
            tenu_ = true;
            cle_ = autre.chemin;
            return;
        }
        if (::flock(v.fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            ::close(v.fd);
            if (e == EWOULDBLOCK) return;
            if (e != ENOLCK && e != EINVAL && e != EOPNOTSUPP) ErreurFichier("Impossible de verrouiller le fichier", chemin, e);
            // A file system without locks: the program runs as it did without them.
            v.fd = -1;
            v.retirer = false;
        } else {
            struct stat present;
            if (::stat(chemin.c_str(), &present) != 0 || present.st_dev != v.dev || present.st_ino != v.ino) {
                ::close(v.fd);
                continue;
            }
        }
        v.compte = 1;
        verrous.push_back(v);
        tenu_ = true;
        cle_ = chemin;
    }
    if (!tenu_) return;
    try {
        timespec maintenant{};
        ::clock_gettime(CLOCK_REALTIME, &maintenant);
        RecupererPartie(partie);
        // What writes stopped earlier left in the folder (an editor's save, a
        // report run, an evaluation).
        NettoyerTemporaires(DossierDe(partie), maintenant);
    } catch (...) {
        Relacher(cle_);
        tenu_ = false;
        throw;
    }
}

TVerrouPartie::~TVerrouPartie() {
    if (tenu_) Relacher(cle_);
}

bool TVerrouPartie::Obtenu() const {
    if (!tenu_) ShowMessage(MessagePartieOccupee());
    return tenu_;
}

void RemettreEnOrdre(const std::string& nomFichier) {
    // Without a game file there is nothing to put in order, and the read that
    // follows says why.
    struct stat st;
    if (::stat(CheminPartie(nomFichier).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    // What the recovery has to say, and why it failed, comes once the lock is let go.
    MessagesApresLeVerrou([&] { TVerrouPartie verrou(nomFichier); }, ErreurSousVerrou::Montree);
}

namespace {

std::string Liste(const std::vector<std::string>& noms) {
    std::string r;
    for (const std::string& n : noms) r += (r.empty() ? "" : ", ") + CheminAffiche(n);
    return r;
}

// A note that cannot be trusted is kept for the master under a name that says so
// (an empty folder in its place is removed when retirerVide: nothing is kept
// for it). Returns what was done, for the message.
std::string MettreDeCote(const std::string& note, bool retirerVide = true) {
    struct stat st;
    if (retirerVide && ::lstat(note.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::rmdir(note.c_str()) == 0)
        return A("Ce dossier vide a été retiré.");
    std::string autre = note + SuffixeMiseDeCote;
    for (int i = 2; Present(autre); ++i) autre = note + SuffixeMiseDeCote + "-" + std::to_string(i);
    Renommer(note, autre);
    return A("Elle a été mise de côté sous le nom ") + CheminAffiche(autre) + ".";
}

// Two names that a folder may not tell apart (their case aside).
bool Pareil(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// What a note may never touch: the game file, its note and its lock (under any
// case of their names).
bool Protege(const std::string& cheminPartie, const std::string& nom) {
    const std::string partie = NomDe(cheminPartie);
    return Pareil(nom, partie) || Pareil(nom, partie + SuffixeNote) || Pareil(nom, partie + SuffixeVerrou);
}

bool Ordinaire(const std::string& chemin) {
    struct stat st;
    return ::lstat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// a is earlier than b.
bool Avant(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The names of a folder ("." and ".." among them); none when it cannot be read.
std::vector<std::string> NomsDuDossier(const std::string& dossier) {
    std::vector<std::string> noms;
    DIR* d = ::opendir(dossier.c_str());
    if (!d) return noms;
    while (dirent* e = ::readdir(d)) noms.emplace_back(e->d_name);
    ::closedir(d);
    return noms;
}

// An evaluation writes every file its note names before the note: the temporary
// files it may have left are those last changed no later than the note. A note
// that lost lines no longer names them all, so that all of those stay while the
// note is in the folder. The targets (sorted) of those that stand in the folder.
std::vector<std::string> CiblesDesTemporairesAvant(const std::string& dossier, const timespec& note) {
    std::vector<std::string> cibles;
    for (const std::string& nom : NomsDuDossier(dossier)) {
        const std::string cible = CibleDuTemporaire(nom);
        struct stat st;
        if (cible.empty() || ::lstat(Joindre(dossier, nom).c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            Avant(note, st.st_mtim))
            continue;
        cibles.push_back(cible);
    }
    std::sort(cibles.begin(), cibles.end());
    return cibles;
}

// What becomes of one line of a note, decided from the note and the folder before
// anything is done.
struct Sort {
    enum class Action {
        Rien,     // nothing is left to do (put in place or removed before the stop)
        Placer,   // its temporary file takes the target's name
        Effacer,  // the target is removed
        Defaire,  // the commit is undone: its temporary file goes, the target stays
        Laisser,  // the target stays as it is, for the master to check
        Refuser,  // what the line asks is not done; refus says why
    } action = Action::Rien;
    enum class Refus {
        Protege,           // the target is the game file, its note or its lock
        CibleSpeciale,     // the target to remove is no regular file
        PasTemporaire,     // the file to put in place is not of the temporary form of its target
        TemporaireSpecial, // the file to put in place is no regular file
    } refus = Refus::Protege;
    std::string nom;           // the target as the note names it
    std::string cible, source; // paths (source: the temporary file, "" for a removal)
    bool fait = false;         // Placer, Effacer and Defaire: done
};

// Only a regular file of the note's temporary form beside its target is put in
// place or dropped, and only a regular file is removed; never the game file, its
// note or its lock. The lines of a note that is not whole are finished only when
// the game file is the one it announces, and what they would remove stays.
Sort Decider(const Note& n, const std::string& cheminPartie, bool nouvelle, const std::string& nom,
             const std::string& temp) {
    using Ac = Sort::Action;
    using R = Sort::Refus;
    const std::string dossier = DossierDe(cheminPartie);
    Sort s;
    s.nom = nom;
    s.cible = Joindre(dossier, nom);
    s.source = temp.empty() ? std::string() : Joindre(dossier, temp);
    const bool valide = n.etat == Note::Etat::Valide;
    const bool temporaire = !temp.empty() && n.TemporaireDe(temp, nom);
    auto refuser = [&s](R r) {
        s.action = Ac::Refuser;
        s.refus = r;
        return s;
    };
    if (!nouvelle) {
        // The files of a damaged note stay with it, for the master.
        s.action = valide && temporaire && Ordinaire(s.source) ? Ac::Defaire : Ac::Laisser;
        return s;
    }
    if (Protege(cheminPartie, nom)) return refuser(R::Protege);
    if (temp.empty()) {
        // A damaged note may name a file wrongly: what it would remove stays.
        if (!valide) s.action = Present(s.cible) ? Ac::Laisser : Ac::Rien;
        else if (Ordinaire(s.cible)) s.action = Ac::Effacer;
        else if (Present(s.cible)) return refuser(R::CibleSpeciale);
        return s;
    }
    if (!temporaire) return refuser(R::PasTemporaire);
    if (Ordinaire(s.source)) s.action = Ac::Placer;
    else if (Present(s.source)) return refuser(R::TemporaireSpecial);
    // Put in place before the stop, or lost: a damaged note cannot tell.
    else if (!valide) s.action = Ac::Laisser;
    return s;
}

// Does what each line's fate asks. Every line is tried; the texts of the
// failures, one a line.
std::string Appliquer(std::vector<Sort>& sorts) {
    std::string erreurs;
    for (Sort& s : sorts) {
        try {
            switch (s.action) {
            case Sort::Action::Placer: Renommer(s.source, s.cible); break;
            case Sort::Action::Effacer: EffacerFichier(s.cible); break;
            case Sort::Action::Defaire: EffacerFichier(s.source); break;
            default: continue;
            }
            s.fait = true;
        } catch (const std::exception& e) {
            erreurs += (erreurs.empty() ? "" : "\r") + std::string(e.what());
        }
    }
    return erreurs;
}

// What a note that is not whole keeps in the folder: every temporary file as old
// as it, named by the files they stand beside.
std::string TexteTemporairesGardes(const std::vector<std::string>& temporaires) {
    return A("Les fichiers temporaires de l'évaluation qui n'ont pas été mis en place restent dans le dossier "
             "tant que la note y est") +
           (temporaires.empty() ? std::string(".") : A(" ; il en reste à côté de : ") + Liste(temporaires) + ".");
}

// The message of a recovery from the fate of each line of its note (empty when
// there is nothing to say: a whole note all of whose lines were followed). fait:
// what became of a note that is not whole; temporaires: the targets whose
// temporary file it leaves in the folder.
std::string TexteRecuperation(const Note& n, const std::string& note, const std::string& cheminPartie,
                              bool nouvelle, const std::vector<Sort>& sorts, const std::string& fait,
                              const std::vector<std::string>& temporaires) {
    std::vector<std::string> achevees, restees, refus;
    for (const Sort& s : sorts) {
        if (s.action == Sort::Action::Placer && s.fait) achevees.push_back(s.nom);
        if (s.action == Sort::Action::Laisser || s.action == Sort::Action::Defaire) restees.push_back(s.nom);
        if (s.action != Sort::Action::Refuser) continue;
        switch (s.refus) {
        case Sort::Refus::Protege:
            refus.push_back(A("Le fichier ") + CheminAffiche(s.cible) +
                            A(" est celui de la partie, de sa note ou de son verrou : il est resté tel quel."));
            break;
        case Sort::Refus::CibleSpeciale:
            refus.push_back(A("Le fichier ") + CheminAffiche(s.cible) +
                            A(" n'est pas un fichier ordinaire : il n'a pas été effacé."));
            break;
        case Sort::Refus::PasTemporaire:
            refus.push_back(A("Le fichier ") + CheminAffiche(s.source) + A(" n'est pas un fichier temporaire de ") +
                            CheminAffiche(s.cible) + A(" : il n'a pas été mis à sa place."));
            break;
        case Sort::Refus::TemporaireSpecial:
            refus.push_back(A("Le fichier ") + CheminAffiche(s.source) +
                            A(" n'est pas un fichier ordinaire : il n'a pas été mis à sa place."));
            break;
        }
    }
    const std::string titre = A("La note ") + CheminAffiche(note) + A(" d'une évaluation interrompue ");
    if (n.etat == Note::Etat::Valide) {
        if (refus.empty()) return "";
        std::string texte = titre + A("demandait ce qui n'a pas été fait :");
        for (const std::string& r : refus) texte += "\r" + r;
        return texte;
    }
    std::string texte = titre + A("est endommagée : ") + n.raison + ".\r" + fait;
    if (nouvelle) {
        texte += A("\rLe fichier de partie est celui qu'elle annonce");
        texte += achevees.empty() ? A(" ; aucun fichier n'a été achevé.")
                                  : A(" ; achevés d'après leurs fichiers temporaires : ") + Liste(achevees) + ".";
        if (!restees.empty() || n.lignesIllisibles > 0) {
            texte += A("\rN'ont pu être achevés, à vérifier : ") + Liste(restees);
            if (n.lignesIllisibles > 0)
                texte += (restees.empty() ? "" : A(", et ")) + A("ce que nomment ") +
                         std::to_string(n.lignesIllisibles) + A(" ligne(s) illisible(s) de la note");
            texte += ".";
        }
        if (n.coupee) texte += A("\rCe qu'elle nommait après sa dernière ligne n'est pas connu et n'a pu être achevé.");
    } else {
        // Whether its announce of the game file is what the damage touched,
        // the note cannot tell.
        texte += n.partieLue ? A("\rLe fichier de partie n'est pas celui qu'elle annonce, ou cette annonce est endommagée")
                             : A("\rElle ne dit plus quel fichier de partie elle annonce");
        texte += A(" : rien n'a été mis en place.");
        if (!restees.empty())
            texte += A("\rSi l'évaluation avait déjà remplacé ") + CheminAffiche(cheminPartie) +
                     A(", ces fichiers sont restés ceux d'avant : ") + Liste(restees) + ".";
    }
    for (const std::string& r : refus) texte += "\r" + r;
    return texte + "\r" + TexteTemporairesGardes(temporaires);
}

// The message of a recovery from a note that cannot be read at all: what it
// announced is unknown, and so is whether the evaluation had replaced the game
// file. The game file takes its place first: its temporary file gone while
// others stand, it was replaced, and the files beside those are as they were
// before; evaluating its last turn again makes them agree.
std::string TexteNoteIllisible(const Note& n, const std::string& note, const std::string& cheminPartie,
                               const std::string& fait, const std::vector<std::string>& temporaires) {
    std::string texte = A("La note ") + CheminAffiche(note) + A(" d'une évaluation interrompue ne peut pas être lue : ") +
                        n.raison + ".\r" + fait + A("\rLa partie est celle que contient ") +
                        CheminAffiche(cheminPartie) + A(" ; ce que la note annonçait n'est pas connu.");
    if (temporaires.empty()) return texte + A("\rAucun fichier temporaire de l'évaluation ne reste dans le dossier.");
    texte += "\r" + TexteTemporairesGardes(temporaires) +
             A("\rCes fichiers peuvent être plus anciens que le fichier de partie.");
    const std::string partie = NomDe(cheminPartie);
    if (std::any_of(temporaires.begin(), temporaires.end(), [&](const std::string& c) { return Pareil(c, partie); }))
        return texte;
    TEmpreintePartie e;
    bool lu = false;
    try {
        const size_t n = cheminPartie.size() - std::string_view(ExtensionPartie).size();
        lu = EmpreintePartie(cheminPartie.substr(0, n), e) && e.DernierTour >= 0 && e.DernierTour <= MaxTours;
    } catch (const std::exception&) {
    }
    return texte + A("\rLe fichier temporaire de ") + CheminAffiche(cheminPartie) +
           A(" n'est plus là : l'évaluation, qui le met en place en premier, l'avait remplacé. Évaluer de nouveau ") +
           (lu ? A("le tour ") + std::to_string(e.DernierTour) + A(", le dernier de la partie,")
               : A("le dernier tour de la partie")) +
           A(" remet ces fichiers en accord avec lui.");
}

} // namespace

bool RecupererPartie(const std::string& cheminPartie) {
    const std::string note = cheminPartie + SuffixeNote;
    if (!Present(note)) return false;
    const std::string dossier = DossierDe(cheminPartie);
    const Note n = LireNote(note);
    if (n.etat == Note::Etat::Illisible) {
        // Nothing can be learnt from it: the game is what the game file holds, and
        // nothing is put in place or removed. The temporary files its evaluation
        // may have left (every one as old as it) stay while it is set aside, for
        // the master; an empty folder in its place goes when there are none.
        const std::vector<std::string> temporaires = CiblesDesTemporairesAvant(dossier, n.date);
        const std::string fait = MettreDeCote(note, temporaires.empty());
        SynchroniserDossier(dossier);
        ShowMessage(TexteNoteIllisible(n, note, cheminPartie, fait, temporaires));
        return true;
    }
    const bool valide = n.etat == Note::Etat::Valide;
    // The evaluation that wrote the note went as far as its game file: its other
    // files follow; otherwise they are dropped, as if it had never run. A damaged
    // note names the game file by a hash that a damage cannot make match.
    const bool nouvelle = n.partieLue && PartieEst(cheminPartie, n.taille, n.empreinte, n.forme == 1);
    // Every line is tried; one that cannot follow is named, and the note goes all
    // the same, so that it never stops the game for good.
    std::vector<Sort> sorts;
    for (const auto& [cible, temp] : n.fichiers) sorts.push_back(Decider(n, cheminPartie, nouvelle, cible, temp));
    const std::string erreurs = Appliquer(sorts);
    SynchroniserDossier(dossier);
    std::string fait;
    if (valide)
        EffacerFichier(note);
    else
        fait = MettreDeCote(note);
    SynchroniserDossier(dossier);
    const std::string texte = TexteRecuperation(n, note, cheminPartie, nouvelle, sorts, fait,
                                                valide ? std::vector<std::string>{}
                                                       : CiblesDesTemporairesAvant(dossier, n.date));
    if (!texte.empty()) ShowMessage(texte);
    if (!erreurs.empty()) throw RunTimeError(erreurs);
    return true;
}

namespace {

// The game file whose note (<game>.QOR.encours, or set aside) has that name, ""
// when it is no note's name.
std::string PartieDeLaNote(const std::string& nom) {
    const std::string suffixe = SuffixeNote;
    size_t fin = std::string::npos;
    if (nom.size() > suffixe.size() && nom.compare(nom.size() - suffixe.size(), suffixe.size(), suffixe) == 0)
        fin = nom.size() - suffixe.size();
    else if (EstNoteMiseDeCote(nom))
        fin = nom.rfind(suffixe + SuffixeMiseDeCote);
    return fin == std::string::npos ? std::string() : nom.substr(0, fin);
}

// A game file of the folder: a regular file with the game files' extension.
bool EstFichierDePartie(const std::string& dossier, const std::string& nom) {
    return !NomDePartie(nom).empty() && Ordinaire(Joindre(dossier, nom));
}

} // namespace

void NettoyerTemporaires(const std::string& dossier, const timespec& avant) {
    const std::vector<std::string> noms = NomsDuDossier(dossier);
    // The files an unfinished commit of any game of the folder still needs, and
    // those a damaged note set aside names (kept for the master as long as it is).
    // A file of the master's named as a note, beside no game file, is none.
    std::set<std::string> gardes;
    // A note set aside that is not whole (damaged, or unreadable) no longer names
    // all its files: every temporary file as old as it stays
    // (CiblesDesTemporairesAvant).
    timespec derniere{0, 0};
    bool uneNonEntiere = false;
    for (const std::string& nom : noms) {
        const std::string partie = PartieDeLaNote(nom);
        if (partie.empty() || !EstFichierDePartie(dossier, partie)) continue;
        const Note n = LireNote(Joindre(dossier, nom));
        // A note that cannot be read and is not yet set aside: nothing is removed
        // until a recovery has seen it.
        if (n.etat == Note::Etat::Illisible && !EstNoteMiseDeCote(nom)) return;
        for (const auto& f : n.fichiers) gardes.insert(f.second);
        if (n.etat == Note::Etat::Valide) continue;
        if (!uneNonEntiere || Avant(derniere, n.date)) derniere = n.date;
        uneNonEntiere = true;
    }
    for (const std::string& nom : noms) {
        if (!EstNomTemporaire(nom) || gardes.count(nom)) continue;
        RetirerSiLibre(AT_FDCWD, Joindre(dossier, nom), [&](const struct stat& st) {
            return Avant(st.st_mtim, avant) && (!uneNonEntiere || Avant(derniere, st.st_mtim));
        });
    }
}

// ---- The commit.

struct TValidationPartie::Element {
    std::string cible;
    TFichierAtomique* fichier = nullptr; // nullptr: the file is removed
    bool confie = false;
};

TValidationPartie::TValidationPartie(const std::string& cheminPartie)
    : partie_(cheminPartie), note_(cheminPartie + SuffixeNote) {}

namespace {

// A file the commit may replace or remove: in the game's folder, and no folder.
void VerifierCible(const std::string& partie, const std::string& chemin) {
    if (DossierDe(chemin) != DossierDe(partie) || !NomSimple(NomDe(chemin)))
        throw RunTimeError(A("Le fichier ") + CheminAffiche(chemin) +
                           A(" n'est pas dans le dossier de la partie ") + CheminAffiche(partie));
    struct stat st;
    if (::lstat(chemin.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw RunTimeError(A("Le fichier ") + CheminAffiche(chemin) + A(" n'est pas un fichier ordinaire"));
}

} // namespace

void TValidationPartie::Ecrire(const std::string& chemin, const std::string& contenu) {
    VerifierCible(partie_, chemin);
    auto f = std::make_unique<TFichierAtomique>();
    f->Ouvrir(chemin);
    f->Ecrire(contenu);
    // Whole now, on the disk with the note (Durcir).
    f->Preparer(Durabilite::Cache);
    elements_.push_back({chemin, f.get(), false});
    propres_.push_back(std::move(f));
}

void TValidationPartie::Confier(TFichierAtomique& fichier) {
    if (!fichier.Ouvert()) return;
    // A folder of that name: the owner will say that the file cannot be put in
    // place; the commit does not wait for it.
    struct stat st;
    if (::lstat(fichier.Chemin().c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    VerifierCible(partie_, fichier.Chemin());
    fichier.Preparer(Durabilite::Cache);
    elements_.push_back({fichier.Chemin(), &fichier, true});
}

void TValidationPartie::Effacer(const std::string& chemin) {
    VerifierCible(partie_, chemin);
    elements_.push_back({chemin, nullptr, false});
}

void TValidationPartie::Annoncer(const std::string& nouveauContenu, TFichierAtomique* partie) {
    taille_ = nouveauContenu.size();
    empreinte_ = Empreinte(nouveauContenu);
    std::string texte = std::string(EnteteNote) + "\npartie\t" + std::to_string(taille_) + "\t" + Hex(empreinte_) + "\n";
    for (const Element& e : elements_) {
        if (e.fichier)
            texte += "ecrire\t" + NomDe(e.cible) + "\t" + NomDe(e.fichier->Temporaire()) + "\n";
        else
            texte += "effacer\t" + NomDe(e.cible) + "\n";
    }
    // Its own check: a note damaged later is never acted on as if it were whole.
    texte += LigneControle + Hex(Empreinte(texte)) + "\n";
    // The note, the files it names and the game file's new content reach the disk
    // together, then their names do, with one flush of the folder, before the game
    // file is replaced.
    TFichierAtomique note;
    note.Ouvrir(note_);
    note.Ecrire(texte);
    note.Preparer(Durabilite::Cache);
    Durcir(&note, partie);
    note.Valider(Durabilite::Cache);
    SynchroniserDossier(DossierDe(partie_));
    annonce_ = true;
}

void TValidationPartie::Durcir(TFichierAtomique* note, TFichierAtomique* partie) {
    std::vector<TFichierAtomique*> fichiers;
    for (const Element& e : elements_)
        if (e.fichier) fichiers.push_back(e.fichier);
    if (note) fichiers.push_back(note);
    if (partie) fichiers.push_back(partie);
    RendreDurables(fichiers);
}

std::string TValidationPartie::Achever() {
    fini_ = true;
    // As the recovery does: every file is tried, the failures are told.
    std::string erreurs;
    // Each file is already on the disk: its rename waits for the folder's flush
    // below, made once for all of them before the note goes. Should the files
    // fail to reach the disk together, each is tried on its own.
    Durabilite durabilite = Durabilite::Cache;
    if (!annonce_) {
        try {
            Durcir(nullptr, nullptr);
        } catch (const std::exception& x) {
            erreurs = x.what();
            durabilite = Durabilite::Disque;
        }
    }
    for (const Element& e : elements_) {
        try {
            if (e.fichier)
                e.fichier->Valider(durabilite);
            else
                EffacerFichier(e.cible);
        } catch (const std::exception& x) {
            erreurs += (erreurs.empty() ? "" : "\r") + std::string(x.what());
        }
    }
    try {
        SynchroniserDossier(DossierDe(partie_));
        if (annonce_) EffacerFichier(note_);
        SynchroniserDossier(DossierDe(partie_));
    } catch (const std::exception& x) {
        erreurs += (erreurs.empty() ? "" : "\r") + std::string(x.what());
    }
    return erreurs;
}

void TValidationPartie::Abandonner() {
    fini_ = true;
    // The note first: without it, what is left is only temporary files.
    if (annonce_) {
        EffacerFichier(note_);
        SynchroniserDossier(DossierDe(partie_));
    }
    for (auto& f : propres_) f->Abandonner();
}

TValidationPartie::~TValidationPartie() {
    if (fini_) return;
    try {
        if (annonce_ && PartieEst(partie_, taille_, empreinte_))
            (void)Achever();
        else
            Abandonner();
    } catch (const std::exception&) {
        // The note tells the next holder of the lock what to do.
        for (const Element& e : elements_)
            if (e.fichier && !e.confie) e.fichier->Oublier();
    }
}

} // namespace qorvel
