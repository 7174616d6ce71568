// Where the application meets the layers that other parts of the game add to
// every frame: the transition layer, the aquarium and the game screen's exit
// question. A layer the game does not have yet stays null
// and each call for it does nothing: no transition ever runs, no capture is
// made, Escape is not asked about.
#pragma once

class vornWidget;

void CreateTransitionLayer();  // g_transition
void DeleteTransitionLayer();
void UpdateTransitionLayer(float dt);
void RenderTransitionLayer();
// Arms the capture and begins a scene on the layer's target; false when no
// scene was begun (then nothing is to be drawn nor ended).
bool BeginTransitionCapture();
void EndTransitionCapture();
// The layer's running flag: screens take no decisions while it is set.
bool TransitionRunning();

void CreateAquarium();  // g_aquarium

// The game screen is in its playing state (GAME_PLAYING).
bool GameScreenPlaying(vornWidget* gameScreen);
// Asks the game screen's question whether to leave the level.
void ConfirmGameExit(vornWidget* gameScreen);

// Arms the transition layer's capture without drawing into it: the owner's
// next screen switch shows the frame captured then (the panels arm it as
// they finish closing).
void ArmTransitionCapture();
