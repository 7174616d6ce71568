// The map's links to the screens and panels it hands over to: the game
// screen that plays the chosen level and the achievements panel.
#pragma once

class vornWidget;

// Sets the map's panel maker and its level hand-off to the game screen
// (null: levels go nowhere). Called before the map is registered.
void LinkMapScreen(vornWidget* gameScreen);
// Undoes LinkMapScreen: the map keeps no pointer to a game screen that is gone.
void UnlinkMapScreen();
