/*
 * Holds the storage for the shared pointers, all null before start-up.
 */
#include "game/app/app_globals.h"

vornResMgr* g_resMgr = nullptr;
vornMusicMgr* g_musicMgr = nullptr;
cTransition* g_transition = nullptr;
cAquarium* g_aquarium = nullptr;
vornGUIManager* g_guiMgr = nullptr;
bool g_showCursor = true;
