// The profile and save files in the user's data folder ("Lorvane"), and the
// two records the whole game shares.
#pragma once

#include "game/profile/user_profile.h"

extern UserProfile g_profile;
extern SaveTable g_saveTable;

// Texts the records are built from (player name, rebuilt hiscores); the
// application points this at the resource manager. An unknown key gives "".
using ProfileTextFn = const char* (*)(const char* key);
void SetProfileTextSource(ProfileTextFn fn);

// A refused file (wrong size, tag or format) is named in one line on
// standard error and ends the program with exit code 1; this is called just
// before, to close what must be closed first (the sound device).
using ProfileRefusalFn = void (*)();
void SetProfileRefusalHandler(ProfileRefusalFn fn);

// Makes sure the folder of that name in the user's data folder exists and
// copies its path, ending in '/', into out (zero-filled); false when the
// folder cannot be made or its path does not fit.
bool CreateProfileFolder(const char* name, char* out, int outSize);

// The profile folder, ending in '/', created when missing; built anew on each
// call from $XDG_DATA_HOME (else ~/.local/share).
const char* GetProfileFolder();

void ResetUserProfile();
void LoadUserProfile(int slot);
void SaveUserProfile(int slot);
void LoadUserData();
void SaveUserData();
