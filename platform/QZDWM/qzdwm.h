// Stand-in for the host's drawing-window manager QZDWM: the detail pages of
// a drawing's window, the function-key flag, the window title, the
// compaction report and the model-information record of each drawing
// window. Pages are really kept (one per model and detail
// number; detail 0, the main page, always exists), every call is recorded in
// the shared display log of qzssr.h, and tests can make a call answer an
// error code.
//
// The page operations take the 86-word model-information record by value;
// only word 70 (model number) and word 74 (detail number, 0 for the main
// page) are read.
//
// Workload: a handful of pages per test.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "qztypes.h"  // DwmModelInfo, the 86-word model-information record

extern "C" {

// Mode 1: 1 when the detail of the record has a page, else 0.
int DWM_mwh_CheckVudetNo(int mode, DwmModelInfo record);
// Makes a page for the detail. 0 made; the injected error code otherwise.
int DWM_mwh_MakePage(DwmModelInfo record);
// Activates the detail's page. 0 done; 1 when it has no page.
int DWM_mwh_ActivePage(DwmModelInfo record);
// Shows the detail in the current window without a page of its own. 0.
int DWM_mwh_ChangeWindow(DwmModelInfo record);
// Deletes the detail's page (never the main page). 0 done; 1 no such page.
int DWM_mwh_DeletePage(DwmModelInfo record);
// Reports that compaction removed the detail. 0.
int DWM_mwh_PackDetail(DwmModelInfo record);
// Sets the function-key flag (2 inside a page operation of a function, 1
// after).
void DWM_mwh_SetFKFlag(int flag);
// Refreshes the title of the model's window. 0.
int DWM_mwh_TitleString(int model);
}

namespace qz::dwm {
// The pages that exist besides the main pages: (model, detail) pairs.
std::vector<std::pair<int, int>> pages();
// The active page, (0, 0) when none was activated.
std::pair<int, int> active_page();
// The last function-key flag set (0 before any).
int fk_flag();
// Makes the next call of `name` (e.g. "DWM_mwh_MakePage") answer `code`
// without doing anything.
void fail_next(const std::string& name, int code);
// Forgets pages, windows, flags and injected errors.
void reset();
}  // namespace qz::dwm

// ---- model-information record, kept per window ----
//
// The manager keeps one 86-word record per drawing window (layout in
// dwm_record.h). Windows are numbered from 1; window 1 exists from the
// start and is current until a test selects another. A window's record
// starts with every word 0 except word 75, the window's own number (the
// expose value the display knows it by), and the scale 1.0 at words 84-85.
// A test can take every window away (close_windows) to stand for a host
// with no drawing window open.
extern "C" {
// Fills *record with the current window's record. 0; 1 for a null record,
// and 1 with the record zeroed while no window is open.
int DWM_mwh_QueryModelInfo(DwmModelInfo* record);
// Replaces the current window's record by `record`, as it stands. 0.
int DWM_mwh_SetModelInfo(DwmModelInfo record);
}
namespace qz::dwm {
// The current window's record, and a test's way to set it.
DwmModelInfo model_info();
void set_model_info(const DwmModelInfo& record);
// Makes window n (1 or more) current, creating it with the start record
// when it does not exist yet.
void select_window(int window);
int current_window();
// The record of window n; the start record of n when it does not exist.
DwmModelInfo window_info(int window);
// Replaces the record of window n (1 or more), creating the window.
void set_window_info(int window, const DwmModelInfo& record);
// True when window n exists.
bool window_exists(int window);
// Adds a window with this record, makes it current and returns its number:
// 1 for the first window a test opens (it replaces the start record of
// window 1), then 2, 3, ...
int open_window(const DwmModelInfo& record);
// No drawing window is open until the next open_window, select_window or
// set_window_info.
void close_windows();
// Back to window 1 alone, with the start record.
void reset_model_info();
}  // namespace qz::dwm

