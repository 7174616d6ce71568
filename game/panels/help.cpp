/*
 * Shows the puzzle help one picture at a time, with buttons to turn the page and to close. Update
 * asks the shared life cycle whether clicks count, so they are heeded only while the panel is
 * fully open. Render scales page and buttons with the board. The panel owns its pictures and
 * buttons but not the font.
 */
#include "game/panels/help.h"

#include <cstdio>

#include "engine/draw/sprite.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/gui/button.h"

cHelp::cHelp() {
  font = g_resMgr ? g_resMgr->GetFont("sevilla_decor") : nullptr;
  board = CopyPanelBoard("guiResult");
  close = new Button;
  prev = new Button;
  prev->SetKind(BUTTON_PREV);
  next = new Button;
  next->SetKind(BUTTON_NEXT);
  for (int i = 0; i < kHelpPages; ++i) {
    // Names count from 01 while the array counts from 0: pages[0] is PuzzleHelp01, pages[7] is
    // PuzzleHelp08.
    char name[16];
    std::snprintf(name, sizeof name, "PuzzleHelp%02d", i + 1);
    pages[i] = CopyGameSprite(name);
  }
}

cHelp::~cHelp() {
  for (vornSprite* p : pages) delete p;
  delete next;
  delete prev;
  delete close;
  delete board;
}

bool cHelp::Update(float dt) {
  close->Update(dt);
  prev->Update(dt);
  next->Update(dt);
  if (anim.StepLife(state, dt)) {
    if (close->WasClicked()) state = 3;
    // The bounds keep page within 0 to 7, and the else allows one turn a frame.
    if (page > 0 && prev->WasClicked()) {
      --page;
    } else if (page < kHelpPages - 1 && next->WasClicked()) {
      ++page;
    }
  }
  return false;
}

bool cHelp::Render() {
  if (anim.scaleX <= 0.0f && anim.scaleY <= 0.0f) {
    for (Button* b : {close, prev, next}) b->SetScale(0.0f);  // nothing drawn, nothing to hit
    return false;
  }
  const float sx = anim.scaleX, sy = anim.scaleY;
  anim.DrawBoard(board);
  if (page >= 0 && page < kHelpPages)
    pages[page]->DrawTransformed(anim.OffsetX(-205), anim.OffsetY(-120), 0.0f, sx, sy);
  anim.PlaceButton(close, 0, 202);
  if (page > 0) anim.PlaceButton(prev, -170, 202);
  if (page < kHelpPages - 1) anim.PlaceButton(next, 170, 202);
  return false;
}
