#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/dossiers.h"
#include "data/platform.h"
#include "fixtures/partie.h"

namespace qorvel {
namespace {

// One scan of the folder finds for each path what TrouverFichiers finds for it
// alone: every name that matches whatever the case of its ASCII letters, sorted;
// a path of another folder is looked for there.
TEST(Dossiers, PlusieursNomsDUnDossierEnUnParcours) {
    test::DossierTemp d, autre;
    for (const char* nom : {"PART01.A01", "part01.a01", "Part01.A02", "PART01.M01", "\xc9T\xc9.A01", "PART01.A01x"})
        std::ofstream(d.Fichier(nom)) << "x";
    ASSERT_EQ(::mkdir(d.Fichier("part01.a04").c_str(), 0700), 0); // a folder is a name too
    std::ofstream(autre.Fichier("ailleurs.txt")) << "x";
    const std::vector<std::string> chemins = {
        d.Fichier("Part01.a01"), d.Fichier("PART01.A02"), d.Fichier("PART01.A03"), d.Fichier("PART01.A04"),
        d.Fichier("\xe9t\xe9.a01"), d.Fichier("\xc9t\xc9.a01"), autre.Fichier("AILLEURS.TXT"), d.Chemin() + "/",
    };
    const std::vector<std::vector<std::string>> attendus = {
        {d.Fichier("PART01.A01"), d.Fichier("part01.a01")},
        {d.Fichier("Part01.A02")},
        {},
        {d.Fichier("part01.a04")},
        {}, // accented letters keep their case
        {d.Fichier("\xc9T\xc9.A01")},
        {autre.Fichier("ailleurs.txt")},
        {},
    };
    bool lu = false;
    const auto trouves = TrouverFichiersDUnDossier(chemins, &lu);
    EXPECT_TRUE(lu);
    ASSERT_EQ(trouves.size(), chemins.size());
    for (size_t i = 0; i < chemins.size(); ++i) {
        SCOPED_TRACE(chemins[i]);
        EXPECT_EQ(trouves[i], attendus[i]);
        EXPECT_EQ(trouves[i], TrouverFichiers(chemins[i]));
    }
    EXPECT_TRUE(TrouverFichiersDUnDossier({}).empty());
    // A folder that cannot be listed says so: its paths found nothing, not that
    // nothing bears their names.
    EXPECT_EQ(TrouverFichiersDUnDossier({d.Fichier("absent/PART01.A01")}, &lu).front(), std::vector<std::string>{});
    EXPECT_FALSE(lu);
}

} // namespace
} // namespace qorvel
