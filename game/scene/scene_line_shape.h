// The values each object line of the scene script takes, in order: n a name,
// f a float, i an integer, b a bool. Shared by the scene loader and the demo
// data's check, so both read a line alike.
#pragma once

#include "engine/script/vorn_tokenizer.h"

// Null for a token that begins no object line.
inline const char* SceneLineShape(int keyword) {
  switch (keyword) {
    case VORN_TOK_FON: return "nf";
    case VORN_TOK_CAUSTIC: return "fi";
    case VORN_TOK_SUN: return "ff";
    case VORN_TOK_STATIC: return "nffffb";
    case VORN_TOK_SHADOW: return "nfff";
    case VORN_TOK_ALGAE: return "nffff";
    case VORN_TOK_FISH: return "ni";
    case VORN_TOK_BUBBLE: return "ffffiii";
    case VORN_TOK_LORVANE: return "ffffi";
    case VORN_TOK_OYSTER: return "";
    case VORN_TOK_CRAB: return "fff";
    default: return nullptr;
  }
}
