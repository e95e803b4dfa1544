// A game in full swing for the benchmarks: sixteen ships firing, the ship
// firing spread lasers and missiles behind a shield that never drops, and
// explosions going off, kept that way frame after frame.
#ifndef ZX_BENCH_BUSY_GAME_H
#define ZX_BENCH_BUSY_GAME_H

// Starts the game headless on SDL's dummy drivers and sets up the busy wave.
void StartBusyGame();
// Makes wave 0 the busy wave: sixteen ships, over the first wave's backdrop
// and to its music. The other waves stay as the level has them.
void LoadBusyWave();
// Arms the ship of a game just begun: spread lasers, missiles without end,
// fire and missile buttons held.
void ArmTheShip();
// One game frame 17 ms after the last, with the scene kept busy.
void BusyFrame();
// Every pool in use for the next frame: all lasers, straight and aimed
// enemy shots and explosions, the missile in flight and the shield up.
void FillEveryPool();
void StopBusyGame();

#endif
