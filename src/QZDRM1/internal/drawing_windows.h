// The steps the drawing-window functions share (not exported): the
// overlay-aware call, the window protocol of the page and window forms,
// and the closes of a drawing shown in the drawing-window manager.
//
// Workload: once per drawing started, called or closed; a few dozen calls
// into the life cycle and the window manager.
#pragma once

#include <cstdint>

#include "qzdrm1.h"
#include "qztypes.h"

namespace qz::drm::windows {

// Words of the model-information record this layer writes.
inline constexpr int kModelWord = 70;
inline constexpr int kCallKindWord = 71;
inline constexpr int kOverlayWord = 72;
inline constexpr int kPageWord = 74;

// Window options.
inline constexpr int kWindowProtocol = 0x1;
inline constexpr int kAxisStep = 0x2;
inline constexpr int kSwitchModelType = 0x4;
inline constexpr int kPlainCall = 0x8;
inline constexpr int kCallKind2 = 0x10;
inline constexpr int kNoReports = 0x20;
inline constexpr int kQuietCompletion = 0x40;
inline constexpr int kFkFlag = 0x80;
inline constexpr int kRestoreScreen = 0x200;

// Life-cycle options read or added here.
inline constexpr int kActiveOnly = 0x80;
inline constexpr int kOverlayReset = 0x200;
inline constexpr int kNoTemporaryMember = 0x400;
inline constexpr int kExits = 0x80000;
inline constexpr int kQuietOverlay = 0x200000;

// Codes of the window manager and of this layer.
inline constexpr int kPreCallRefused = 103;   // the manager's own refusal of a pre-call
inline constexpr int kNoWindow = 104;         // the manager holds no window for the model
inline constexpr int kRemovalRefused = 106;   // the manager's own code of a removal
inline constexpr int kPageRefused = 309;      // the manager's refusal of a page
inline constexpr int kRefusedResult = 400;    // a pre-call refused with 103
inline constexpr int kManagerFailed = 200;    // any other failure of the manager
inline constexpr int kStopped = 80;

// Operations of the window manager's error report.
inline constexpr int kReportPreCall = 5;
inline constexpr int kReportPostCall = 6;
inline constexpr int kReportPage = 7;
inline constexpr int kReportMap = 9;

// A record whose word 70 names `model`, every other word 0.
DwmModelInfo record_of(int model);

// The overlay-aware call (C_dwgut_dwgcal and C_dwgut_dwgcal2):
// `member_callback` serves the member calls of the overlay completion.
int overlay_call(int volume, const char* group, const char* user, const char* name, int options,
                 QzCallCallback callback, QzCallCallback member_callback, int32_t* model, int32_t* status);

// The forms of the window protocol.
enum class Form {
  call_post,     // C_dwgut_dwgcalut: pre-call, overlay-aware call, post-call
  start_post,    // C_dwgut_dwgstaut: pre-call, start, post-call
  call_page,     // C_dwgut_dwgcall with window option 0x1
  call2_page,    // C_dwgut_dwgcall2 with window option 0x1
  start_page,    // C_dwgut_dwgstart with window option 0x1
  call_window,   // C_dwgut_dwgcalw
  start_window,  // C_dwgut_dwgstaw
};

// The arguments of a form.
struct Request {
  int window_options = 0;
  int volume = 0;
  const char* group = nullptr;
  const char* user = nullptr;
  const char* name = nullptr;
  int options = 0;                          // life-cycle options
  QzCallCallback callback = nullptr;        // call forms
  QzCallCallback member_callback = nullptr; // call2_page
  int32_t* model = nullptr;
  int32_t* status = nullptr;                // call forms: the overlay call status
};

// Runs the window protocol of `form`.
int run_form(Form form, const Request& request);

// Re-selects the axis view the model interface asks for after a call.
void select_axis();

// The three closes of a drawing in the window manager.
enum class Close {
  window,  // C_dwgut_dwgclose: a model that cannot be made current is left alone; 104 means no window
  pop,     // C_dwgut_popclose: always removed from the manager
  second,  // C_dwgut_dwgclos2: 106 means no window; no overlay step
};
void close_drawing(Close kind, int model);

}  // namespace qz::drm::windows
