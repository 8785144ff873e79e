// Steps shared by drawing start, call and filing (not exported): the place
// of a volume, the models current and active at entry, the units of a new
// model, the group view modes, the option steps both start and call take,
// the record of a user exit and the running of check and after exits, the
// stored time stamp a model takes, and the check of texts that go into
// files.
//
// Workload: a handful of calls per drawing start, call or filing.
#pragma once

#include <array>
#include <cstdint>

#include "QZDRM1/internal/volumes.h"
#include "qzdrm1.h"

namespace qz::drm {

// Host and path part of a volume, and the drawing-file volume kind.
struct VolumePlace {
  Family family = Family::native;
  int kind = 0;            // 0 native, 1 counterpart, 2 operating-system directory
  const char* host = "";   // text item 1
  const char* path = "";   // text item 2 (native volumes), else ""
  bool complete = false;   // false: host or path part missing
};
VolumePlace place_of(int volume);

// A drawing name of up to 20 characters, blank-padded to 20, with a
// terminator.
using Name20 = std::array<char, 21>;
Name20 name20(const char* name);

// The models current and active (MD words 2 and 3) when it was made.
struct ModelsAtEntry {
  int current = 0;
  int active = 0;
  ModelsAtEntry();
  // Makes the remembered model active, then the remembered one current.
  void restore() const;
};

// Makes `model` active for the lifetime of the object, then the model that
// was active before.
class ActiveFor {
 public:
  explicit ActiveFor(int model);
  ~ActiveFor();
  ActiveFor(const ActiveFor&) = delete;
  ActiveFor& operator=(const ActiveFor&) = delete;

 private:
  int before_;
};

// UNITS bytes 0-7 := payload words 1-2 of element 1 of `model`, byte 8 :=
// the units value / 25400.0.
void set_units(int model);
// With `model` active, view mode 1 for groups 1 to 4.
void group_view_modes(int model);
// The parameter and selection steps of options 0x4, 0x8, 0x10 and 0x20,
// in this order, with `model` active where the step needs it.
void parameter_steps(int model, int options);
// Option 0x800 clear: leaves the parts model.
void leave_parts_model(int options);

// The drawing of a user exit: texts zero-terminated, the drawing name
// blank-filled to 20 characters.
UserExitDrawing exit_drawing(int model, int volume, const char* group, const char* user, const char* name);
// Runs a check exit: true when it vetoes, that is when it ran and answered
// non-zero, or when its program could not be started (a check that cannot
// run must not let the drawing through). A check exit that is not defined
// passes.
bool check_exit_vetoes(int kind, const UserExitDrawing& drawing);
// Warning queued (C_errut_warning_set) when an after exit could not be
// started; the start, call or filing it follows keeps its result.
inline constexpr int kAfterExitNotStarted = 82;
// Runs an after exit; one that cannot be started is reported with the
// warning above.
void run_after_exit(int kind, const UserExitDrawing& drawing);

// The time stamp a called or filed model gets when the stored drawing's
// stamp cannot be read: no stored stamp can equal it (its values are
// negative) and its six values do not add up to 0, so filing asks the
// time-stamp question and the writer keeps the creation stamp.
inline constexpr std::array<int32_t, 6> kUnknownStamp = {-1, -1, -1, -1, -1, -1};
// Gives `model` the stored stamp of the drawing (C_drm_drmgtm mode 0), or
// kUnknownStamp when it cannot be read.
void take_stored_stamp(int model, int volume, const char* group, const char* user, const char* name);

// True when a text holds a control character (below 0x20, or 0x7F).
bool has_control(const char* text);

}  // namespace qz::drm
