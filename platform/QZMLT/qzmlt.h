// Stand-in for the host's table of open models.
//
// Each open model owns a header and a data array (registered in its MD slot)
// and a saved copy of the MODEL block: making another model current saves the
// outgoing model's MODEL block and loads the incoming one, and sets MD word
// 2, from which the element storage accessors find the arrays. It also keeps
// the model attributes and the traversal state, whose saves nest as a stack.
//
// Workload: a handful of models (a drawing, overlay members, temporary
// models); every call is a table lookup.
#pragma once

#include <utility>
#include <cstdint>
#include <vector>

#include "qzincl.h"

extern "C" {
// Opens a model with arrays of `header_words` and `data_words` words (zeroed;
// at least one word each). Its MODEL state starts empty: data end 1, first
// free slot and header end 1, sizes 0. The current and active models do not
// change; MD word 0 holds the highest model number open. Result: the model
// number (1 or more), 0 when no slot or no memory.
int C_mltmi_miopen(int header_words, int data_words);
// Closes model m and frees its arrays; when it was current or active, that
// word of MD becomes 0. Result: 0, or 1 when m is not open.
int C_mltmi_miclos(int m);
// Makes model m current. Result: 0, or 1 when m is not open (nothing changes).
int C_mltmi_micrnt(int m);
// Makes model m active (MD word 3). Result: 0, or 1 when m is not open.
int C_mltmi_miactv(int m);
// Sets attribute `attr` (1 to 16) of model m. Attribute 8 is the changed
// mark. Result: 0, or 1 when m is not open or attr is out of range.
int C_mltmi_miattr(int m, int attr, int value);
// Attribute `attr` of model m; 0 when m is not open or attr is out of range.
int C_mltmi_miqatr(int m, int attr);
// Sets the traversal state (three values). Result: 0.
int C_mltmi_mitrvs(int a, int b, int c);
// op 1 saves the traversal state, op 2 restores the last save. Result: 0, or
// 1 for op 2 with nothing saved or any other op.
int C_mltmi_mistrv(int op);
}

namespace qz::mlt {
// The traversal state last set by C_mltmi_mitrvs.
struct Traversal {
  int a = 0;  // first argument of C_mltmi_mitrvs
  int b = 0;  // second
  int c = 0;  // third
};
Traversal traversal();
// Every state set by C_mltmi_mitrvs since the last reset, in order.
const std::vector<Traversal>& traversal_calls();
// Depth of the traversal save stack.
int traversal_saves();
// True when model m is open.
bool is_open(int m);
// The MODEL words of open model m: the common block MODEL itself when m is
// current, else the copy saved for m. nullptr when m is not open. Lets the
// model interface keep the sizes of a model that is not current in step.
WordBlock<64>* model_words(int m);
// The model numbers C_mltmi_miclos was asked to close since the last
// reset, in order (refused ones too).
std::vector<int> close_calls();
// Closes every model and empties the traversal stack and the close log (for
// tests).
void reset();
}  // namespace qz::mlt

// ---- plot data per model ----
extern "C" {
// Mode 0 reads the plot data of open model m: *flag := its plot flag (0
// while the drawing has no plot frame), plot[0..7] := its plot reals (the
// window functions use 0-1 a corner point, 3 the frame angle in radians, 5
// and 6 the two side lengths), and the one-word work areas *b and *d := 0.
// Result 0; 1 (flag 0, the rest untouched) when m is not open or the mode is
// not 0.
int C_mltmi_drmplt(int mode, int m, int* flag, int32_t* b, double plot[8], int32_t* d);
}
namespace qz::mlt {
inline constexpr int kPlotReals = 8;
// Sets the plot flag and reals of model m (kept until reset_plot or reset).
void set_plot(int m, int flag, const double (&reals)[kPlotReals]);
void reset_plot();
}  // namespace qz::mlt

// ---- current-slot save ----
extern "C" {
// Save (mode 1) or restore (mode 2) of the current-model choice around a
// drawing call: mode 1 remembers model m, mode 2 makes model m current and
// forgets the remembered one. Every call is recorded. Result: 0; 1 for
// another mode or a model that is not open (nothing changes).
int C_mltmi_micsav(int mode, int m);
}
namespace qz::mlt {
// The (mode, model) pairs C_mltmi_micsav was called with, in order, and the
// model mode 1 remembered (0 none).
std::vector<std::pair<int, int>> micsav_calls();
int micsav_remembered();
// Empties the record and forgets the remembered model.
void reset_micsav();
}  // namespace qz::mlt

// ---- drawing log and drawing text per model ----
extern "C" {
// Reads entry `which` (0 creation, 1 last update) of the drawing log of
// open model m: date := the year (4 characters) and the day of the year (3
// characters), zero-terminated (8 bytes); time := hour and minute (4
// characters and a zero, 5 bytes). work and work2 are the caller's 8-byte
// work area (zeroed). Result 0; 1 when m is not open, mode is not 0, which
// is not 0 or 1 or the entry was never written (date and time then empty).
int C_mltmi_drmlog(int mode, int m, int which, char* work, char* time, char* date, char* work2);
// The drawing text of open model m into text (100 bytes, zero-terminated,
// empty when none was set). Result 0; 1 for a closed model or mode not 0.
int C_mltmi_drmtxt(int mode, int m, char* text);
}
namespace qz::mlt {
// Writes a log entry of model m: year, day of the year, hour and minute.
void set_drawing_log(int m, int which, int year, int day_of_year, int hour, int minute);
// Sets the drawing text of model m (cut to 99 characters).
void set_drawing_text(int m, const char* text);
// Forgets every log entry and drawing text.
void reset_drawing_log();
}  // namespace qz::mlt
