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
// Sets the traversal list: the models a model-wide walk (a traversal
// display) visits, models[0 .. count - 1] (count 0 to 400; a null list or
// a count outside gives an empty list). The list is saved and restored with
// the traversal state by C_mltmi_mistrv. Result: 0.
int C_mltmi_mitrve(int count, const int32_t* models);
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
// The traversal list last set by C_mltmi_mitrve (empty after a reset).
const std::vector<int>& traversal_list();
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
// The model numbers C_mltmi_miactv refused since the last reset because no
// such model was open, in order.
std::vector<int> refused_activations();
// Closes every model and empties the traversal stack, the close log and
// the refused activations (for tests).
void reset();
}  // namespace qz::mlt

// ---- plot data per model ----
extern "C" {
// Plot data of open model m, over its parameter block (fields 224, 228, 64,
// 232 and 320). Mode 0 gets: ints[0..1] := the two plot integers (integer 0
// is non-zero while the drawing has a plot frame), *flag := the plot flag
// byte, plot[0..10] := the eleven plot doubles (the window functions use 0-1
// a corner point, 3 the frame angle in radians, 5 and 6 the two side
// lengths), text[0..39] := the plot text. Mode 1 sets the same fields from
// the arguments. Null arguments are skipped. Result 0; 1 when m is not open
// or the mode is neither 0 nor 1 (nothing read or written).
int C_mltmi_drmplt(int mode, int m, int32_t ints[2], char* flag, double plot[11], char text[40]);
}
namespace qz::mlt {
inline constexpr int kPlotReals = 11;
// Sets plot integer 0 to `flag` and the plot doubles of model m, for tests
// of the functions that read the plot frame.
void set_plot(int m, int flag, const double (&reals)[kPlotReals]);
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

// ---- drawing records per model ----
//
// Every open model owns a 400-byte DrawingParameterBlock (the block a drawing
// file stores after its header; its address is MD slot word 11 + 7 x (m - 1),
// MD.parameter_block(m)), zeroed at the open. The record calls below set
// (mode 1) or get (mode 0) fields of it; each returns 0, or 1 (nothing done)
// when m is not open, the mode is neither 0 nor 1 or an argument is null.
extern "C" {
// Size record (not in the block): total length, parameter length and the
// reserved word of the drawing file header.
int C_mltmi_dwsiz(int mode, int m, int32_t* total, int32_t* parameters, int32_t* reserved);
// Security byte (block byte 65) and the 8-byte password (block 8).
int C_mltmi_drmsec(int mode, int m, char* security, char password[8]);
// Name field (40 bytes from block 20: the 20-byte name and 20 unused bytes),
// type code (4, block 60), attribute and raster bytes (2, block 66) and the
// 16-byte compatibility attributes (block 68).
int C_mltmi_drmatr(int mode, int m, char name[40], char type[4], char attributes[2], char compat[16]);
// Drawing text (100 bytes, block 84).
int C_mltmi_drmtxt(int mode, int m, char text[100]);
// Log entry 0 (creation, block 184-203) or 1 (update, block 204-223): user
// ID (8), time (4), date (8), and three attribute bytes, which are
// compatibility bytes 10, 12, 13 for entry 0 and 11, 14, 15 for entry 1.
// Another entry gives 1.
int C_mltmi_drmlog(int mode, int m, int entry, char uid[8], char time[4], char date[8], char attributes[3]);
// Time stamp of model m (six values as the storage service's stamps).
// mistim sets it, miqtim gets it; 0, 1 when m is not open.
int C_mltmi_mistim(int m, const int32_t stamp[6]);
int C_mltmi_miqtim(int m, int32_t stamp[6]);
// The model table's own password and security byte, kept apart from the
// drawing record of the block (C_mltmi_drmsec). mispwd sets the password:
// up to 8 bytes, blank-padded; an empty text (zero first byte) or 8 blanks
// removes it. miqpwd copies it (8 blanks when none): 0 the model has a
// password, 2 it has none. missec sets the security byte. 1 when m is not
// open or an argument is null.
int C_mltmi_mispwd(int m, const char password[8]);
int C_mltmi_miqpwd(int m, char password[8]);
int C_mltmi_missec(int m, char security);
// Sizes array `which` (0 header, 1 data) of model m to hold at least `end`
// words (words 1 to end), keeping its words and zeroing the new ones; a
// smaller end keeps the array. The array's end is then `end`: MODEL word 18
// (header) or 19 (data) of m, the size the bound checks of the readers use,
// becomes end - 1. 0; 1 when m is not open, which is not 0 or 1, end is
// below 1 or above 16,777,216, or memory runs out (array and words
// unchanged).
int C_mltmi_miexp(int m, int which, int end);
// The model whose attribute 1 (its key) is `key`, 0 when none.
int C_mltmi_mifind(int key);
}
namespace qz::mlt {
// The security byte the model table got from C_mltmi_missec (0 none yet).
char table_security(int m);
}  // namespace qz::mlt
namespace qz::mlt {
// Test settings over the same block: log entry `which` of model m with the
// date "YYYYDDD " (year, day of the year) and the time "HHMM" (the user ID
// and the attribute bytes blank), and the drawing text (zero bytes after
// it, cut to 100).
void set_drawing_log(int m, int which, int year, int day_of_year, int hour, int minute);
void set_drawing_text(int m, const char* text);
}  // namespace qz::mlt

// ---- pv item per model ----
extern "C" {
// The pv item's image bytes of model m and its three size values; nullptr
// (sizes untouched) when the model has none or is not open.
unsigned char* C_mltmi_pviget(int m, int* a, int* b, int* c);
// Creates (or replaces) the pv item of model m with sizes a, b, c (each 0 to
// 255): (c x b x a) / 8 + 1024 zeroed image bytes. Their address, nullptr
// when m is not open or a size is out of range.
unsigned char* C_mltmi_pviadd(int m, int a, int b, int c);
// Setting byte and four doubles of the pv item: pvgauto gets, pvsauto sets.
// 0; 1 when m is not open or has no pv item.
int C_mltmi_pvgauto(int m, int* d, double settings[4]);
int C_mltmi_pvsauto(int m, int d, const double settings[4]);
}
namespace qz::mlt {
// Length of a pv image of sizes a, b, c.
inline int pv_image_bytes(int a, int b, int c) { return (c * b * a) / 8 + 1024; }
}  // namespace qz::mlt

// ---- model copies ----
extern "C" {
// Keeps a copy of open model m (arrays, MODEL words, parameter block, size
// record, pv item) in a new model whose attribute 1 is `key`, which
// C_mltmi_mifind then finds; an earlier copy under the key is replaced. The
// current and active models do not change. 0; 1 when m is not open or key
// is 0; 2 when no model can be opened for the copy.
int C_mdlut_mdlsave(int m, int key);
// Puts the copy kept under `key` back into model m and closes the copy
// (the current and active models do not change; m keeps its attributes).
// 0; 1 when m is not open or no copy is kept under key; 2 out of memory
// (m unchanged, the copy kept).
int C_mdlut_mdlrstr(int m, int key);
// Copies open model `source` (as C_mdlut_mdlsave copies it) into a new model
// whose number goes to *copy; the current and active models do not change
// and the new model has no attributes of its own. 0; 1 when source is not
// open or copy is null; 2 when no model can be opened or memory runs out
// (no new model left open). *copy is 0 after every failure.
int C_mdlut_mdlcopy(int source, int32_t* copy);
}
