#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/platform.h"
#include "engine/apipoints.h"
#include "engine/contacts.h"
#include "fixtures/partie.h"
#include "test_phases_etat.h"

namespace qorvel {
namespace {

using essai::Univers;

void Ecrire(const std::string& chemin, const std::string& contenu) {
    std::ofstream f(chemin, std::ios::binary);
    f << contenu;
}

struct Partie {
    test::DossierTemp dossier;
    Partie() {
        RepertoirePartie = dossier.Chemin();
        NomPartie = "GAME";
        Tour = 7;
        Tour2 = "07";
    }
    std::string Fichier(const std::string& nom) const { return dossier.Fichier(nom); }
};

TEST(Contacts, NomsDesFichiersDeMessages) {
    Univers u(12, 1, 0);
    Partie partie;
    EXPECT_EQ(FichierMessagesRecus(7, 3), partie.Fichier("GAME07.A03"));
    EXPECT_EQ(FichierMessagesRecus(7, 12), partie.Fichier("GAME07.A12"));
    EXPECT_EQ(FichierMessageRencontre(5), partie.Fichier("GAME.D05"));
    EXPECT_THROW(FichierMessagesRecus(7, 33), RunTimeError);
    for (const char* mauvais : {"", "../ETC", "A/B", "TROPLONG"}) {
        NomPartie = mauvais;
        EXPECT_THROW(FichierMessageRencontre(1), RunTimeError) << mauvais;
        EXPECT_THROW(FichierMessagesRecus(7, 1), RunTimeError) << mauvais;
    }
}

TEST(Contacts, PresenceFaitConnaitreProprietairesEtFlottesDePassage) {
    Univers u(9, 3, 4);
    TMonde& m = Mondes[1];
    m.Proprio = 2;
    m.ProprioConv = 3;
    m.Pop = 10;
    m.Conv = 4;
    Mondes[2].ProprioConv = 9; // no converts there: their former owner is nobody
    MondesTour[1].AncienProprio = 4;
    MondesTour[2].AncienProprio = 9; // world 2 has no owner: its former owner stays unknown
    Univers::Flotte(1, 5, 1, 1);
    FlottesTour[1].AncienProprio = 6;
    Univers::Flotte(2, 7, 3, 1);
    FlottesTour[2].AncienProprio = 7;
    FlottesTour[2].Chemin[6] = 1; // passed through world 1
    Univers::Flotte(3, 8, 3, 1);
    FlottesTour[3].AncienProprio = 8;
    FlottesTour[3].Chemin[7] = 1; // slots beyond the sixth do not count
    MarquerPresence(1, 1);
    MarquerPresence(1, 2);
    MarquerPresence(2, 1);
    MarquerPresence(3, 8);
    PropagerContacts();
    const uint32_t vus = Bit(1) | Bit(2) | Bit(3) | Bit(4) | Bit(5) | Bit(6);
    EXPECT_EQ(Contacts[1], vus);
    EXPECT_EQ(Contacts[2], vus & ~Bit(1)); // a probe does not show the prober
    EXPECT_EQ(Contacts[8], Bit(6)); // fleet 2 stands at world 3 with him
    EXPECT_EQ(Contacts[3], 0u);

    NoterContact(0, 4);
    NoterContact(4, 0);
    NoterContact(4, 4);
    EXPECT_EQ(Contacts[4], 0u);
}

TEST(Contacts, NouvellesRencontresPointsEtMessages) {
    Univers u(6, 1, 0);
    Partie partie;
    Joueurs[1].Classe = Explorateur;
    Joueurs[3].Classe = Explorateur;
    Joueurs[2].Classe = Explorateur;
    Joueurs[5].Classe = Explorateur;
    // 1 and 2 meet both ways; 3 sees 4 alone; 5 knew 1 and 1 now learns 5.
    for (auto [a, b] : {std::pair{1, 2}, {2, 1}, {3, 4}, {1, 5}, {5, 1}}) Univers::Connait(a, b);
    ContactsAvant[5] = Bit(0);
    // A byte outside ASCII, bare LF line ends, a 100-character line, no final line end.
    const std::string longue(100, 'x');
    Ecrire(partie.Fichier("GAME.D01"), "Salut \xE9quipe\r\n" + longue + "\nfin");
    Ecrire(partie.Fichier("game.d02"), "De 2\r\n");
    Ecrire(partie.Fichier("GAME.D05"), "");
    Ecrire(partie.Fichier("GAME.D03"), "jamais lu\r\n");
    NouvellesRencontres();

    EXPECT_EQ(int32_t(Stats.Points[1][21]), 100);
    EXPECT_EQ(int32_t(Stats.Points[2][21]), 50);
    EXPECT_EQ(int32_t(Stats.Points[3][21]), 50);
    EXPECT_EQ(int32_t(Stats.Points[5][21]), 0);
    EXPECT_EQ(int(Joueurs[1].Score), 100);

    const std::string bloc1 =
        "Message de J1\r\n     Salut \xE9quipe\r\n     " + std::string(80, 'x') + "\r\n     fin\r\n";
    EXPECT_EQ(LireFichier(partie.Fichier("GAME07.A02")), bloc1);
    EXPECT_EQ(LireFichier(partie.Fichier("GAME07.A05")), bloc1);
    EXPECT_EQ(LireFichier(partie.Fichier("GAME07.A01")), "Message de J2\r\n     De 2\r\n\r\nMessage de J5\r\n");
    // One-sided: no message.
    EXPECT_FALSE(FichierExiste(partie.Fichier("GAME07.A04")));
    EXPECT_FALSE(FichierExiste(partie.Fichier("GAME07.A03")));

    // Without a standing message nothing is delivered, not even a header.
    TransmettreMessage(4, 6);
    EXPECT_FALSE(FichierExiste(partie.Fichier("GAME07.A06")));
}

// A standing message that opens but cannot be read ends the run; it is not
// delivered as an empty message. (Reading /proc/self/mem from its start fails.)
TEST(Contacts, MessageIlliblePasTransmis) {
    Univers u(2, 1, 0);
    Partie partie;
    std::error_code ec;
    std::filesystem::create_symlink("/proc/self/mem", partie.Fichier("GAME.D01"), ec);
    if (ec || !FichierExiste(partie.Fichier("GAME.D01"))) GTEST_SKIP() << "no unreadable file to point at here";
    EXPECT_THROW(TransmettreMessage(1, 2), RunTimeError);
    EXPECT_FALSE(FichierExiste(partie.Fichier("GAME07.A02")));
}

TEST(Contacts, EffacerMessagesDuTour) {
    Univers u(3, 1, 0);
    Partie partie;
    Ecrire(partie.Fichier("GAME07.A01"), "vieux");
    Ecrire(partie.Fichier("game07.a32"), "vieux");
    Ecrire(partie.Fichier("GAME06.A01"), "autre tour");
    EffacerMessages();
    EXPECT_FALSE(FichierExiste(partie.Fichier("GAME07.A01")));
    EXPECT_FALSE(FichierExiste(partie.Fichier("GAME07.A32")));
    EXPECT_TRUE(FichierExiste(partie.Fichier("GAME06.A01")));

    // Something in the way that cannot be deleted ends the run.
    std::filesystem::create_directory(partie.Fichier("GAME07.A09"));
    EXPECT_THROW(EffacerMessages(), RunTimeError);
}

// A file that is there but whose deletion the system refuses: an immutable file
// for the superuser, a read-only folder for the others.
TEST(Contacts, EffacerMessagesRefuseParLeSysteme) {
    Univers u(3, 1, 0);
    Partie partie;
    const std::string chemin = partie.Fichier("GAME07.A02");
    Ecrire(chemin, "vieux");
    bool bloque = false, immuable = false;
    if (::geteuid() == 0) {
        int fd = ::open(chemin.c_str(), O_RDONLY);
        int drapeaux = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &drapeaux) == 0) {
            drapeaux |= FS_IMMUTABLE_FL;
            immuable = bloque = ::ioctl(fd, FS_IOC_SETFLAGS, &drapeaux) == 0;
        }
        if (fd >= 0) ::close(fd);
    } else {
        bloque = ::chmod(partie.dossier.Chemin().c_str(), 0500) == 0;
    }
    if (!bloque) GTEST_SKIP() << "cannot make a file undeletable here";
    EXPECT_THROW(EffacerMessages(), RunTimeError);
    if (immuable) {
        int fd = ::open(chemin.c_str(), O_RDONLY);
        int drapeaux = 0;
        ::ioctl(fd, FS_IOC_GETFLAGS, &drapeaux);
        drapeaux &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &drapeaux);
        ::close(fd);
    } else {
        ::chmod(partie.dossier.Chemin().c_str(), 0700);
    }
    EXPECT_TRUE(FichierExiste(chemin));
}

} // namespace
} // namespace qorvel
