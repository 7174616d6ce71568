// The profile screens over the main menu: cjProfiles chooses, creates,
// names and deletes one of the ten player profiles; cjProfiles2 names the
// first profile when there is none yet.
#pragma once

#include "engine/app/vorn_widget.h"

// Whether a profile name marks an empty slot (empty, or the empty-slot text).
bool IsEmptyProfileName(const char* name);

// Why a typed name is not taken.
enum NameCheck : int {
  NAME_OK = 0,
  NAME_IGNORED,    // empty or the empty-slot text: refused without a word
  NAME_TOO_LONG,   // would not fit the profile's name field
  NAME_DUPLICATE,  // another slot has it
};

class cjProfiles final : public vornWidget {
 public:
  void OnShow() override;
  void OnHide() override;
  bool Update(float dt) override;

 private:
  void RefreshLabels();
  void ChooseSlot(int slot);
  NameCheck CheckName(const char* name);
};

class cjProfiles2 final : public vornWidget {
 public:
  void OnShow() override;
  void OnHide() override;
  bool Update(float dt) override;
};

// The slot a first profile goes to: one without a file, so that no profile
// on disk is written over; 0 when every slot has one.
int FreeProfileSlot();
