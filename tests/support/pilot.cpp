/*
 * Returns where Player's ship would stand after one step, moved on a copy.
 */
#include "tests/support/pilot.h"

#include "game/player.h"

int ShipXAfterMove(int x, int move)
{
    CPlayerSprite ship = Player;
    ship.iX = x;
    if (move < 0)
        ship.DecX();
    else if (move > 0)
        ship.IncX();
    return ship.iX;
}
