/*
 * Looks up many file names in one folder with a single directory listing, matching names without
 * regard to ASCII case. Paths that share the first path's folder are matched against one readdir
 * pass through a multimap keyed by the upper-cased name. Paths of any other folder go to
 * TrouverFichiers one at a time. Each result list is sorted at the end.
 */
#include "dossiers.h"

#include <dirent.h>

#include <algorithm>
#include <map>

#include "platform.h"

namespace qorvel {

namespace {

// Two names match when their keys are equal: the ASCII letters in upper case
// (TrouverFichier and TrouverFichiers match so too, through this function).
std::string Cle(std::string nom) {
    // Only ASCII letters are folded, so bytes of 0x80 and above must match exactly.
    for (char& c : nom)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return nom;
}

} // namespace

std::vector<std::vector<std::string>> TrouverFichiersDUnDossier(const std::vector<std::string>& chemins, bool* lu) {
    std::vector<std::vector<std::string>> trouves(chemins.size());
    if (lu) *lu = false;
    if (chemins.empty()) return trouves;
    const std::string dossier = DossierDe(chemins.front());
    std::multimap<std::string, size_t> voulus;
    for (size_t i = 0; i < chemins.size(); ++i) {
        // Only the first path's folder is scanned, and each path in another folder costs its own
        // lookup.
        if (DossierDe(chemins[i]) != dossier) {
            trouves[i] = TrouverFichiers(chemins[i]);
            continue;
        }
        const std::string nom = NomDe(chemins[i]);
        // A path with an empty name is never matched and keeps an empty list. A multimap lets two
        // paths with the same key both receive each match.
        if (!nom.empty()) voulus.emplace(Cle(nom), i);
    }
    if (voulus.empty()) return trouves;
    DIR* d = ::opendir(dossier.c_str());
    // When the folder cannot be opened, lu stays false and the lists of that folder's paths stay
    // empty.
    if (!d) return trouves;
    if (lu) *lu = true;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        const auto [debut, fin] = voulus.equal_range(Cle(n));
        for (auto it = debut; it != fin; ++it) {
            // A path given without a folder gets bare names back, so each result keeps the form of
            // the path that asked for it.
            const bool sansDossier = chemins[it->second].find('/') == std::string::npos;
            trouves[it->second].push_back(sansDossier ? n : Joindre(dossier, n));
        }
    }
    ::closedir(d);
    // readdir gives no set order, so the lists are sorted to make the result the same on every
    // run.
    for (auto& t : trouves) std::sort(t.begin(), t.end());
    return trouves;
}

} // namespace qorvel
