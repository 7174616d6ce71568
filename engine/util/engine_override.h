// The engine that toolkit objects (sprites, animations, fonts, meshes, the
// resource manager) talk to is the one engine instance. Tests that isolate
// such objects from the real device can put a stand-in in its place; objects
// made while it is set use it for their whole life.
#pragma once

#include "engine/core/c_vorn.h"

// Null (the default) means the one engine instance.
void vornSetEngineOverride(c_VORN* engine);
c_VORN* vornEngineOverride();

// For objects holding their own reference (vornBasic): when a stand-in is
// set, the acquired reference is given back and the stand-in used instead.
void vornApplyEngineOverride(c_VORN*& engine);

// For class-wide references: one reference taken per object made and given
// back per object destroyed.
c_VORN* vornAcquireToolkitEngine();
void vornReleaseToolkitEngine(c_VORN* engine);
