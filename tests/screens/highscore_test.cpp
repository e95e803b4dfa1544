/*
 * Tests the two high-score screens through whole passes with queued keys and buttons on a driven
 * clock: the table that scrolls up from below the screen, and the initials entry, a 9-by-4 grid of
 * cells chosen with z or button A and deleted with x. Table tests read iHighScoreScrollY and look
 * for green rows on a black picture. Entry tests read the cursor globals iOption and iOptionRow,
 * Initials and iInitialIndex, then check that the finished entry is inserted into HighScores and
 * written to data/hiscores.dat as 7-byte records.
 */
#include "screens/highscore_screens.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "assets/draw.h"
#include "assets/images.h"
#include "game/player.h"
#include "scores/highscores.h"
#include "screens/menu.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "tests/screens/screen_checks.h"
#include "tests/support/harness.h"

namespace {

// A table of 900, 800, ... 0 with initials "J0".."J9" at entries 0..9.
void FillTable()
{
    for (int i = 0; i < HIGH_SCORES; i++) {
        HighScores[i].lPoints = 900 - 100 * i;
        HighScores[i].szInitials[0] = 'J';
        HighScores[i].szInitials[1] = static_cast<char>('0' + i);
        HighScores[i].szInitials[2] = 'K';
        // The terminator makes each initials a three-letter string; entry 4, for example, reads
        // "J4K", which the file checks below expect one record lower after an insertion.
        HighScores[i].szInitials[3] = 0;
    }
}

// Reads the saved score file byte by byte; a missing file gives an empty vector, which the size
// checks then reject.
std::vector<unsigned char> ReadScoreFile()
{
    std::vector<unsigned char> bytes;
    FILE* file = std::fopen("data/hiscores.dat", "rb");
    if (!file)
        return bytes;
    int c;
    while ((c = std::fgetc(file)) != EOF)
        bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(file);
    return bytes;
}

// The file's record k: its initials and its little-endian score.
std::string RecordInitials(const std::vector<unsigned char>& file, int k)
{
    return std::string(file.begin() + 7 * k, file.begin() + 7 * k + 3);
}

// Assembles the four bytes after record k's initials least significant first; the top byte is
// widened to unsigned before its shift into bit 31, and the cast back keeps a negative score
// negative. For 550 the bytes 0x26, 0x02, 0, 0 give 0x226.
int32_t RecordScore(const std::vector<unsigned char>& file, int k)
{
    const unsigned char* p = &file[7 * k + 3];
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

class TableTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        FillTable();
        LoadMenu(HIGH_SCORE_TABLE_PICTURE);
        // A black picture, so that the table's colours stand out.
        FillRect(menu, 0, 0, 320, 240, 0, 0, 0);
        PlayMode = MODE_HIGH_SCORES;
        iHighScoreScrollY = 0;
        // Setting the last scroll time to the current tick means the first pass sees no time gone
        // and does not scroll.
        DriveClock(30000);
        lLastHighScoreScroll = GetTicks();
    }
};

// True when the 100-by-16 box starting at x 107 and row y holds the table's green text.
bool RowShows(int y)
{
    return RegionHasColour(107, y, 100, 16, 0, 255, 0);
}

TEST_F(TableTest, FirstFrameHasEveryRowBelowTheScreen)
{
    Pass();
    // At scroll 0 every row is still below the bottom edge, while the yellow title is drawn from
    // the first frame.
    EXPECT_FALSE(RegionHasColour(0, 0, 320, 240, 0, 255, 0));
    EXPECT_TRUE(RegionHasColour(100, 10, 200, 16, 255, 255, 0));  // the title
}

TEST_F(TableTest, RisesOnePixelPerFrameAfterMoreThanFiveMilliseconds)
{
    // 5 ms is not enough; a step needs more than 5, so the sixth millisecond gives it.
    AdvanceClock(5);
    Pass();
    EXPECT_EQ(iHighScoreScrollY, 0);
    AdvanceClock(1);
    Pass();
    EXPECT_EQ(iHighScoreScrollY, 1);
    AdvanceClock(1000);  // a long gap is still one pixel
    Pass();
    EXPECT_EQ(iHighScoreScrollY, 2);
}

