// A game in full swing for the benchmarks: sixteen ships firing, the ship
// firing spread lasers and missiles behind a shield that never drops, and
// explosions going off, kept that way frame after frame.
#ifndef ZX_BENCH_BUSY_GAME_H
#define ZX_BENCH_BUSY_GAME_H

// Starts the game headless on SDL's dummy drivers and sets up the busy wave.
void StartBusyGame();
// One game frame 17 ms after the last, with the scene kept busy.
void BusyFrame();
void StopBusyGame();

#endif