// ---- window size, window parameters and display messages ----
extern "C" {
// The visible width and height of the current window in model units:
// the window's base size (200 by 100 unless a test sets another) times the
// record's scale. 0; 1 for a null size.
int DWM_mwh_QueryWindowSize(double size[2]);
// Writes centre x, centre y, rotation and scale into words 78-85 of the
// record of window `window` (its number, word 75). Recorded as
// "DWM_mwh_SetWindowParms window". 0; 1 when there is no such window
// (nothing written).
int DWM_mwh_SetWindowParms(int window, double centre_x, double centre_y, double rotation, double scale);
// The display reference of page `page` of model `model`: {model, the
// active detail} for a page above 0 while a detail is active in that model,
// else {model, its active view}. Recorded as "DWM_mwh_ConvertVudet model
// page". 0; 1 when the model is not open (reference {model, 0}).
int DWM_mwh_ConvertVudet(int model, int page, ElementPointer* reference);
// Sets the display's window from a record. Recorded as
// "DWM_mwh_SetSSRWindow flag window". 0.
int DWM_mwh_SetSSRWindow(int flag, DwmModelInfo record);
// Refreshes the window's status message. Recorded. 0.
int DWM_mwh_SetMessage(void);
}
namespace qz::dwm {
// The base size of every window at scale 1 (reset: 200 by 100).
void set_window_base(double width, double height);
void reset_window_base();
}  // namespace qz::dwm

// ---- window data of a model ----
extern "C" {
// Gives the window manager back the window data kept for model `model`:
// they come into force (see "models of the drawing windows" below; nothing
// changes when the model has none). Recorded in the display log as
// "DWM_mwh_RestoreData model". 0.
int DWM_mwh_RestoreData(int model);
}

// ---- window queue of a drawing ----
//
// Each drawing (model number) has a queue of its drawing windows, in the
// manager's order, at most qz::dwm::kQueueMax entries (WindowQueueEntry of
// qztypes.h). Tests set a queue; the window-queue service (QZFL1) replaces
// it when it opens windows.
extern "C" {
// Copies the queue of `model` into entries[0 .. *count - 1] (room for
// kQueueMax). Recorded as "DWM_mwh_GetQueueData model". 0; 1 for a null
// argument (count 0 when it can be written).
int DWM_mwh_GetQueueData(int model, int* count, WindowQueueEntry* entries);
// Closes the inactive windows of the record's drawing (word 70): keeps the
// first queue entry of the record's page (word 74) and drops the others.
// Recorded as "DWM_mwh_DeleteInactive model page". 0.
int DWM_mwh_DeleteInactive(DwmModelInfo record);
// Mode 0: values := the current window's centre x, centre y, rotation and
// scale (words 78-85 of its record). 0; 1 for another mode or a null
// argument (values untouched).
int DWM_mwh_QueryWindowParms(int mode, double values[4]);
}
namespace qz::dwm {
inline constexpr int kQueueMax = 16;
// The queue of a model, and a test's way to set it (cut to kQueueMax).
std::vector<WindowQueueEntry> queue(int model);
void set_queue(int model, const std::vector<WindowQueueEntry>& entries);
// Forgets every queue (reset() does it too).
void reset_queues();
}  // namespace qz::dwm

// ---- drawing names of models ----
//
// The manager knows the drawing a model's windows show by its window
// drawing-name record (280 bytes): byte 0 volume id, bytes 1-4 group,
// 5-259 user or directory, 260-279 drawing name, each text blank-padded
// (DWM_mwh_MakeDrawName builds one). A model has a record once it was set
// (DWM_mwh_SetDrawName, or qz::dwm::set_draw_name in tests); the
// drawing-window layer sets it when it shows a drawing.
extern "C" {
typedef struct DwmDrawName {
  char b[280];
} DwmDrawName;
// *record := the record of `model`. 0; 1 when the model has none (record
// zeroed) or record is null. Recorded as "DWM_mwh_QueryDrawName model".
int DWM_mwh_QueryDrawName(int model, DwmDrawName* record);
// Builds a record in *work from the volume and the zero-terminated texts
// (null: empty; group cut to 4, user to 255, name to 20 characters) and
// returns work (null for a null work).
const DwmDrawName* DWM_mwh_MakeDrawName(DwmDrawName* work, int volume, const char* group, const char* user,
                                        const char* name);
// Words 0-69 of the model-information record hold a drawing-name record,
// word 70 a model: 1 when another model's windows show that drawing (an
// equal record), else 0. Recorded as "DWM_mwh_CheckDrawName model".
int DWM_mwh_CheckDrawName(DwmModelInfo record);
// Gives `model` the record. 0; 1 for a null record. Recorded as
// "DWM_mwh_SetDrawName model".
int DWM_mwh_SetDrawName(int model, const DwmDrawName* record);
}
namespace qz::dwm {
// Sets a model's record as DWM_mwh_MakeDrawName builds it (not recorded).
void set_draw_name(int model, int volume, const char* group, const char* user, const char* name);
// The 20-character drawing name of a model's record, empty when it has none.
std::string draw_name(int model);
// Forgets every record (reset() does it too).
void reset_draw_names();
}  // namespace qz::dwm

