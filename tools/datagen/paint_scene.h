// The aquarium's pictures: the 1024x768 sea-floor backgrounds of every scene
// and the decor sprites the scene script places on them (rocks, arches,
// corals, a giant clam, an amphora, seaweed).
#pragma once

#include <cairo.h>

#include <string>

namespace datagen {

// verb "scenebg" (kind: menu map about help intro reef wreck grotto) or
// "decor" (kind: rock_big rock_small rock_arch coral_red coral_fan coral_tube
// clam_shell amphora weed_tall weed_short weed_kelp). False when the verb is
// not one of these; an unknown kind sets *error.
bool DrawSceneShape(cairo_t* cr, int w, int h, const std::string& verb, const std::string& kind, unsigned seed,
                    bool* known, std::string* error);

}  // namespace datagen
