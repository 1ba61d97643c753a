// A small universe set up directly in the shared and engine state, for the tests
// of the declarations, the points, the contacts and the upkeep.
#pragma once

#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "data/etat.h"
#include "data/ordres.h"
#include "data/platform.h"
#include "engine/moteur.h"

namespace qorvel::essai {

// Draws given in advance; Random(n) returns the next value (checked below n).
class TiragesFixes : public IAleatoire {
public:
    std::deque<int> entiers;
    std::deque<long double> reels;
    int Random(int n) override {
        if (entiers.empty()) throw std::logic_error("tirage entier non prévu");
        int v = entiers.front();
        entiers.pop_front();
        if (v < 0 || v >= n) throw std::logic_error("tirage hors de 0..n-1");
        return v;
    }
    long double RandomReel() override {
        if (reels.empty()) throw std::logic_error("tirage réel non prévu");
        long double v = reels.front();
        reels.pop_front();
        return v;
    }
    void Randomize() override {}
};

template <class T>
void Zero(T& x) { std::memset(static_cast<void*>(&x), 0, sizeof x); }

// Zero-filled blocks aimed at by the shared pointers; every count and table of the
// state cleared. NbJoueurs, NbMondes and NbFlottes as given.
struct Univers {
    std::unique_ptr<TMondes> mondes = std::make_unique<TMondes>();
    std::unique_ptr<TFlottes> flottes = std::make_unique<TFlottes>();
    std::unique_ptr<TTresors> tresors = std::make_unique<TTresors>();
    std::unique_ptr<TMondesTour> mondesTour = std::make_unique<TMondesTour>();
    std::unique_ptr<TFlottesTour> flottesTour = std::make_unique<TFlottesTour>();
    std::unique_ptr<TEnsemblesMondes> presence = std::make_unique<TEnsemblesMondes>();
    std::unique_ptr<TEnsemblesMondes> marques = std::make_unique<TEnsemblesMondes>();
    TiragesFixes tirages;

    Univers(int joueurs, int nbMondes, int nbFlottes) {
        Zero(*mondes); Zero(*flottes); Zero(*tresors); Zero(*mondesTour); Zero(*flottesTour);
        Zero(*presence); Zero(*marques);
        Mondes = mondes.get(); Flottes = flottes.get(); Tresors = tresors.get();
        MondesTour = mondesTour.get(); FlottesTour = flottesTour.get();
        PresenceMondes = presence.get(); MarquesZ = marques.get();
        Zero(Joueurs); Zero(Contacts); Zero(ContactsAvant); Zero(Allies); Zero(Chargeurs);
        Zero(Stats); Zero(Rencontres); Zero(NiveauxStat); Zero(InvestissementsStat);
        NbJoueurs = joueurs; NbMondes = nbMondes; NbFlottes = nbFlottes;
        for (int p = 1; p <= joueurs; ++p) {
            Joueurs[p].Classe = Empereur;
            Joueurs[p].Pseudo = "J" + std::to_string(p);
        }
        ViderListes();
        DefinirAleatoire(&tirages);
    }
    ~Univers() {
        DefinirAleatoire(nullptr);
        Mondes = nullptr; Flottes = nullptr; Tresors = nullptr; MondesTour = nullptr; FlottesTour = nullptr;
        PresenceMondes = nullptr; MarquesZ = nullptr;
        ViderListes();
    }
    Univers(const Univers&) = delete;
    Univers& operator=(const Univers&) = delete;

    // Links a and b both ways, in their first free slots.
    static void Lier(int a, int b) {
        auto libre = [](int w, int x) {
            for (int k = 1; k <= 8; ++k)
                if (Mondes[w].Connexions[k] == 0) { Mondes[w].Connexions[k] = x; return; }
            throw std::logic_error("plus de lien libre");
        };
        libre(a, b);
        libre(b, a);
    }
    static void Connait(int a, int b) { Contacts[a] |= Bit(b - 1); }
    static TFlotte& Flotte(int f, int proprio, int monde, int vc, int vt = 0) {
        TFlotte& fl = Flottes[f];
        fl.Proprio = proprio; fl.Localisation = monde; fl.VC = vc; fl.VT = vt;
        return fl;
    }
    // Treasure t of `proprio` on world `lieu`, or aboard fleet `lieu`.
    static void Tresor(int t, int proprio, int lieu, bool surFlotte) {
        Tresors[t].Proprio = proprio;
        Tresors[t].Localisation = lieu;
        Tresors[t].SurFlotte = surFlotte ? 1 : 0;
    }
};

inline TOrdre Ordre(int liste, int genre, int joueur, std::initializer_list<int> args) {
    TOrdre o;
    Zero(o);
    o.Liste = liste;
    o.Genre = genre;
    o.Joueur = joueur;
    int i = 0;
    for (int a : args) o.Args[i++] = a;
    return o;
}

} // namespace qorvel::essai