TEST_F(TableTest, StopsAfterTwoHundredFiveStepsWithRowsFrom35To215)
{
    // 205 passes 6 ms apart give 205 one-pixel steps; further passes leave the scroll there.
    RunFor(205 * 6, 6);
    EXPECT_EQ(iHighScoreScrollY, 205);
    RunFor(300 * 6, 6);
    EXPECT_EQ(iHighScoreScrollY, 205);
    // Row i then sits at 35 + 20 × i, so row 9 covers 215 to 230 and the band from 232 down stays
    // free of green.
    for (int i = 0; i < HIGH_SCORES; i++)
        EXPECT_TRUE(RowShows(35 + 20 * i)) << "row " << i;
    EXPECT_FALSE(RowShows(15));
    EXPECT_FALSE(RegionHasColour(0, 232, 320, 8, 0, 255, 0));
}

TEST_F(TableTest, LeavesAtOnceWhileScrolling)
{
    for (bool button : {false, true}) {
        SCOPED_TRACE(button ? "button X" : "Return");
        PlayMode = MODE_HIGH_SCORES;
        // Scroll 40 is mid-climb, and leaving must not wait for the climb to finish; mode and
        // picture are reset each round since the first round already left.
        iHighScoreScrollY = 40;
        LoadMenu(HIGH_SCORE_TABLE_PICTURE);
        if (button)
            PressButtonAndPass(BUTTON_X);
        else
            PressKeyAndPass(SDLK_RETURN);
        EXPECT_EQ(PlayMode, MODE_MENU);
        EXPECT_EQ(MenuPicture(), 0);
    }
}

TEST_F(TableTest, OtherInputsStay)
{
    iVolume = 64;
    // Only Return and button X leave the table: the x key, Escape, volume inputs and releases of
    // the leaving inputs keep mode and volume and set no quit.
    TapKey(SDLK_x);
    TapKey(SDLK_ESCAPE);
    TapKey(SDLK_z);
    TapKey(SDLK_EQUALS);
    TapButton(BUTTON_A);
    TapButton(BUTTON_START);
    TapButton(BUTTON_VOLUP);
    ReleaseButton(BUTTON_X);
    ReleaseKey(SDLK_RETURN);
    Pass();
    EXPECT_EQ(PlayMode, MODE_HIGH_SCORES);
    EXPECT_EQ(iVolume, 64);
    EXPECT_FALSE(bQuit);
}

// The entry as the game-over screen opens it, after a game begun from the
// menu: cursor column 1, three blank initials, a score of 550.
class EntryTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        FillTable();
        // Saving the filled table first makes the file match it, so the record checks see only the
        // insertion.
        SaveScores();
        LoadMenu(NEW_HIGH_SCORE_PICTURE);
        PlayMode = MODE_INITIALS;
        iOption = 1;
        iOptionRow = 0;
        iInitialIndex = 0;
        Initials[0] = Initials[1] = Initials[2] = ' ';
        lScore = 550;
    }

    void TearDown() override
    {
        // iOption is also the menu's cursor and the entry leaves the row where it was, so both go
        // back to column 1, row 0 for the tests that follow.
        iOption = 1;
        iOptionRow = 0;
        ScreenTest::TearDown();
    }
};

// One cursor move from (column, row) to (toColumn, toRow), made by key unless key is -1, in which
// case by button.
struct MoveCase {
    const char* name;
    int column, row;
    int key, button;
    int toColumn, toRow;
};

// Columns run 0 to 8 and rows 0 to 3, and each direction wraps at its end.
const MoveCase MOVE_CASES[] = {
    {"left from column 0 wraps to 8", 0, 2, SDLK_LEFT, -1, 8, 2},
    {"button left", 0, 1, -1, BUTTON_LEFT, 8, 1},
    {"right from column 8 wraps to 0", 8, 3, SDLK_RIGHT, -1, 0, 3},
    {"button right", 4, 0, -1, BUTTON_RIGHT, 5, 0},
    {"up from row 0 wraps to 3", 5, 0, SDLK_UP, -1, 5, 3},
    {"button up", 5, 2, -1, BUTTON_UP, 5, 1},
    {"down from row 3 wraps to 0", 2, 3, SDLK_DOWN, -1, 2, 0},
    {"button down", 2, 1, -1, BUTTON_DOWN, 2, 2},
};

TEST_F(EntryTest, CursorMovesAndWrapsWithOneSoundPerMove)
{
    for (const MoveCase& c : MOVE_CASES) {
        SCOPED_TRACE(c.name);
        iOption = c.column;
        iOptionRow = c.row;
        // Each press moves one cell and plays exactly one sound, wrapping or not.
        int sounds = EffectsPlayedBy([&] {
            if (c.key >= 0)
                PressKeyAndPass(static_cast<SDLKey>(c.key));
            else
                PressButtonAndPass(c.button);
        });
        EXPECT_EQ(iOption, c.toColumn);
        EXPECT_EQ(iOptionRow, c.toRow);
        EXPECT_EQ(sounds, 1);
    }
}

