// The choice of a new random piece for the match-3 board: a special piece
// when the bonus counter has paid for one, else a kind of the level's BALL
// list that is still below its quota on the board.
#pragma once

#include "engine/core/c_vorn.h"
#include "game/match3/level_file.h"
#include "game/match3/pieces.h"

struct UserProfile;

// Draws the kind (through engine's generator, in a fixed order) and creates
// the piece through pieces; the caller places it. With no BALL list the piece
// is a Star; when every listed kind has reached its quota, or no draw finds
// room after kMaxPieceDraws tries, the quotas give way rather than the game
// waiting for ever.
constexpr int kMaxPieceDraws = 1000;
cGameObj* NewRandomPiece(cGameObjMgr& pieces, const BallList& balls, UserProfile& profile, c_VORN* engine);