// ---- models of the drawing windows ----
//
// The manager holds a model once its call was announced (DWM_mwh_PreCall)
// and completed (DWM_mwh_PostCall with the model in word 70), until
// DWM_mwh_DeleteModel removes it. Each held model has its window data: a
// model-information record (the post-call's, then what was in force when
// the data of another model came into force). The window data in force are
// the current window's record (DWM_mwh_QueryModelInfo); bringing a model's
// data into force keeps those that were in force for their own model (word
// 70, when it is not 0). Every call is recorded in the display log; each
// answers a code injected with fail_next instead (nothing done), which is
// how tests script the refusals 103 (pre-call), 104 (query), 106 (removal)
// and 309 (page).
extern "C" {
// The window data of `model` into *record. 0 when the manager holds the
// model; 104 when it holds no window for it (record zeroed); 1 for a null
// record. Recorded as "DWM_mwh_QueryModelInfo2 model".
int DWM_mwh_QueryModelInfo2(int model, DwmModelInfo* record);
// Announces the call of the drawing named by words 0-69 (call kind word
// 71). 0. Recorded as "DWM_mwh_PreCall model kind" (words 70 and 71).
int DWM_mwh_PreCall(DwmModelInfo record);
// Completes the announced call: the model of word 70 (open in the table of
// open models) becomes held with this record as its window data, which come
// into force, and its drawing name becomes words 0-69. 0; 1 without an
// announced call or for a model that is not open (nothing done). Recorded
// as "DWM_mwh_PostCall model kind overlay page" (words 70, 71, 72, 74).
int DWM_mwh_PostCall(DwmModelInfo record);
// Maps the held model of word 70 into the current window: the record
// becomes its window data and comes into force. 0; 1 when the model is not
// held. Recorded as "DWM_mwh_MapWindow model page".
int DWM_mwh_MapWindow(DwmModelInfo record);
// Removes the model of word 70: its window data, drawing name and pages
// are forgotten, and a window showing it shows no model (words 0-74 zero,
// the window words kept). 0; 106 when the manager does not hold the model.
// Recorded as "DWM_mwh_DeleteModel model".
int DWM_mwh_DeleteModel(DwmModelInfo record);
// Keeps the window data of `model`: the data in force when they are the
// model's. 0; 1 when the model has no window data. Recorded as
// "DWM_mwh_SaveData model".
int DWM_mwh_SaveData(int model);
// The function-key flag last set (0 before any). Recorded as
// "DWM_mwh_GetFKFlag".
int DWM_mwh_GetFKFlag(void);
}
namespace qz::dwm {
// True while the manager holds `model`; the held models in ascending order.
bool holds(int model);
std::vector<int> held_models();
// The window data of a model (a start record with word 70 = model when it
// has none; `known` tells which).
DwmModelInfo window_data(int model, bool* known = nullptr);
// The record of the last pre-call, and whether it still waits for its
// post-call.
DwmModelInfo last_precall();
bool precall_pending();
// The models mapped into windows since the last reset, in order.
std::vector<int> mapped_models();
// Every record handed to DWM_mwh_DeleteModel since the last reset, whole
// and in order, also those of refused or injected removals.
std::vector<DwmModelInfo> removals();
// Makes the manager hold `model` with `record` as its window data, as a
// completed call leaves it (not recorded; the data in force do not change).
void hold(int model, const DwmModelInfo& record);
// Brings the window data of `model` into force (DWM_mwh_RestoreData does
// this after recording the call); nothing when the model has none.
void give_back(int model);
// Forgets the held models, their window data, the pre-call, the maps and
// the removal records (reset() does it too).
void reset_models();
}  // namespace qz::dwm
