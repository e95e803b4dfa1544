/*
 * Holds the ten best scores, best first, and turns them to and from a 70-byte file of seven-byte
 * records: three initials, then the score as a little-endian 32-bit value. LoadScores reads and
 * parses the file, SaveScores formats and writes it. IsHighScore and InsertHighScore both compare
 * strictly against the table, and InsertHighScore copies the global Initials, so those must be
 * filled first.
 */
#include "scores/highscores.h"

#include "shell/datafolder.h"
#include "shell/platform.h"

#include <cstdlib>
#include <cstring>

HighScoreRecord HighScores[HIGH_SCORES];
char Initials[4];

void ParseScores(const unsigned char* data, size_t size)
{
    for (int k = 0; k < HIGH_SCORES; k++) {
        HighScoreRecord& entry = HighScores[k];
        // Record k starts at k * 7; the tenth, k 9, starts at 63 and needs size of at least 70.
        size_t at = static_cast<size_t>(k) * HIGH_SCORE_RECORD;
        if (size < at + HIGH_SCORE_RECORD) {
            // A short file: the entries it does not fully hold stay empty.
            entry.lPoints = 0;
            std::memcpy(entry.szInitials, "   ", 4);
            continue;
        }
        std::memcpy(entry.szInitials, data + at, 3);
        entry.szInitials[3] = 0;
        // Bytes 0x10 0x27 0 0 give 10000.
        uint32_t points = static_cast<uint32_t>(data[at + 3]) | static_cast<uint32_t>(data[at + 4]) << 8 |
                        static_cast<uint32_t>(data[at + 5]) << 16 | static_cast<uint32_t>(data[at + 6]) << 24;
        // Values of 2^31 and above come out negative.
        entry.lPoints = static_cast<int32_t>(points);
    }
}

void FormatScores(unsigned char out[HIGH_SCORE_FILE_SIZE])
{
    for (int k = 0; k < HIGH_SCORES; k++) {
        unsigned char* record = out + k * HIGH_SCORE_RECORD;
        // Only the three initials are written, not their zero byte.
        std::memcpy(record, HighScores[k].szInitials, 3);
        uint32_t points = static_cast<uint32_t>(HighScores[k].lPoints);
        for (int b = 0; b < 4; b++)
            record[3 + b] = static_cast<unsigned char>(points >> (8 * b));
    }
}

void LoadScores()
{
    size_t size = 0;
    unsigned char* data = ReadWholeFile(ScoreFileToRead().c_str(), &size);
    ParseScores(data, size);
    std::free(data);
}

void SaveScores()
{
    // A failed save keeps the new table in memory and the old file on disk;
    // the game goes on and the next entry tries again.
    unsigned char bytes[HIGH_SCORE_FILE_SIZE];
    FormatScores(bytes);
    WriteFileSafely(ScoreFileToWrite().c_str(), bytes, sizeof bytes);
}

int IsHighScore(int32_t score)
{
    // Ties do not count: a score equal to every entry returns 0.
    for (const HighScoreRecord& entry : HighScores)
        if (entry.lPoints < score)
            return 1;
    return 0;
}

void InsertHighScore(int32_t score)
{
    for (int i = 0; i < HIGH_SCORES; i++) {
        // The score goes above the first entry it strictly beats, and the last entry falls off;
        // with 500, 400, 300, a new 400 lands below the old 400.
        if (HighScores[i].lPoints < score) {
            for (int k = HIGH_SCORES - 1; k > i; k--)
                HighScores[k] = HighScores[k - 1];
            HighScores[i].lPoints = score;
            std::memcpy(HighScores[i].szInitials, Initials, 3);
            HighScores[i].szInitials[3] = 0;
            return;
        }
    }
}