TEST_F(EntryTest, CursorStartsOnBAndTheCellUnderItIsRed)
{
    LoadMenu(NEW_HIGH_SCORE_PICTURE);
    FillRect(menu, 0, 0, 320, 240, 0, 0, 0);
    // Cells are 16 by 20 at x = 73 + 20 × column and y = 65 + 30 × row: B at column 1 is at x 93,
    // the cell below at y 95, and column 8, row 3 at 233, 155; the cell under the cursor is red,
    // the rest green.
    Pass();
    // "B" is column 1, row 0; "A" beside it and "K" below it are green.
    EXPECT_TRUE(RegionHasColour(93, 65, 16, 20, 255, 0, 0));
    EXPECT_FALSE(RegionHasColour(93, 65, 16, 20, 0, 255, 0));
    EXPECT_TRUE(RegionHasColour(73, 65, 16, 20, 0, 255, 0));
    EXPECT_TRUE(RegionHasColour(93, 95, 16, 20, 0, 255, 0));
    EXPECT_FALSE(RegionHasColour(73, 65, 16, 20, 255, 0, 0));
    // The last cell, "9", at column 8 and row 3.
    EXPECT_TRUE(RegionHasColour(233, 155, 16, 20, 0, 255, 0));
}

TEST_F(EntryTest, ScoreColourIsDrawnRedGreenBlue)
{
    LoadMenu(NEW_HIGH_SCORE_PICTURE);
    FillRect(menu, 0, 0, 320, 240, 0, 0, 0);
    // The expected colour is drawn from the generator seeded with 21, then the seed is set again
    // so the pass starts the same sequence; the check holds when the pass takes red, green and
    // blue in that order.
    srandom(21);
    int r = rand() % 255;
    int g = rand() % 255;
    int b = rand() % 255;
    srandom(21);
    Pass();
    EXPECT_TRUE(RegionHasColour(130, 25, 60, 16, r, g, b)) << r << "," << g << "," << b;
}

TEST_F(EntryTest, ChooseDeleteChooseGivesACDAndSavesTheEntry)
{
    iOption = 0;  // on "A"
    PressKeyAndPass(SDLK_z);
    EXPECT_STREQ(Initials, "A  ");
    // The move and the choose share one pass and are handled in the order queued, so B, right of
    // A, is chosen.
    PressKey(SDLK_RIGHT);
    PressButton(BUTTON_A);  // "B"
    Pass();
    EXPECT_STREQ(Initials, "AB ");
    // Deleting removes the last chosen letter, puts a space back and steps iInitialIndex back to
    // 1, with no sound.
    int sounds = EffectsPlayedBy([] { PressKeyAndPass(SDLK_x); });
    EXPECT_STREQ(Initials, "A  ");
    EXPECT_EQ(iInitialIndex, 1);
    EXPECT_EQ(sounds, 0);
    PressKey(SDLK_RIGHT);
    PressKey(SDLK_z);  // "C"
    Pass();
    EXPECT_STREQ(Initials, "AC ");
    EXPECT_EQ(PlayMode, MODE_INITIALS);
    PressButton(BUTTON_RIGHT);
    // The third letter completes the entry: the table opens at scroll 0 with picture 3 and iOption
    // back on 1, the score is inserted and the file saved.
    PressButton(BUTTON_A);  // "D": the entry is complete
    Pass();

    EXPECT_STREQ(Initials, "ACD");
    EXPECT_EQ(iInitialIndex, 3);
    EXPECT_EQ(PlayMode, MODE_HIGH_SCORES);
    EXPECT_EQ(iOption, 1);
    EXPECT_EQ(iHighScoreScrollY, 0);
    EXPECT_EQ(MenuPicture(), 3);

    // 550 goes between 600 and 500; the old 0 drops out.
    EXPECT_EQ(HighScores[4].lPoints, 550);
    EXPECT_STREQ(HighScores[4].szInitials, "ACD");
    EXPECT_EQ(HighScores[5].lPoints, 500);
    EXPECT_EQ(HighScores[9].lPoints, 100);
    // In the file, record 4 is the new entry and the old entries from 500 down are one record
    // lower: J4K with 500 is record 5, J8K with 100 record 9, and J9K with 0 is gone.
    std::vector<unsigned char> file = ReadScoreFile();
    ASSERT_EQ(file.size(), 70u);
    EXPECT_EQ(RecordInitials(file, 3), "J3K");
    EXPECT_EQ(RecordInitials(file, 4), "ACD");
    EXPECT_EQ(RecordScore(file, 4), 550);
    EXPECT_EQ(RecordInitials(file, 5), "J4K");
    EXPECT_EQ(RecordScore(file, 5), 500);
    EXPECT_EQ(RecordInitials(file, 9), "J8K");
    EXPECT_EQ(RecordScore(file, 9), 100);
}

