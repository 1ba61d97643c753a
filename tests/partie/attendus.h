// Expected files of the whole-game tests, kept under tests/partie/doree. A test
// compares what it obtained with the stored file byte for byte; with the
// environment variable QORVEL_REGENERER=1 it writes the file instead (and the
// test is marked skipped), so that scripts/golden.sh renews every expected file
// in one run and git diff shows what changed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/atomique.h"
#include "data/platform.h"

namespace qorvel::test {

inline bool Regenerer() {
    const char* r = std::getenv("QORVEL_REGENERER");
    return r && std::string(r) == "1";
}

inline std::string CheminAttendu(const std::string& nom) { return std::string(QORVEL_TEST_DATA) + "/doree/" + nom; }

// The first line where two texts differ, for the failure message.
inline std::string PremiereDifference(const std::string& a, const std::string& b) {
    size_t i = 0, ligne = 1, debut = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) {
        if (a[i] == '\n') {
            ++ligne;
            debut = i + 1;
        }
        ++i;
    }
    auto extrait = [&](const std::string& s) {
        const size_t fin = s.find('\n', debut);
        return s.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
    };
    return "line " + std::to_string(ligne) + ":\n  obtained: " + extrait(a) + "\n  expected: " + extrait(b);
}

// Compares (or, when regenerating, writes) one expected file; true when equal.
inline bool ComparerAttendu(const std::string& nom, const std::string& obtenu) {
    const std::string chemin = CheminAttendu(nom);
    if (Regenerer()) {
        EcrireFichierAtomique(chemin, obtenu);
        return true;
    }
    if (!FichierExiste(chemin)) {
        ADD_FAILURE() << "missing expected file " << chemin << " (scripts/golden.sh writes it)";
        return false;
    }
    const std::string attendu = LireFichier(chemin);
    if (obtenu == attendu) return true;
    ADD_FAILURE() << nom << " differs from " << chemin << ", " << PremiereDifference(obtenu, attendu)
                  << "\n(scripts/golden.sh rewrites the expected files; git diff shows the change)";
    return false;
}

} // namespace qorvel::test
