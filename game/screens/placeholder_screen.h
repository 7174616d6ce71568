// Stands in for a screen the game does not have yet: registered under its
// id like the real one, it never ends the run. One that shows a scene loads
// it into the aquarium when shown and updates and draws it every frame.
#pragma once

#include "engine/app/vorn_widget.h"

class cPlaceholderScreen final : public vornWidget {
 public:
  enum SceneSource { NO_SCENE, NAMED_SCENE, LEVEL_SCENE };

  // The name of the class it stands for; no scene.
  explicit cPlaceholderScreen(const char* className) : m_className(className) {}
  // A screen over the named scene section.
  cPlaceholderScreen(const char* className, const char* sceneName)
      : m_className(className), m_sceneName(sceneName), m_source(NAMED_SCENE) {}
  // A screen over the scene of the profile's current level.
  cPlaceholderScreen(const char* className, SceneSource source) : m_className(className), m_source(source) {}

  void OnShow() override;
  bool Update(float dt) override;
  bool Render() override;
  const char* ClassName() const { return m_className; }

 private:
  const char* m_className;
  const char* m_sceneName = nullptr;
  SceneSource m_source = NO_SCENE;
};
