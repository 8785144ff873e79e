// What the horizontal and vertical command, its rubber band and its
// sub-menu reader share: the command's state kept from one call to the
// next, and the steps that the command and its preview run alike (the
// geometry of the definition, the subtype, the construction). The parallel
// command, which hands its sequences to the horizontal and vertical one,
// shares with it the fields of the definition record, the highlighting of
// its picks, its waits and the prompts of its datum steps.
//
// Workload: one command at a time; every step is constant work apart from
// the construction it calls.
#pragma once

#include <array>

#include "qztypes.h"

namespace qz::dm::hzvt {

using Point = std::array<double, 2>;

// The command's state. Values survive from one call to the next and are
// set before use; a menu-loop call (modes 0 to 2) clears the datum flags,
// the lock and the sequence counters.
struct State {
  int mode = 0;           // the current mode (the direction lock may change an automatic 0 into 1 or 2)
  int entry_mode = 0;     // the mode the command was called with
  int auto_mode = 0;      // 1 when called with mode 0
  int lock = 0;           // automatic mode: the direction is fixed by the picks
  int datum = 0;          // datum mode
  int datum2 = 0;         // second datum form
  int itype = 0;          // subtype handed to the construction
  int igoto = 0;          // how P1 and P2 are completed, and where an unusable pick returns
  int event = 0;          // the last EventCode
  int type = 0;           // dimension type 1 to 6
  ElementPointer elptr1{}, elptr2{};  // first and second picked element
  ElementPointer brt_elm_ptr1{}, brt_elm_ptr2{};  // the elements highlighted as first and second pick
  ElementPointer elmptr{}, elptrx{};  // picks of the edit step and of the dimension-line prompt
  ElementPointer cmpptr{};            // the set the last pick named
  int cmpgt[2] = {0, 0};              // its type and subtype (cleared when a line or circle is taken)
  int elmgt[2] = {0, 0};              // pick class of the last pick: 1 point, 2 line, 3 circle or arc
  double elmdta[5] = {};              // data of the picked line (normal) or circle (centre, radius)
  Point tcloc{};                      // location of the last pick
  Point xynew{};                      // new position of a datum dimension
  ElementPointer iptrdm{};            // the dimension made last
  ElementPointer olddim{};            // the one made before it in a sequence
  ElementPointer oldext{}, backup{};  // baseline: first witness line of the last and of the one before
  ElementPointer savepr{};            // chain: second witness line of the last dimension
  ElementPointer chain_head{};        // chain: the first element of the chain
  Point oldpt{};                      // chain: start of the first witness line of the first dimension
  double xdel1 = 0.0, ydel1 = 0.0;    // baseline: offset from one dimension to the next
  int noshow = 0;                     // witness line to hide after an alignment: 1 first, 2 second
  int first_is_line = 0;              // stacked datum: the datum was a line
  int jstang = 0;                     // 1 while a dimension is re-aligned in the edit step
  Point old_text_ctr{};               // text position before a re-alignment
  double old_wit1_dt[3] = {};         // line constant and parameter range of the dimension line before it
  int dmpara_call = 1;                // 0 while this command's own rubber band is armed
  int kgo = 0;                        // verdict of the sub-menu reader
  int iret = 0;                       // StoreStatus of the last construction
  // Automatic direction: the first element was a line, and its normal.
  int first_class = 0;
  Point first_normal{};
  // The position came from a point pick or an indication (the automatic
  // direction is classified only then in the command).
  bool position_from_cursor = false;
  Point axis_origin{};
  double axis[5] = {0.0, 0.0, 1.0, 0.0, 1.0};  // origin, unit x axis (c, s), scale
  double scale = 1.0;
};

State& state();

// Sequence words of DMQCK: w0 the sequence mode, w1 the dimensions made.
int& w0();
int& w1();

// The sub-menu of the command: 2 when DMDTA word 14 is 1, 7 when 2, else 12.
int submenu();

// w for a horizontal (mode 1, and the automatic start) or vertical (2)
// dimension in the axis of the active view.
void set_direction(int mode);

// The geometry step, points 2 to 7: the automatic direction (when
// `classify`), the defining points from picked lines, the measured value
// and the alignment with a picked dimension.
void geometry(bool classify);

// The subtype from global_ioptrb (create step, point 1).
void choose_subtype();

// The keyed baseline spacing after a key-in event: up to two reals into
// DMSPC bytes 216 on; one value makes the spacing (DMQCK byte 8) its
// absolute value, two the first value as keyed; none leaves it.
void key_spacing();

// sqrt((ax-bx)^2 + (ay-by)^2), each square by npow.
double dist(double ax, double ay, double bx, double by);

// The first two points of a line's five-double record (its unit normal);
// {0, 0} when it cannot be read.
Point line_normal(const ElementPointer& line);

// The start point of a member line.
Point start_point(const ElementPointer& line);

// The foot of the position (global_u1_y words 0, 1) on a picked line
// written to p: the line's defining point for that position; p untouched
// when the line's record cannot be read.
void point_on_line(const ElementPointer& line, double* p);

// The fields of the definition record global_u1_y: the position (words 0,
// 1), P1 (3, 4), P2 (5, 6) and the measuring direction w (7, 8).
double* position();
double* p1();
double* p2();
double* w();

// A pick shown highlighted (bright) or plain again (normal); an empty
// pointer is let be by the highlighter.
void bright(const ElementPointer& e);
void normal(const ElementPointer& e);
// Both highlighted picks (State::brt_elm_ptr1 and 2) plain again.
void unbright_both();

// A wait for the events of `mask` (C_fkdm1_dmatn); the EventCode.
int wait(int mask);

// Confirm at the dimension-line prompt of a datum form: DMDTA word 118
// (datum dimension line shown) switched between 0 and 1.
void toggle_datum_line();

// Message 253 when the datum form shows its dimension line (DMDTA word 118
// set), else 255; only for the dimension types 2 to 5.
void datum_line_message(int type);

// A prompt of a datum step: message n, the datum hint 31, then the line
// message above.
void datum_prompt(int n, int type);

// The datum-base prompt: items 2 (and for the types 1 and 6 item 3) of
// column 1 of `menu` greyed, prompt 27, points and lines pickable; the
// EventCode of its wait (mask 9: a pick or a confirm).
int datum_base_prompt(int menu, int type);

// Confirm at a take-back prompt: the dimension is kept and every element of
// the work list of model 0 shown again.
void show_kept();

}  // namespace qz::dm::hzvt
