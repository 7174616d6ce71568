// The engine's six callbacks, forwarding to g_app. Without an application
// the frame callback ends the loop and the render callback does nothing.
#pragma once

bool EngineFrameThunk();
bool EngineRenderThunk();
bool EngineCloseThunk();
bool EngineFocusLostThunk();
bool EngineFocusGainedThunk();
bool EngineDeviceResetThunk();
