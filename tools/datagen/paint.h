// The generator's drawing kit: under-sea shapes on Cairo surfaces, the one
// include of the painters.
#pragma once

#include "tools/datagen/paint_fish.h"
#include "tools/datagen/paint_primitives.h"
#include "tools/datagen/paint_scenery.h"
#include "tools/datagen/paint_text.h"
#include "tools/datagen/paint_widgets.h"
