// The enemies' closed paths, their dives at the player, their firing
// rhythm, and drawing them with their health bars.
#ifndef ZX_GAME_FORMATION_H
#define ZX_GAME_FORMATION_H

enum { PATH_LEGS = 8 };

// Leg offsets, row (path) x 8 legs: entry [path * 8 + leg].
extern const int VECTOR_X[32];
extern const int VECTOR_Y[32];

void UpdateWave();
void DrawWave();

#endif
