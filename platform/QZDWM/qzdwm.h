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
// Fills the record with the model-information record of the current drawing
// window (word 70 its model). 0; 1 when no window is open (record zeroed).
// A null record is ignored (1). Recorded with the window number.
int DWM_mwh_QueryModelInfo(DwmModelInfo* record);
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
// Drawing windows: each keeps its own model-information record. open_window
// adds a window with this record, makes it the current window and returns
// its number (1, 2, ...); select_window makes another one current;
// window_info is the record of a window (nullptr when there is none).
int open_window(const DwmModelInfo& record);
void select_window(int window);
DwmModelInfo* window_info(int window);
// Forgets pages, windows, flags and injected errors.
void reset();
}  // namespace qz::dwm

// ---- window data of a model ----
extern "C" {
// Gives the window manager back the window data kept for model `model`
// (the stand-in keeps none). Recorded in the display log as
// "DWM_mwh_RestoreData model". 0.
int DWM_mwh_RestoreData(int model);
}
