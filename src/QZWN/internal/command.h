// Shared frame of the interactive window commands: the events they wait
// for, the start of a command, one wait pass, the apply and redraw step,
// and the active view's axis record (the scale limit, clamp_scale, is in
// window.h).
//
// Workload: a few calls per user action.
#pragma once

#include <array>
#include <cstdint>

#include "dwm_record.h"
#include "qztypes.h"

namespace qz::wn {

// The events of a wait, and the masks the commands wait with.
inline constexpr int kPick = 1, kIndicate = 2, kKeyIn = 3, kConfirm = 4, kMenuEvent = 5, kEndEvent = 6;
inline constexpr int kAllActions = 15;  // picks, indications, key-ins, confirmations

// Message of a failed redraw.
inline constexpr int kRedrawFailedMessage = 1;

void set_rotation(DwmModelInfo& r, double rotation);
void set_scale(DwmModelInfo& r, double scale);

// Clears line 2, shows the prompt and the model size.
void start_command(int prompt);
// Waits with `mask`, clears line 3, shows the model size and reads the
// record into `record`. Returns the event.
int wait_pass(int mask, DwmModelInfo& record);
// True for the events that end a command (a menu selection, the end).
inline bool ends_command(int event) { return event == kMenuEvent || event == kEndEvent; }

// Writes the record back and redraws its window; message 1 when the redraw
// failed; then the status message.
void apply_and_redraw(const DwmModelInfo& r);

// The axis record of the active view: origin x, y, cos and sin of its
// direction, scale.
std::array<double, 5> view_axis();

// A pick: the picked element, its type, the element under the pick, the
// fourth value (its kind, 2 for a straight line) and the position.
struct Pick {
  ElementPointer picked{0, 0};
  std::int32_t type[2] = {0, 0};
  ElementPointer element{0, 0};
  std::int32_t kind = 0;
  double position[2] = {0.0, 0.0};
};
Pick read_pick();

// The middle of the displayed part of straight line `line` (its first five
// reals), into `middle`; false (middle untouched) when it cannot be had.
bool displayed_middle(const ElementPointer& line, double middle[2]);

}  // namespace qz::wn
