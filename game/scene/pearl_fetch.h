// What the heroine needs of a hidden pearl she fetches: the pearl that has
// come to rest on the floor waits for her, follows her hands once grabbed and
// is gone when she has carried it off.
#pragma once

class FetchablePearl {
 public:
  virtual ~FetchablePearl() = default;
  // Resting on the floor, not yet taken.
  virtual bool IsWaiting() const = 0;
  // Places the pearl (its depth unchanged); it does not move by itself once
  // waiting.
  virtual void MoveTo(float x, float y) = 0;
  // Carried off: the scene removes it at its next update.
  virtual void SetDead() = 0;
};
