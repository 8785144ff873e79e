// The steps the pop-up drawing-area functions share (not exported): a call
// or start announced to the drawing-window manager for a pop-up area, the
// area allocation with its undo, and the error report of the pop-up steps.
//
// Workload: once per drawing shown in a pop-up window.
#pragma once

#include <cstdint>

#include "qzdrm1.h"

namespace qz::drm::popup {

// Window option of C_dwgut_mdlcopy_pre: post the copy with call kind 2.
inline constexpr int kCopyCallKind2 = 0x100;

// The arguments of a pop-up call or start.
struct Request {
  int window_options = 0;
  int volume = 0;
  const char* group = nullptr;
  const char* user = nullptr;
  const char* name = nullptr;
  int options = 0;                    // life-cycle options
  int call_kind = 0;                  // word 71 of the pre-call and post-call
  QzCallCallback callback = nullptr;  // call only
  int32_t* model = nullptr;
};

// Pre-call, the call (or start) and post-call of a pop-up drawing.
int call(const Request& request);
int start(const Request& request);

// An area of a pop-up window and its two pass-through values.
struct Area {
  int window = 0;
  int area = 0;
  int value1 = 0;
  int value2 = 0;
};

// Allocates (resize: reallocates) the area for `model`; on failure reports
// (unless window option 0x20), closes the model and, for a resize, gives
// back the window data of the model of the current window as it was on
// entry. 0 or 200.
int allocate(int window_options, const Area& area, int model, bool resize);

// The pop-up service's error report unless window option 0x20 is set.
void report(int window_options);

// A call (is_call) or start followed by the area allocation; with `show` the
// pop-up window is shown after it (failure: the model closed, 200).
int with_area(bool is_call, const Request& request, const Area& area, bool show);

}  // namespace qz::drm::popup
