// Process-wide values of the dimensioning library that its modules share.
// Each is defined once (dm_state.cpp) and set when the library is loaded;
// nothing resets them, so a test of their load-time values runs in a fresh
// process.
//
// Workload: read and written by the commands of one dimensioning session.
#pragma once

#include <array>

#include "qztypes.h"

namespace qz::dm {

// The eleven doubles that a creation command hands to the construction
// engine: 0-1 the location, 2 the measured value, 3-4 and 5-6 the defining
// points, 7-8 and 9-10 two further pairs read by subtype.
using DimensionDefinition = std::array<double, 11>;

// The record shared by the horizontal and vertical and the parallel commands
// and their rubber-band callbacks.
extern DimensionDefinition global_u1_y;
// Call form of the parallel rubber band (1, 2, or 3 to 5 in its sequences).
extern int global_ioptrb;
// The previous dimension of a datum sequence.
extern ElementPointer DM_prptr;
// The first three values (unit normal and distance) of a picked first and
// second line, and which of them are valid (1 the first, 2 the second, 3
// both, 0 none).
extern std::array<double, 3> ext_line;
extern std::array<double, 3> ext_line2;
extern int ext_line_data_exist;
// End mark of the first leg of the last leader removed.
extern int savldr;
// Leader change: when non-zero the dimension's direction is taken as 0 (set
// by the leader edit).
extern int global_ldr_hzflg;
// Move of the justification command: when set, the move keeps in
// save_xyold the end of the dimension line farther from the first defining
// point.
extern int save_on_flag;
extern std::array<double, 2> save_xyold;

// The datum point of a stacked datum sequence and the dimension line of the
// datum's own witness-line set DM_prptr (set by C_fkdm1_dtmfln).
extern std::array<double, 2> DM_pnt;
extern ElementPointer DM_witptr;

// The edit menu of one dimension and its preview callback.
// 1 while the edit runs for the change command (mode 2).
extern int edit_change_mode;
// The edit mode, for the callback.
extern int edit_ioptrb;
// The dimension being edited.
extern ElementPointer edit_iptrdmx;
// The last cursor or indicated position.
extern std::array<double, 2> edit_u1;
// The text location the move service returned last.
extern std::array<double, 2> edit_tcloc;

// Entry and settings.
// 1 when the library is loaded; cleared by the first module entry that
// finds DMCM2 word 8 zero.
extern int first_entry;
// 0 when loaded; set when the primary unit was derived from a units value.
extern int units_seen;
// The units value from which the primary unit was derived last.
extern double units_last_seen;

}  // namespace qz::dm
