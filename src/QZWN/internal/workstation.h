// The drawing's work-station element as the saved windows and screens use
// it: the layout of its reals, and getting it for the target drawing.
//
// Workload: one lookup per define or apply action.
#pragma once

#include "qztypes.h"

namespace qz::wn {

inline constexpr int kWindowSlots = 7, kScreenSlots = 4;
inline constexpr int kWindowReals = 4, kScreenReals = 23;
inline constexpr int kFirstScreenReal = kWindowSlots * kWindowReals;  // 28
// Payload words while the element holds only the windows, and after the
// screens were added.
inline constexpr int kWindowsOnlyWords = 2 * kFirstScreenReal;                           // 56
inline constexpr int kScreensWords = 2 * (kFirstScreenReal + kScreenSlots * kScreenReals);  // 240
inline constexpr int kWorkStationType = 3017;

// The first real of window slot n (1 to 7) and of screen slot n (1 to 4).
constexpr int window_real(int n) { return kWindowReals * (n - 1); }
constexpr int screen_real(int n) { return kFirstScreenReal + kScreenReals * (n - 1); }

// While alive, the target drawing of the window functions is the active
// model (in overlay mode only); the model active before is made active
// again at the end.
class TargetActive {
 public:
  TargetActive();
  ~TargetActive();
  TargetActive(const TargetActive&) = delete;
  TargetActive& operator=(const TargetActive&) = delete;
  // The model that was active before.
  int remembered() const { return active_; }
  bool overlay() const { return overlay_; }

 private:
  int active_ = 0;
  bool overlay_ = false;
};

// True in overlay mode (FKOVY2 word 3 non-zero).
bool overlay_mode();

// The work-station element of the current model: true with it.
bool workstation(ElementPointer& element);

}  // namespace qz::wn
