// The game's lock, the commit of an evaluation's files and its recovery.
#include "acces.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <set>

#include "codepage.h"
#include "platform.h"
#include "store.h"
#include "types.h"

namespace qorvel {

namespace {

constexpr const char* SuffixeVerrou = ".verrou";
constexpr const char* SuffixeNote = ".encours";
constexpr const char* EnteteNote = "QORVEL ENCOURS 2";
constexpr const char* EnteteNoteFnv = "QORVEL ENCOURS 1";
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

// What a note says: the game file's new content and, in order, the files to put
// in place (cible, temporary file) or to remove (cible, "").
struct Note {
    bool valide = false;
    bool fnv = false; // a note of the first form
    unsigned long long taille = 0, empreinte = 0;
    std::vector<std::pair<std::string, std::string>> fichiers;
};

Note LireNote(const std::string& chemin) {
    Note n;
    const std::vector<std::string> lignes = LignesTexte(LireFichier(chemin, TailleNoteMax));
    if (lignes.size() < 2 || (lignes[0] != EnteteNote && lignes[0] != EnteteNoteFnv)) return n;
    n.fnv = lignes[0] == EnteteNoteFnv;
    const std::vector<std::string> partie = Champs(lignes[1]);
    if (partie.size() != 3 || partie[0] != "partie") return n;
    try {
        n.taille = std::stoull(partie[1]);
        n.empreinte = std::stoull(partie[2], nullptr, 16);
    } catch (const std::exception&) {
        return n;
    }
    for (size_t i = 2; i < lignes.size(); ++i) {
        const std::vector<std::string> c = Champs(lignes[i]);
        if (c.size() == 3 && c[0] == "ecrire" && NomSimple(c[1]) && EstNomTemporaire(c[2]) && NomSimple(c[2]))
            n.fichiers.emplace_back(c[1], c[2]);
        else if (c.size() == 2 && c[0] == "effacer" && NomSimple(c[1]))
            n.fichiers.emplace_back(c[1], "");
        else
            return n;
    }
    n.valide = true;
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
        RecupererPartie(partie);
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
    try {
        TVerrouPartie verrou(nomFichier);
    } catch (const std::exception& e) {
        ShowMessage(e.what());
    }
}

bool RecupererPartie(const std::string& cheminPartie) {
    const std::string note = cheminPartie + SuffixeNote;
    if (!Present(note)) return false;
    const Note n = LireNote(note);
    const std::string dossier = DossierDe(cheminPartie);
    // The evaluation that wrote the note went as far as its game file: its other
    // files follow; otherwise they are dropped, as if it had never run.
    const bool nouvelle = n.valide && PartieEst(cheminPartie, n.taille, n.empreinte, n.fnv);
    // Every file is tried; one that cannot follow is named, and the note goes
    // all the same, so that it never stops the game for good.
    std::string erreurs;
    for (const auto& [cible, temp] : n.fichiers) {
        try {
            if (!nouvelle) {
                if (!temp.empty()) EffacerFichier(Joindre(dossier, temp));
            } else if (temp.empty()) {
                EffacerFichier(Joindre(dossier, cible));
            } else if (Present(Joindre(dossier, temp))) {
                Renommer(Joindre(dossier, temp), Joindre(dossier, cible));
            }
        } catch (const std::exception& e) {
            erreurs += (erreurs.empty() ? "" : "\r") + std::string(e.what());
        }
    }
    SynchroniserDossier(dossier);
    EffacerFichier(note);
    SynchroniserDossier(dossier);
    if (!erreurs.empty()) throw RunTimeError(erreurs);
    return true;
}

void NettoyerTemporaires(const std::string& dossier, const timespec& avant) {
    DIR* d = ::opendir(dossier.c_str());
    if (!d) return;
    std::vector<std::string> noms;
    while (dirent* e = ::readdir(d)) noms.emplace_back(e->d_name);
    ::closedir(d);
    // The files an unfinished commit of any game of the folder still needs.
    std::set<std::string> gardes;
    const std::string suffixe = SuffixeNote;
    for (const std::string& nom : noms) {
        if (nom.size() <= suffixe.size() || nom.compare(nom.size() - suffixe.size(), suffixe.size(), suffixe) != 0)
            continue;
        try {
            for (const auto& f : LireNote(Joindre(dossier, nom)).fichiers) gardes.insert(f.second);
        } catch (const std::exception&) {
            return; // a note that cannot be read: nothing is removed
        }
    }
    for (const std::string& nom : noms) {
        if (!EstNomTemporaire(nom) || gardes.count(nom)) continue;
        const std::string chemin = Joindre(dossier, nom);
        struct stat st;
        if (::lstat(chemin.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const timespec& m = st.st_mtim;
        if (m.tv_sec > avant.tv_sec || (m.tv_sec == avant.tv_sec && m.tv_nsec >= avant.tv_nsec)) continue;
        const int fd = ::open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat ouvert;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &ouvert) == 0 && ouvert.st_ino == st.st_ino &&
            ouvert.st_dev == st.st_dev)
            ::unlink(chemin.c_str());
        ::close(fd);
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
    char hex[32];
    std::snprintf(hex, sizeof hex, "%llx", empreinte_);
    std::string texte = std::string(EnteteNote) + "\npartie\t" + std::to_string(taille_) + "\t" + hex + "\n";
    for (const Element& e : elements_) {
        if (e.fichier)
            texte += "ecrire\t" + NomDe(e.cible) + "\t" + NomDe(e.fichier->Temporaire()) + "\n";
        else
            texte += "effacer\t" + NomDe(e.cible) + "\n";
    }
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
