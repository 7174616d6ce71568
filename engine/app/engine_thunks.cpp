/*
 * Passes the engine's argument-free callbacks on to the application in g_app, whose m_engine must
 * be set before frames run; without an application, rendering answers false and the others true.
 */
#include "engine/app/engine_thunks.h"

#include "engine/app/vorn_engine.h"

bool EngineFrameThunk() { return g_app ? g_app->OnFrame(g_app->m_engine->GetFrameDelta()) : true; }
bool EngineRenderThunk() { return g_app ? g_app->OnRender() : false; }
bool EngineCloseThunk() { return g_app ? g_app->OnCloseRequest() : true; }
bool EngineFocusLostThunk() { return g_app ? g_app->OnFocusLost() : true; }
bool EngineFocusGainedThunk() { return g_app ? g_app->OnFocusGained() : true; }
bool EngineDeviceResetThunk() { return g_app ? g_app->OnDeviceReset() : true; }
