// The print of a stored turn shows every byte: changing any byte of the three
// blocks or of an order changes the print, on the line of the field it belongs to.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>

#include "fixtures/partie.h"
#include "fixtures/vidage_tour.h"

namespace qorvel {
namespace {

struct Blocs {
    std::unique_ptr<TTour> t = test::Bloc<TTour>();
    std::unique_ptr<TStats> s = test::Bloc<TStats>();
    std::unique_ptr<TTourEv> e = test::Bloc<TTourEv>();
    std::vector<TOrdre> o = {test::Ordre(1, 0, "F 1 M 2")};
    std::string Vidage() const { return test::VidageTour(*t, *s, *e, o); }
};

TEST(VidageTour, ChaqueOctetChangeLeVidage) {
    Blocs b;
    const std::string vide = b.Vidage();
    auto* tour = reinterpret_cast<uint8_t*>(b.t.get());
    auto* tourEv = reinterpret_cast<uint8_t*>(b.e.get());
    struct Plage {
        const char* nom;
        uint8_t* octets;
        size_t debut, fin, pas;
    };
    // Every byte of the first record of each kind and of the turn's head and tail;
    // a step prime to every record size over the rest, which meets each byte
    // position of the records many times over.
    const Plage plages[] = {
        {"TTour head, player 1", tour, 0, offsetof(TTour, Joueurs) + sizeof(TJoueur), 1},
        {"TTour world 1", tour, offsetof(TTour, Mondes), offsetof(TTour, Mondes) + sizeof(TMonde), 1},
        {"TTour fleet 1", tour, offsetof(TTour, Flottes), offsetof(TTour, Flottes) + sizeof(TFlotte), 1},
        {"TTour treasure 1", tour, offsetof(TTour, Tresors), offsetof(TTour, Tresors) + sizeof(TTresor), 1},
        {"TTour tail", tour, offsetof(TTour, Contacts), sizeof(TTour), 3},
        {"TTour", tour, 0, sizeof(TTour), 97},
        {"TStats", reinterpret_cast<uint8_t*>(b.s.get()), 0, sizeof(TStats), 97},
        {"TTourEv world 1", tourEv, 0, sizeof(TMondeTour), 1},
        {"TTourEv fleet 1", tourEv, offsetof(TTourEv, FlottesTour), offsetof(TTourEv, FlottesTour) + sizeof(TFlotteTour), 1},
        {"TTourEv", tourEv, 0, sizeof(TTourEv), 97},
        {"TOrdre", reinterpret_cast<uint8_t*>(b.o.data()), 0, sizeof(TOrdre), 1},
    };
    for (const Plage& p : plages)
        for (size_t i = p.debut; i < p.fin; i += p.pas) {
            const uint8_t avant = p.octets[i];
            p.octets[i] = static_cast<uint8_t>(avant ^ 0x41);
            EXPECT_NE(b.Vidage(), vide) << p.nom << ", byte " << i;
            p.octets[i] = avant;
        }
}

TEST(VidageTour, ChampsNommes) {
    Blocs b;
    b.t->Mondes[5].Pop = 50;
    b.t->Joueurs[2].Pseudo = "R\xe9mi";
    b.t->Allies[1] = 0x5;
    b.e->FlottesTour[3].Chemin[2] = 7;
    const std::string v = b.Vidage();
    for (const char* ligne : {"Mondes[5].Pop = 50\n", "Joueurs[2].Pseudo = \"R\xc3\xa9mi\"\n", "Allies[1] = {1 3}\n",
                              "FlottesTour[3].Chemin = 0 7 0 0 0 0 0 0 0\n",
                              "Ordres[1] = liste 1, genre 0, joueur 1, erreur 0 : F 1 M 2\n"})
        EXPECT_NE(v.find(ligne), std::string::npos) << ligne << v;
}

} // namespace
} // namespace qorvel