TEST_F(EntryTest, AFurtherChooseInTheCompletingFrameDoesNothing)
{
    iOption = 0;
    PressKey(SDLK_z);
    PressKey(SDLK_z);
    Pass();
    ASSERT_EQ(iInitialIndex, 2);
    // Both presses land in the pass that completes the entry; the second must not choose again, so
    // 550 is inserted once and 500 stays at rank 5.
    PressKey(SDLK_z);
    PressButton(BUTTON_A);
    Pass();
    EXPECT_STREQ(Initials, "AAA");
    EXPECT_EQ(iInitialIndex, 3);
    EXPECT_EQ(PlayMode, MODE_HIGH_SCORES);
    EXPECT_EQ(HighScores[4].lPoints, 550);
    EXPECT_EQ(HighScores[5].lPoints, 500);  // inserted once only
    std::vector<unsigned char> file = ReadScoreFile();
    ASSERT_EQ(file.size(), 70u);
    EXPECT_EQ(RecordScore(file, 5), 500);
}

TEST_F(EntryTest, DeleteWithNothingChosenDoesNothing)
{
    // With nothing chosen, the x key and button X do nothing and play nothing.
    int sounds = EffectsPlayedBy([] {
        PressKey(SDLK_x);
        PressButton(BUTTON_X);
        Pass();
    });
    EXPECT_EQ(sounds, 0);
    EXPECT_EQ(iInitialIndex, 0);
    EXPECT_STREQ(Initials, "   ");
    EXPECT_EQ(PlayMode, MODE_INITIALS);
}

TEST_F(EntryTest, DigitsComeAfterTheLetters)
{
    iOption = 8;
    // The cell number is row × 9 + column, letters first: cell 35 (row 3, column 8) is 9, cell 26
    // is 0 and cell 25 is Z.
    iOptionRow = 3;  // cell 35
    PressKeyAndPass(SDLK_z);
    iOptionRow = 2;  // cell 26
    PressKeyAndPass(SDLK_z);
    iOption = 7;  // cell 25
    PressKeyAndPass(SDLK_z);
    EXPECT_STREQ(Initials, "90Z");
}

TEST_F(EntryTest, OtherInputsDoNothing)
{
    iVolume = 64;
    const int buttons[] = {1, 3, 5, 7, BUTTON_START, BUTTON_SELECT, BUTTON_B, BUTTON_Y, BUTTON_VOLUP, BUTTON_CLICK};
    const SDLKey keys[] = {SDLK_RETURN, SDLK_ESCAPE, SDLK_p, SDLK_EQUALS, SDLK_MINUS, SDLK_SPACE};
    // Return, Escape and the volume inputs do nothing here, and releases of a move and a choose do
    // nothing either, so the cursor stays on column 1, row 0 and no sound plays.
    int sounds = EffectsPlayedBy([&] {
        for (int button : buttons)
            TapButton(button);
        for (SDLKey key : keys)
            TapKey(key);
        ReleaseKey(SDLK_LEFT);
        ReleaseButton(BUTTON_A);
        Pass();
    });
    EXPECT_EQ(sounds, 0);
    EXPECT_EQ(iOption, 1);
    EXPECT_EQ(iOptionRow, 0);
    EXPECT_EQ(iInitialIndex, 0);
    EXPECT_EQ(iVolume, 64);
    EXPECT_EQ(PlayMode, MODE_INITIALS);
}

TEST_F(EntryTest, TheRowIsKeptForTheNextEntry)
{
    iOptionRow = 2;
    // Three chooses on row 2 complete the entry; the column goes back to 1 but the row stays 2.
    for (int i = 0; i < 3; i++)
        PressKeyAndPass(SDLK_z);
    EXPECT_EQ(PlayMode, MODE_HIGH_SCORES);
    EXPECT_EQ(iOptionRow, 2);
    EXPECT_EQ(iOption, 1);
}

}  // namespace
