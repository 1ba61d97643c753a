// The map grid as a torus of W columns and H rows.
#pragma once

#include "records.h"

namespace qorvel {

// Brings a column (row) back into 1..w (1..h).
int RamenerX(int a, int w);
inline int RamenerY(int a, int h) { return RamenerX(a, h); }

// Checks the grid's size: W = H = 0 means no grid (returns false); a size outside
// 0..32, or only one of them 0, is a RunTimeError with a clear message.
bool GrilleUtilisable(const TGrilleUnivers& g);

// The world linked from cell (x, y) in direction k (1..8): steps with wrapping
// until a cell holding a world; at most W x H steps. 0 when none is found.
int MondeDansDirection(const TGrilleUnivers& g, int x, int y, int k);

} // namespace qorvel
