// What the scripted players (the recording pilot and the playtest) foresee of
// their own ship.
#ifndef ZX_TESTS_SUPPORT_PILOT_H
#define ZX_TESTS_SUPPORT_PILOT_H

// The ship's x after one frame of movement from `x` (-1 left, 0 none, 1
// right), by the ship's own rules at its present speed.
int ShipXAfterMove(int x, int move);

#endif
