// The ten best scores with their initials, and the file that keeps them.
#ifndef ZX_SCORES_HIGHSCORES_H
#define ZX_SCORES_HIGHSCORES_H

#include <cstddef>
#include <cstdint>

enum { HIGH_SCORES = 10, HIGH_SCORE_RECORD = 7, HIGH_SCORE_FILE_SIZE = 70 };

struct HighScoreRecord {
    int32_t lPoints;
    char szInitials[4];  // three initials and a zero byte
};

extern HighScoreRecord HighScores[HIGH_SCORES];  // best first
extern char Initials[4];                         // the initials being typed

// The file is hiscores.dat in the data folder; an installed game writes the
// player's own copy instead (shell/datafolder).
void LoadScores();
void SaveScores();
int IsHighScore(int32_t score);
void InsertHighScore(int32_t score);

// The file's bytes to and from the table. Records the data does not fully
// hold get score 0 and blank initials.
void ParseScores(const unsigned char* data, size_t size);
void FormatScores(unsigned char out[HIGH_SCORE_FILE_SIZE]);

#endif
