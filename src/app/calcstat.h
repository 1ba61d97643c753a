// The statistics of a player in a turn, each computed from the turn's main block
// (and, for the active industries, its work block), and the ranking that the
// statistics window shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/records.h"

namespace qorvel {

using FonctionStat = int32_t (*)(const TTour&, int joueur);

int32_t CalcPoints(const TTour& t, int p);
int32_t CalcVC(const TTour& t, int p);
int32_t CalcVT(const TTour& t, int p);
int32_t CalcVaisseaux(const TTour& t, int p);
int32_t CalcVI(const TTour& t, int p);
int32_t CalcVP(const TTour& t, int p);
int32_t CalcVProtec(const TTour& t, int p);
int32_t CalcMondes(const TTour& t, int p);
int32_t CalcFlottes(const TTour& t, int p);
int32_t CalcIndustries(const TTour& t, int p);
int32_t CalcIndActives(const TTour& t, const TTourEv& ev, int p);
int32_t CalcMP(const TTour& t, int p);
int32_t CalcCapMin(const TTour& t, int p);
int32_t CalcPop(const TTour& t, int p);
int32_t CalcConvertis(const TTour& t, int p);
int32_t CalcNonConvertis(const TTour& t, int p);
int32_t CalcRobots(const TTour& t, int p);
int32_t CalcMPTransp(const TTour& t, int p);
int32_t CalcConvTransp(const TTour& t, int p);
int32_t CalcNConvTransp(const TTour& t, int p);
int32_t CalcPopTransp(const TTour& t, int p);
int32_t CalcRobTransp(const TTour& t, int p);
int32_t CalcCargaison(const TTour& t, int p);
int32_t CalcDEP(const TTour& t, int p);
int32_t CalcATT(const TTour& t, int p);
int32_t CalcDEF(const TTour& t, int p);
int32_t CalcRAD(const TTour& t, int p);
int32_t CalcALI(const TTour& t, int p);
int32_t CalcCAR(const TTour& t, int p);
int32_t CalcTechTot(const TTour& t, int p);

// The players of a block: NbJoueurs, never beyond the 32 records.
int NbJoueursStat(const TTour& t);

// One row of the ranking: the player and the text of his value.
struct RangStat {
    int Joueur;
    std::string Valeur;
};
// Ranks players 1..valeurs.size() by value, largest first; equal values keep
// the players' order. With signe, values of 1 or more get a "+" in front.
std::vector<RangStat> ClasserStat(const std::vector<int32_t>& valeurs, bool signe);

} // namespace qorvel
