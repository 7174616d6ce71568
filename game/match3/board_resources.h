// Lookups of the board's shared resources through the game's resource
// manager. A name that is not there gives null and says so on standard
// error, once per name.
#pragma once

class vornAnimation;
class vornSprite;

const vornAnimation* FindBoardAnimation(const char* name);
const vornSprite* FindBoardSprite(const char* name);
