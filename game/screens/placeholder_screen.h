// Stands in for a screen the game does not have yet: registered under its
// id like the real one, it draws nothing and never ends the run.
#pragma once

#include "engine/app/vorn_widget.h"

class cPlaceholderScreen final : public vornWidget {
 public:
  // The name of the class it stands for.
  explicit cPlaceholderScreen(const char* className) : m_className(className) {}

  bool Update(float) override { return false; }
  const char* ClassName() const { return m_className; }

 private:
  const char* m_className;
};
