// The map's links to the screens and panels it hands over to: the game
// screen that plays the chosen level and the achievements panel.
#pragma once

class vornWidget;

// Sets the map's panel maker and its level hand-off to the game screen
// (null: levels go nowhere and the map makes no panel). Called before the
// map is registered, and with null once the game screen is gone.
void LinkMapScreen(vornWidget* gameScreen);
