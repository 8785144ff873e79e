// Stand-in for the host's model interface: element queries, creation, data
// expansion, set and attribute queries, model-header lookup, traversal of
// views, details and part instances, the work list with take back, and
// fault injection for tests.
//
// It works on the element storage of the open models (header and data
// arrays registered in the MD slots, sizes in the MODEL words of each model)
// with the same layout as the model layer: twelve header words per element,
// data records of length and owner word plus payload, set and attribute
// lists whose payload word 0 is a count, view chains threaded through the up
// and down pointers, eight chain triples at the start of a holder's payload.
// It grows the arrays itself (it must not call the model layer) and keeps
// MODEL words 2, 3, 4, 18, 19, 30 and 31 and the GroupBitPage chain in step.
// Growth is geometric: a block that must grow at least doubles, and the MD
// capacity words and MODEL words 30 and 31 hold the words actually
// allocated (never less, never more); the ends (words 2 and 4) and the sizes
// (words 18 and 19) stay exact.
//
// Workload: tests and function modules query and store elements one at a
// time in models of a few hundred elements, benchmarks and hosts up to
// 10^5 elements; storing n elements or n sets sharing a member is linear in
// n, walks are linear.
//
// ---- Contracts inferred from the callers (one place, each one tested) ----
//
// Queries. Every query reads the element's own model through its MD slot, so
// no model has to be current. An element is *live* when its model is open,
// its header index is 12k + 1 below the header end (MODEL word 4), its type
// is not 0 and its data pointer is not 0. A freed slot (on the free chain)
// is dead. Field queries on an element outside its model's header array
// answer 0.
//
// Creation. C_mgcrt_* and C_mecrt_* store into the current model (MD word
// 2). A new header takes the head of the free chain (MODEL word 3) when that
// chain is not empty (word 3 != word 4), else the header end, which then
// advances by 12. A new data record goes at the data end (MODEL word 2). The
// element is threaded at the end of chain c of its holder, where c is its
// traversal class (table below; temporary elements go to chain 8); the
// holder is the active detail (MODEL word 6) or else the active view (MODEL
// word 5); with neither, the element has view pointer 0 and no chain. The
// model-wide elements whose view, up and down words the header compaction
// keeps as they are (2004, 3001-3005, 3007, 3099, 3100, 3120, 3130, 3140,
// 3200, 3400, 3410, 10821) go into no chain and keep view pointer 0. Every
// store appends the element to the work list of its model. StoreStatus 100
// (nothing written at all) when the model's configured limit (set_limits) or
// an injected fault (fail_store) refuses it, or memory runs out.
//
// Header values (ElementHeaderValues, int32_t[11]): 0 type, 1 subtype,
// 2 shown flag (non-zero sets status bit 31), 3 line style, 4 line width,
// 5 colour, 6 line-end mark of the start, 7 of the end; 8 to 10 are ignored
// on store and written 0 by the retrievals.
//
// Data expansion C_mgcrt_expdata(kind, e, n, at, &index): kind 1 additional
// data (header word 6), 2 data (7), 3 set list (8), 4 attribute list (9).
// The record is rebuilt at the data end with n zero words inserted before
// payload word `at`; an `at` past the payload end (for example the record
// length, as the list writers pass it) appends. The old place becomes a free
// record (owner 0, length kept). A missing record is created with n zero
// payload words. The header pointer is rewritten and the new data index
// returned. Status 0; 1 for a dead element, a kind outside 1 to 4, n < 1 or
// at < 0; 100 when no room (nothing changed).
//
// Sets. A set is an element of a set type (3011, 3012, 3015, 3016, 3018 to
// 3021, 3030 to 3032, 9000 to 9500); its data payload word 0 is the member
// count, words 1 to count the members' header indices in the set's model.
// Every member's set list names the set (back link). A back link added to a
// full set list grows it by one word in place when the list ends the data
// array, else moves it to the data end with twice its length (the spare
// words zero, the count in payload word 0; the old place becomes a free
// record); attribute lists grow alike. C_mecrt_makset's third
// argument is the new set's shown flag (the callers pass the "third value of
// the header summary", which is the shown flag).
//
// Traversal classes (C_mgqry_gttrvsno; class c walks chain c of the holder):
//   1 points (type 1)
//   2 lines (2) and multi-lines (21)
//   3 circles and arcs (3)
//   4 curves (15)
//   5 no type (the number is kept free)
//   6 texts (1000) and every type not named elsewhere (pictures, parts, ...)
//   7 sets, sub-data and attribute elements (3008, 3009, 3011, 3012, the
//     dimension sets and leader notes 3014 to 3016 and 3018 to 3021, 3030
//     to 3032, 9000 to 9500)
//   8 working elements: temporary elements (C_mgcrt_stoelt*) and, when the
//     traversal flag is 1, every erase-marked element of any chain
// C_mgoper_sttrvs(c1..c8, flag) selects classes in order (0 ends the list);
// flag 0 leaves erase-marked elements out of every walk, flag 1 lets them
// in, as class 8. C_mgoper_settrv(list, flag, flag2) is the same with the
// list in memory; flag2 is kept with the selection and saved with it, but
// no walk of this stand-in depends on it. Freed slots never appear in a walk.
//
// Walks. C_meqry_stnexte(holder) makes a view (3005) the active view
// (MODEL word 5, word 6 := 0) or a detail, part instance or 3099 element
// the active detail (MODEL word 6). C_mgqry_nexte(&current, &next) walks the
// chains of the active holder (MODEL word 6, else word 5) of the current model: from {0, 0} the first
// element of the first selected class; after an element, the next one in
// class-selection order, chain by chain. A current element that is dead ends
// the walk (next index 0). Every walk call accepts next == current. C_mgqry_nexte3 / C_mgqry_bnexte3 walk the whole
// header array of the current model forwards / backwards with the same class
// filter; each step scans only up to the next selected slot, so a whole walk
// is linear in the header array.
//
// Active-view walk. C_mgqry_nextall(c, &current, &next, &owner, &status)
// walks, in header order, the live elements of the current model whose view
// pointer names the active view (MODEL word 5, the holder whose walk position
// C_mgoper_rstnexte saves) and whose effective class is c (the selection is
// not consulted; erase-marked elements walk as class 8 under its flag, as
// above); with no active view it finds nothing. owner := the element that
// encloses `next`, {0, 0} when none; status := 0. Enclosure: the stand-in
// knows that an element lies inside another element (a type-2003 element in
// the callers' models) only through the inner element's additional-data item
// kEnclosedItem, whose one data word is the header index of the enclosing
// element in the same model; qz::vmi1::enclose writes it, and an item naming
// no live element counts as none.
// Class 4 is read as "the classes of the current selection": with c = 4 the
// walk takes the elements whose effective class is any class that the last
// C_mgoper_sttrvs / C_mgoper_settrv named (the chain follow of the offset
// function walks 4 after selecting lines and arcs, classes 2 and 3); with no
// class selected it finds nothing. Every other c walks that one class.
//
// Curve owner. C_meqry_splchk(&curve, mode, &owner) names the element that
// owns a curve (type 15) and whose subtype classifies it (1 an ellipse, 0 a
// spline, 2 an offset curve, 3 a point curve). This stand-in stores every
// curve whole, with no compound element above it, so a live curve of any
// subtype is its own owner; mode is not read. Result 0; 1 when the element
// is no live curve (owner untouched).
//
// Work list and take back. Each model has a work list: the elements stored
// since the last C_mgqry_update. C_mgqry_update(1) keeps them and starts a
// new list; C_mgqry_update(0) takes every element of the list out of the
// model (take_out, in reverse order of storing) and starts a new list. Only
// stored elements are taken back; changes made to older elements are not
// undone (their callers restore them themselves), except the offset group
// of a curve: a derived offset curve (type 15, subtype 2) taken back leaves
// its base curve's group (the base's last two payload words: count and
// group), the count is written back, and when the group is gone (taken back
// with it, or left empty and then taken out) the base's two words become 0,
// as the erase of a derived curve keeps them. C_mgqry_lst2nx walks the
// entries of one model from {m, 0}; an element not on the list ends the walk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qztypes.h"

extern "C" {
// ---- header fields (0 when the element is not in its model) ----
int C_mgqry_getgt(const ElementPointer* element);     // type (halfword 2h)
int C_mgqry_getsgt(const ElementPointer* element);    // subtype (high byte of 2h - 1)
int C_mgqry_getvwptr(const ElementPointer* element);  // view pointer (word h + 5)
int C_mgqry_getd2ptr(const ElementPointer* element);  // additional-data pointer (h + 6)
int C_mgqry_getdtptr(const ElementPointer* element);  // data pointer (h + 7)
int C_mgqry_getstptr(const ElementPointer* element);  // set-list pointer (h + 8)
int C_mgqry_getatptr(const ElementPointer* element);  // attribute-list pointer (h + 9)
int C_mgqry_getwork(const ElementPointer* element);   // work word (h + 3)
int C_mgqry_gethls(const ElementPointer* element);    // line style (halfword 2h + 3)
int C_mgqry_gethcolr(const ElementPointer* element);  // colour (halfword 2h + 4)
int C_mgqry_gethlw(const ElementPointer* element);    // line width (low byte of 2h - 1)
int C_mgqry_gethend1(const ElementPointer* element);  // line-end mark of the start
int C_mgqry_gethend2(const ElementPointer* element);  // line-end mark of the end
// ---- status bits: 1 when set, else 0 ----
int C_mgqry_getshob(const ElementPointer* element);   // shown (bit 31)
int C_mgqry_gethidb(const ElementPointer* element);   // hidden (bit 30)
int C_mgqry_getersb(const ElementPointer* element);   // erase mark (bit 29)
int C_mgqry_getbrtb(const ElementPointer* element);   // bright (bit 20)
int C_mgqry_getpshob(const ElementPointer* element);  // partially shown (bit 16)
int C_mgqry_getpdb(const ElementPointer* element);    // part-delete mark (bit 15)
// Member of group g (1 to 4, bit 15 - g); 0 for any other g.
int C_mgqry_getgrpb(int group, const ElementPointer* element);
// 1 when the element has hidden-line data (an additional-data item 5101).
int C_mgqry_gthiden(const ElementPointer* element);

// Status 0 when the element is live, 1 otherwise.
void C_mgqry_ptrchk(const ElementPointer* element, int* status);
// 0 when the live element has an additional-data record: its data index and
// payload length in words; 1 otherwise (outputs 0).
int C_mgqry_ptrck2(const ElementPointer* element, int* index, int* length);
// Payload length in words of the element's data record (0 when dead).
int C_mgqry_getdleng(const ElementPointer* element);
// Payload length in words of the additional-data record (0 when none).
int C_mgqry_getdlen(const ElementPointer* element);
// n doubles of the payload from 0-based double i (payload words 2i ...).
// Result 0, or 1 when the element is dead or the run leaves the record
// (out untouched). n = 0 is allowed.
int C_mgqry_retrve(const ElementPointer* element, int n, int i, double* out);
// n payload words from 0-based payload word i; i may be -2 or -1 to read the
// record's length and owner words. Result 0, or 1 when the element is dead
// or the run leaves the record (out untouched).
int C_mgqry_retrve_l(const ElementPointer* element, int n, int i, int32_t* out);
// Header summary: type, subtype, shown flag (0 or 1) and payload length.
// Result 0, or 1 for a dead element (outputs 0).
int C_mgqry_gethdr(const ElementPointer* element, int* type, int* subtype, int* shown, int* n);
// ElementHeaderValues (11 words) and, in `length`, the payload length.
// Result 0, or 1 for a dead element (values zeroed).
int C_mgqry_retrvh(const ElementPointer* element, int32_t* values, int* length);
// The same as C_mgqry_retrvh.
int C_mgqry_rtrvhd(const ElementPointer* element, int32_t* values, int* length);
// Traversal class of an element type (table above). Result 0.
int C_mgqry_gttrvsno(int type, int* traversal_class);
// Header index of the part that is open (current) in `model`, 0 when none.
int C_mgqry_getmcurp(int model);

// ---- room checks (current model) ----
// full := 100 when the current model cannot take `elements` more elements
// and `words` more data words, else 0. Negative requests count as 0.
void C_mgqry_mfulck(int elements, int words, int* full);
// The same for data words alone (mode is 1 in every caller).
void C_mgqry_mfulck2(int mode, int words, int* full);
// Asked before C_mgcrt_expdata(kind, element, n, ...): 0 when it would
// succeed, 100 when there is no room, 1 for a dead element or bad kind.
int C_mgqry_expchk(int kind, int n, const ElementPointer* element);

// ---- creation (current model; status 0 or 100, 1 for bad arguments) ----
// Stores an element with n doubles of data. `options` is the address of a
// word of the caller's that the host's interface may write and no caller
// reads; this stand-in leaves it as it is. out receives the new element.
// A null in any address argument, `data` with n 0 too, is refused with
// status 1 (nothing stored; see null refusals).
void C_mgcrt_stoelm(const int32_t* values, int n, const double* data, int* options,
                    ElementPointer* out, int* status);
// The same with n 32-bit words of data.
void C_mgcrt_stoelm_l(const int32_t* values, int n, const int32_t* data, int* options,
                      ElementPointer* out, int* status);
// Temporary working elements (traversal class 8); otherwise as above.
void C_mgcrt_stoelt(const int32_t* values, int n, const double* data, int* options,
                    ElementPointer* out, int* status);
void C_mgcrt_stoelt_l(const int32_t* values, int n, const int32_t* data, int* options,
                      ElementPointer* out, int* status);
// Stores an element whose data record has `length` words in all (length - 2
// zero payload words). Result: StoreStatus.
int C_mgcrt_stodata(const int32_t* values, int length, ElementPointer* out);
// Copies the live source element (its header values and data payload, not
// its sets, attributes or additional data) into the current model; `copy`
// receives the copy; `values` receives the copy's header values. Status 0,
// 1 for a dead source or a null address argument (nothing copied; see
// null refusals), 100 no room.
void C_mgcrt_cpyelt(const ElementPointer* source, int32_t* values, ElementPointer* copy,
                    int* status);
// The same (inheritance is applied by the caller).
void C_mgcrt_cpyelti(const ElementPointer* source, int32_t* values, ElementPointer* copy,
                     int* status);
// Makes a set of `type` (a set type) and `subtype` with the members listed in
// `members` (ended by an entry with header index 0, so that one such entry
// makes a set without members; at most 2^24 - 1, the most one record
// holds), each of which must be live in the current model; back links are
// written. The callers that make an empty set pass the address of a word
// there that the host's interface may write; a null pointer is refused (see
// null refusals).
// Status 0, 1 bad type or member or a null address argument, 100 no room.
void C_mecrt_makset(int type, int subtype, int shown, const ElementPointer* members,
                    ElementPointer* out, int* status);
// Data expansion (contract above). Result: status.
int C_mgcrt_expdata(int kind, const ElementPointer* element, int n, int at, int* index);

// ---- sets, members, attributes ----
// Set test: type (0 when no set), member count, number of sets that hold the
// element, number of attributes. Result 0, 1 for a dead element.
int C_meqry_qryset(const ElementPointer* element, int* type, int* count, int* parents,
                   int* attributes);
// n member pointers from 0-based member i; entries past the last member are
// {model, 0}. Result 0, 1 when the element is no live set.
int C_meqry_getmem(const ElementPointer* set, int n, int i, ElementPointer* out);
// Number of sets that hold the element (0 when dead).
int C_meqry_qrymem(const ElementPointer* element);
// n set pointers from 0-based entry i of the element's set list; entries past
// the end are {model, 0}. Result 0, 1 for a dead element.
int C_mgqry_getpar(const ElementPointer* element, int n, int i, ElementPointer* out);
// Owner of a member of a composite element (dimension set or leader note):
// owner := the first such set that holds the element and status := 1; else
// owner := the element itself and status := 0.
void C_meqry_cmpchk(const ElementPointer* element, ElementPointer* owner, int* status);
// n sub-data doubles of a set from double i: the payload of the set's first
// member when it is a type-3009 element. Result 0, 1 when there is none or
// the run leaves its record.
int C_meqry_getsdt(const ElementPointer* set, int n, int i, double* out);

// ---- model-header elements ----
// The model-header element of `type` of the current model, found through
// the model-header record (payload of element 1): 3110 word 25, 3100 26,
// 3120 27, 3200 28, 2004 29, 3017 30, 3300 31, 3400 34, 3140 35; 3002 (the
// view pair list, which the load repair reads as the name table) word 22,
// 3131 (the model's protected-element element) word 33; and, in the words
// no caller fixes, 3003 (detail table) word 23 and 3004 (symbol table) word
// 24. Payload word 21 is no pointer: it counts the header indices from word
// 22 on, which the header compaction converts. Result 0 with the pointer, 1
// when none is recorded or the element recorded is dead or of another type
// (pointer {model, 0}); see also qz::vmi1::lookup_tables_of_any_type.
int C_meqry_getmdlh(int type, ElementPointer* element);

// ---- views, details, parts ----
// Active holder of the current model: flag 1 and the detail when a detail
// is active (MODEL word 6), else flag 0 and the view (MODEL word 5).
void C_meqry_getvdt(int* flag, ElementPointer* holder);
// View and detail: view pointer, flag (1 when a detail is active), detail.
void C_meqry_getvdp(int* model, ElementPointer* view, int* flag, ElementPointer* detail);
// Puts back what C_meqry_getvdp gave: view (MODEL word 5) and, when flag
// is 1, the detail (word 6; else word 6 := 0).
void C_meoper_setvdp(const ElementPointer* view, int flag, const ElementPointer* detail);
// Makes a view active (MODEL word 5; word 6 := 0). Result 0, 1 when it is
// no live view of the current model.
int C_mgoper_activv(const ElementPointer* view);
int C_mgoper_activvp(const ElementPointer* view);
// flag 1 makes the detail (3007, 3410 or 3099) active, flag 0 deactivates
// the detail (word 6 := 0). Result 0, 1 refused.
int C_mgoper_activd(int flag, const ElementPointer* detail);
int C_mgoper_activdp(int flag, const ElementPointer* detail);
// Opens part h in model (0 closes it).
void C_mgoper_setmcurp(int h, int model);
// Next view / detail / part instance of the current model after `current`
// (from {0, 0} the first; header order, wrapping round to the first; next
// index 0 when there is none).
void C_meqry_nextv(const ElementPointer* current, ElementPointer* next);
void C_meqry_nextd(const ElementPointer* current, ElementPointer* next);
void C_meqry_nextp(const ElementPointer* current, ElementPointer* next);

// ---- traversal ----
void C_mgoper_sttrvs(int c1, int c2, int c3, int c4, int c5, int c6, int c7, int c8, int flag);
// list: up to 8 classes ended by 0 (a first 0 selects nothing; a null list
// is refused and the selection kept, see null refusals).
void C_mgoper_settrv(const int32_t* list, int flag, int flag2);
// op 1 pushes the selection, op 2 pops it. Result 0, 1 for op 2 on an
// empty stack or another op.
int C_mgoper_rsttrv(int op);
// Resets the traversal selection to none (no class selected, both flags
// 0), as C_mgoper_settrv with a list whose first entry is 0. The save stack
// of C_mgoper_rsttrv is left alone.
void C_mgoper_rstrvs(void);
// op 1 pushes the walk position (MODEL words 5 and 6), op 2 pops it.
int C_mgoper_rstnexte(int op);
// Starts a walk in the holder (contract above). Result 0, 1 refused.
int C_meqry_stnexte(const ElementPointer* holder);
void C_mgqry_nexte(const ElementPointer* current, ElementPointer* next);
void C_mgqry_nexte3(const ElementPointer* current, ElementPointer* next);
void C_mgqry_bnexte3(const ElementPointer* current, ElementPointer* next);
// Next element of `traversal_class` in the active view, in header order,
// and the element that encloses it (contract above).
void C_mgqry_nextall(int traversal_class, const ElementPointer* current, ElementPointer* next,
                     ElementPointer* owner, int* status);

// ---- end points and multi-line segments ----
// Multi-lines (type 21): real 0 the point count n (a whole number, at least
// 2, whose points fit in the payload), point k (1 to n) in reals 2k - 1 and
// 2k; segment k runs from point k to point k + 1, as a line record (unit
// normal, c, start and end parameter) from point k to point k + 1. A
// segment whose points coincide within the resolution has no record.
// Counts and segment numbers are checked against the data.
//
// The pick distance of mode 1: kMultiLinePickMillimetres millimetres of the
// model (one millimetre is the units value / 25.4, 1000 × the resolution).
//
// C_meqry_mlmkln(mode, e, point, &number, line, &status):
//   mode 1: the segment nearest `point` (distance to the bounded segment)
//     when it lies within the pick distance: number := its number, line :=
//     its record, point := its nearest point on the segment; status 1
//     found, 2 when no segment is that near (number, line, point untouched);
//   mode 2: number := the number of segments (n - 1), line := the record of
//     the segment nearest `point` (the reference line of a side test; point
//     not moved); status 1;
//   mode 3: line := the record of segment `number` (in); status 1, 2 when
//     it is outside 1 to n - 1 or has no record.
// Status 2 also for a dead element, another type, damaged data, another
// mode or a null address argument (point too is an address in every mode;
// see null refusals).
void C_meqry_mlmkln(int mode, const ElementPointer* element, double* point, int* number, double* line, int* status);
// End points of segment `segment` of a multi-line and its unit direction.
// *status 0, 1 refused (as mlmkln mode 3, or a null address argument; see
// null refusals).
void C_meqry_mlsend(const ElementPointer* element, int segment, double* start, double* end, double* direction,
                    int* status);
// Start and end point of an element and the unit forward directions there
// (a null address argument is refused with status 1; see null refusals):
//   line (2): the points at its start and end parameter, its running
//     direction (b, -a) of the line record at both, whichever of the two
//     parameters is the greater;
//   arc or circle (3): the points at the start and end angle, the
//     counter-clockwise tangents there (a full circle starts and ends at its
//     start angle);
//   curve (15): the ends of its shown range (reals 0-3: first segment and
//     parameter, last segment and parameter; the curve evaluation of
//     qzut2.h), the tangents there scaled to unit length;
//   multi-line (21): its first and last point, the directions of its first
//     and last segment.
// *status 0 found; 1 for a point, any other type, a dead element, a shown
// range outside the curve's segments, a direction that vanishes, or damaged
// data (outputs untouched).
void C_mgqry_endpts(const ElementPointer* element, double* start, double* end, double* sdir, double* edir,
                    int* status);
// The same without the directions.
void C_mgqry_ends(const ElementPointer* element, double* start, double* end, int* status);
// The owner of a curve (see Curve owner above). Result 0, or 1 (also for a
// null owner; see null refusals).
int C_meqry_splchk(const ElementPointer* curve, int mode, ElementPointer* owner);

// ---- work list ----
void C_mgqry_update(int keep);
void C_mgqry_lst2nx(const ElementPointer* current, ElementPointer* next);
}

// ---- part instances ----
extern "C" {
// Header index of the part that owns a part instance (type 3410): payload
// word 27 of the instance, where the parts library keeps it; 0 when the
// element is no live part instance or its payload is too short.
int C_meqry_getpaptr(const ElementPointer* instance);
}

extern "C" {
// Saves (op 1 or 11) the active view state into `buffer`, a ViewState, or
// puts it back from there (op 3 or 13); other ops do nothing.
void C_meoper_ptrax(int op, void* buffer);
}

namespace qz::vmi1 {
// Pick distance of C_meqry_mlmkln mode 1, in millimetres of the model.
inline constexpr double kMultiLinePickMillimetres = 2.0;

// The active view state (axis) that C_meoper_ptrax saves and restores: an
// origin, an angle and a scale, as the window and grid callers set it.
struct ViewState {
  double origin_x = 0.0;  // axis origin
  double origin_y = 0.0;
  double angle = 0.0;     // axis angle, radians
  double scale = 1.0;     // axis scale
};
ViewState& view_state();

// Opens part `h` in `model` (0 closes it), as the parts libraries do.
void set_current_part(int model, int h);
// While on, C_meqry_getmdlh gives the live element the model-header record
// names whatever its type, as a model interface that checks no type does,
// so that tests can show a caller checking the type itself. reset() turns
// it off.
void lookup_tables_of_any_type(bool on);
// Removes a stored element completely from its model, as take back does: it
// leaves the member lists of the sets that hold it (and, when it is a set,
// its members' set lists), the attribute lists on both sides, its view
// chain, the work list; its data, additional-data, set-list and
// attribute-list records become free records (owner 0), its header slot
// (words 1 to 11 zeroed) goes onto the free chain of MODEL word 3. A dead
// element is left alone. Returns true when something was taken out.
bool take_out(const ElementPointer& element);
// Limits of a model: at most `slots` header slots (header end 12*slots + 1)
// and `data_words` data words (data end data_words + 1); -1 means no limit.
void set_limits(int model, long long slots, long long data_words);
// Grows the header and data arrays of an open model to at least the words
// given (zero-filled), ahead of a long run of stores, each of which would
// otherwise reallocate and copy the whole array. False when the model is
// not open or memory refuses; nothing else changes.
bool reserve(int model, long long header_words, long long data_words);
// Makes the n-th store or expansion from now answer 100 (1 = the next one);
// 0 disarms.
void fail_store(long n);
// The elements on the work list of a model, in storing order.
std::vector<int> work_list(int model);
// The current traversal selection.
struct Selection {
  int classes[8];  // selected classes in order, 0 ends
  int flag;        // 1: erase-marked elements walk as class 8
  int flag2;       // second flag of C_mgoper_settrv, kept only
};
Selection selection();
// Traversal class of the live element (8 for temporaries and, with
// erase_counts, erase-marked elements); 0 when dead.
int element_class(const ElementPointer& element, bool erase_counts);
// Forgets every open part, limit, fault, work list and traversal state
// (not the null refusals below).
void reset();
// Null addresses. Every caller of the model interface gives an address in
// every argument that a call of this header takes by address (pointer or
// array parameter: the elements it reads, the words it writes, the words
// it does not use in a mode); the host's interface reads and writes there.
// This stand-in refuses a call given a null pointer in any of them: it
// records each null argument under the name this header gives it, writes
// nothing (no model word, no state, no output) but its status argument,
// when that is an address, with the call's refusal value (1; 2 for
// C_meqry_mlmkln and C_meoper_dcptbl; C_meqry_cmpchk, C_mgqry_nextall and
// C_meqry_chkvu_mlt, whose status has no refusal value, write none), and
// returns its refusal result (1; 0 for the calls that answer a field, a
// count or an index, and for C_mgqry_gttrvsno). So a null cannot hide
// behind a status its caller ignores. The record survives reset(): the
// common test fixture empties it when a test begins and fails the test
// that leaves one behind, and qzhost reports a call that leaves one as a
// fault of that call.
struct NullRefusal {
  std::string call;      // the refusing call, e.g. "C_mgqry_endpts"
  std::string argument;  // the argument given as a null pointer, e.g. "sdir"
};
// The refusals recorded since the last take, in order.
std::vector<NullRefusal> null_refusals();
// Returns the refusals recorded so far and empties the record.
std::vector<NullRefusal> take_null_refusals();
// Additional-data item that names the element enclosing an element (see the
// active-view walk above): one data word, the enclosing header index.
inline constexpr int kEnclosedItem = 5030;
// Records that `inner` lies inside `outer` (both live in one model): appends
// item kEnclosedItem to inner's additional data. Status 0, 1 refused, 100 no
// room (as C_mgcrt_expdata).
int enclose(const ElementPointer& inner, const ElementPointer& outer);
}  // namespace qz::vmi1

// ---- copies, set size, composite reads and the transform state bracket ----
extern "C" {
// n payload halfwords from 0-based halfword k, sign-extended into out:
// halfword 2i is the low half of payload word i, 2i + 1 its high half (the
// group and item words of composite data). Result 0, or 1 when the element
// is dead or the run leaves the record (out untouched).
int C_mgqry_retrvp(const ElementPointer* element, int n, int k, int32_t* out);
// Copies the live source into the current model with its additional data
// (header values, data payload and additional-data items; not its sets or
// attributes). `work` receives the copy's header values. Status 0, 1 dead
// source or a null `work` (see null refusals), 100 no room (nothing left
// behind). cpyelsi is the
// same: the caller applies inheritance to the copy.
void C_mecrt_cpyels(const ElementPointer* source, int32_t* work, ElementPointer* copy, int* status);
void C_mecrt_cpyelsi(const ElementPointer* source, int32_t* work, ElementPointer* copy, int* status);
// Appends the source's additional-data items to the copy's record (made when
// missing). Status 0 (also when the source has none), 1 dead element, 100 no
// room (nothing changed).
void C_mgcrt_cpyablk(const ElementPointer* source, const ElementPointer* copy, int* status);
// Links the copy to every live attribute element of the source, on both
// sides (links it has already are kept once). Both must be live in one
// model. Status 0, 1 refused, 100 no room (checked before any write).
void C_mecrt_cpyatr(const ElementPointer* source, const ElementPointer* copy, int* status);
// Size of a copy of the set: elements := members + 1, words := the record
// lengths (data, additional data, set list, attribute list) of the set and
// its live members. Result 0, 1 when the element is no live set (outputs
// untouched).
int C_meqry_ckcmpsiz(const ElementPointer* set, int* elements, int* words);
// Transform state bracket of the host's display: op 1 before a transform,
// op 2 after it, m the bracket kind. Only recorded in the display log
// ("C_meoper_trssho op m @model:index").
void C_meoper_trssho(int op, int mode, const ElementPointer* element);
}

// ---- work-station element ----
extern "C" {
// The work-station element (model-header type 3017) of the active model
// (MD word 3), which is made current first (the current model stays when no
// model is active), created with 56 zero payload words and recorded in
// payload word 30 of the model-header record when the model has none.
// Status 0 with the element;
// 1 when the model has no model-header record to record it in; 100 when no
// room (element {model, 0}).
void C_mecrt_getwst(ElementPointer* element, int* status);
}
// ---- details ----
extern "C" {
// The detail numbered *number (1, 2, ... in header order of the current
// model's live details): *detail := it and *status := 0; *status := 1 (and
// index 0) for a number outside 1 to the number of details.
void C_meqry_dcheck(const int* number, ElementPointer* detail, int* status);
}

// ---- grid and view axis ----
namespace qz::vmi1 {
// Type of the grid element in this stand-in (one per drawing, in no view).
inline constexpr int kGridType = 3050;
}
extern "C" {
// The grid element of the active model, the drawing's (the first live element of
// kGridType): 0 with the pointer, 1 with index 0 when there is none. The
// mode argument (2 in every caller) is not used.
int C_meqry_grdptr(int mode, ElementPointer* grid);
// The axis record of the active view: origin x, y, cosine and sine of its
// angle, scale (from the saved view state); *axis_number := 1.
void C_meqry_getax(int* axis_number, double* axis);
}

// ---- erase: offset groups, line widths, set checks ----
extern "C" {
// Asked by the erase entry before the erase proper: status 1 when the live
// element is a derived offset curve (type 15, subtype 2), whose erase must
// also keep its base curve's offset group; 0 for any other live element; 2
// for a dead one. Changes nothing.
void C_meoper_dcptbl(const ElementPointer* element, int* status);
// Offset group of a base curve (type 15, subtype other than 2 and 3): its
// second-to-last payload word is the number of derived curves, its last
// payload word the offset-group set (0 none). ospnum gives the count,
// getoffsp both. Result 0; 1 (outputs 0) for anything else or a payload
// shorter than two words.
int C_meqry_ospnum(const ElementPointer* element, int* count);
int C_meqry_getoffsp(const ElementPointer* element, int* count, int* set);
// Line width: code := the header's width byte. For code 100 (a width-table
// width) the element's additional-data item 5002 holds, in its data word,
// the 1-based table entry (low halfword) and the width attribute (high
// halfword); width := that entry's width in the current model's width table
// (0.0 when the entry is outside it). Other codes give entry and attribute
// 0 and width 0.0. Result 0; 1 for a dead element or code 100 without item
// 5002 (outputs 0).
int C_mgqry_getwdth(const ElementPointer* element, int* code, int* entry, int* attribute, double* width);
// Set check before a set is dissolved: status 0 and x := the member count
// when the element is a live set; status 1 and x := 0 otherwise. Modes 1
// and 4 are the callers'; the check is the same for both. Changes nothing.
void C_meqry_setchk(int mode, const ElementPointer* set, int* x, int* status);
// Erase state of a member before its set is deleted: x := 1 when another
// set besides `set` also holds the member (it outlives the deletion), 0
// when it does not, -1 when either element is dead. Changes nothing.
void C_meqry_seters(const ElementPointer* member, const ElementPointer* set, int* x);
}

// ---- model-wide tables, text parameter packing, store-mode bracket ----
extern "C" {
// The width table (model-header element 3120) of the current model and its
// payload length in words (3 words per entry). Result 0, 1 when there is
// none (table {model, 0}, length 0).
int C_meqry_qrywtbl(ElementPointer* table, int* length);
// Item `item` (0 to 3) of symbol `symbol` (0-based) of the symbol data table,
// the element named by SYDTA word 16 in the current model (payload word
// 4 symbol + item); 0 when there is none or the word lies outside its record.
int C_meqry_gtssydat(int symbol, int item);
// The pattern element of pattern number `pattern`: the first entry of the
// current model's pattern table (3110) whose second word has that number in
// its low-order halfword and whose first word names a live element.
// status 0 found, 1 not (element {model, 0}).
void C_meqry_gptptr(int pattern, ElementPointer* element, int* status);
// Symbol index of an element (payload word 11); 0 when dead or too short.
int C_meqry_gtsymidx(const ElementPointer* element);
// Packs (direction 0) integer text parameters 0 to 6 into one word, or
// unpacks it (any other direction): parameter 0 in the low 16 bits (signed,
// the text angle), 1 to 4 two bits each from bit 16, 5 and 6 four bits each
// from bit 24. Values outside a field keep their low bits only.
void C_meqry_txtp2(int direction, int32_t* params, int32_t* word);
// The same for integer parameters 7 and 8: 7 in the low 16 bits (signed), 8
// in the high byte; byte 2 stays 0 (the writer of vertical text keeps its
// padding count there).
void C_meqry_txtp6(int direction, int32_t* params, int32_t* word);
// Opens (op 1) or closes (op 2) store-mode bracket n around stores whose
// header values the caller sets itself. The stand-in records the open
// brackets (qz::vmi1::store_modes) and, while a test records it, logs every
// call in order with the stores made between them
// (qz::vmi1::store_mode_log); stores do not depend on them.
void C_mgoper_modset(int op, int bracket);
}
namespace qz::vmi1 {
// The open store-mode brackets, innermost last.
std::vector<int> store_modes();
// One entry of the store-mode log: a C_mgoper_modset call (op 1 or 2 and
// its bracket; other ops are logged too) or, with op 0 and bracket 0, an
// element stored by C_mgcrt_stoelm, _stoelm_l, _stoelt, _stoelt_l,
// _stodata or _cpyelt.
struct StoreModeEvent {
  int op;                // 1 open, 2 close, 0 a store
  int bracket;           // the bracket of a modset call, 0 for a store
  ElementPointer element;  // the element stored ({0, 0} for a modset call)
};
// The store-mode log is kept only while a test records it, so that a long
// run does not grow it store by store: start_store_mode_log() empties it
// and records from then on; stop_store_mode_log() stops recording and
// keeps what was recorded; reset() stops and empties it.
void start_store_mode_log();
void stop_store_mode_log();
// The events recorded since the last start or reset, in order.
std::vector<StoreModeEvent> store_mode_log();
// Appends a store to the log while it records (called by the stores of
// this stand-in).
void log_store(const ElementPointer& element);
void reset_tables();
}  // namespace qz::vmi1

// ---- additional-data items ----
extern "C" {
// The first n data words of the occurrence-th (1 or more) item of `code` in
// the element's additional-data record, looking no further than `length`
// payload words (a negative length: the whole record). Result 0; 1 when the
// element is dead, there is no such item, it has fewer than n data words, or
// the walk meets a damaged item (out untouched or partly written only on 0),
// and for a null out even with n 0 (see null refusals).
int C_mgqry_retadta(const ElementPointer* element, int n, int occurrence, int code, int length, int32_t* out);
}
namespace qz::vmi1 {
// Removes the first item of `code` from the live element's additional data
// (the stand-in's own removal, for the stand-ins of other platform
// libraries): later items move up; a record left empty is given up and the
// element's pointer to it cleared. 0 removed, 1 no such item, a dead
// element or a damaged record.
int drop_item(const ElementPointer& element, int code);
}  // namespace qz::vmi1

// ---- named sets ----
extern "C" {
// The named set (type 3012) whose set number (its line-style halfword) is
// `name`: the first such live element in header order of the current model
// whose traversal class the selection admits. Result 0 with the set; 1 when
// there is none (set {model, 0}).
int C_meqry_namset(int name, ElementPointer* set);
}

// ---- dimension setting ----
extern "C" {
// The dimension type recorded in the drawing: the low-order byte (0 to 255)
// of payload word 0 of the model-header record (element 1) of the active
// model, the byte C_merpl_setdim writes. 0 when the active model has no
// live model-header element with a payload. A null pointer is refused:
// nothing written (see null refusals).
void C_meqry_getdim(int* type);
}

// ---- stored overlay member list, view identifiers, axis selection ----
extern "C" {
// The stored member list of the current model: the data of its model-header
// element of type 3200 (as C_merpl_putovly writes it), 13 words per
// OvMemberEntry, copied into entries[0 .. count - 1]; the count is the
// payload length / 13 (a shorter rest is ignored), at most `max`. Result 0
// with the count; 1 when the model has no live type-3200 element or max < 0
// (count 0, entries untouched), or a pointer is null (nothing written; see
// null refusals).
int C_meqry_getovly(int max, int* count, OvMemberEntry* entries);
// View identifiers (two characters, payload word qz::vmi1::kViewIdWord of a
// view element, 3005). Mode 1: view := the first live view of the current
// model, in header order, whose identifier is id[0..1]; mode 2: id[0..1] :=
// the identifier of the live view `view`. Status 0 found; 1 otherwise (for
// mode 1 view := {model, 0}; for mode 2 id untouched), also for other modes.
void C_meqry_vuid(int mode, char* id, ElementPointer* view, int* status);
// Whether an axis view of the current model must be selected again after its
// view was made active: flag 1 with the axis (a qz::vmi1::ViewState, as
// C_meoper_ptrax(3, axis) puts it back) and the axis element recorded with
// qz::vmi1::select_axis; flag 0 (axis untouched, element {model, 0}) when
// none is recorded. A null pointer is refused: nothing written (see null
// refusals).
void C_meqry_caxsel(void* axis, ElementPointer* element, int* flag);
}
namespace qz::vmi1 {
// Payload word of a view element that holds its two-character identifier
// (bytes 0 and 1 of the word), after the eight chain triples.
inline constexpr int kViewIdWord = 24;
// Writes the identifier of a live view element (payload long enough). 0
// done, 1 refused.
int set_view_id(const ElementPointer& view, const char id[2]);
// Records the axis view of `model` (its view state and its element), which
// C_meqry_caxsel reports while that model is current; forget_axis drops it.
void select_axis(int model, const ViewState& axis, const ElementPointer& element);
void forget_axis(int model);
void reset_overlay();
}  // namespace qz::vmi1

// ---- extent, application list, memory-full pass-through ----
extern "C" {
// The extent of what a window is fitted to: while WNCOM word 12 is 1, the
// live elements of the temporary list (the current group while GPCOM2 word
// 17 is 1), read from the selection pages, in the list's model (GPCOM2 word
// 27, else the current model); otherwise the elements of the active detail,
// else the active view, of the current model whose traversal class the
// selection admits. Geometry counted: points, lines (both ends), circles
// and arcs (ends and the quadrant points they pass), outlines and
// multi-lines (type 21: point count, then points) and text positions; other
// types add nothing. status := 0 with the four values, 1 (values untouched)
// when nothing was found.
void C_mgqry_alelmnmx(double* xmin, double* xmax, double* ymin, double* ymax, int* status);
// The application-list check: 10000 unless a test sets another answer.
int C_mgqry_chkaplst(void);
// The memory-full pass-through before a temporary store (flag 1 on).
// Recorded in the display log as "C_mgcrt_mflthrou flag".
void C_mgcrt_mflthrou(int flag);
}
namespace qz::vmi1 {
void set_application_list(int answer);
void reset_extent();  // reset() does it too
}  // namespace qz::vmi1

// ---- extent of one element, overlay view check ----
extern "C" {
// The extent of one live element: the geometry C_mgqry_alelmnmx counts for
// it and, for a set, that of its live members (nested sets followed eight
// levels deep). windnst is the query for nested elements (2001, 2002,
// 2003), cmpmnmx the one for composites (3015, 3016, 3018; `work` is not
// written), elemnmx the one for any other element; the stand-in answers all
// three alike. status := 0 with the four values, 1 (values untouched) for a
// dead element or one without geometry, and for a null address argument
// (see null refusals).
void C_mgqry_windnst(const ElementPointer* element, double* xmin, double* xmax, double* ymin, double* ymax,
                     int* status);
void C_mgqry_cmpmnmx(const ElementPointer* element, double* xmin, double* xmax, double* ymin, double* ymax,
                     int32_t* work, int* status);
void C_mgqry_elemnmx(const ElementPointer* element, double* xmin, double* xmax, double* ymin, double* ymax,
                     int* status);
// Whether a view can be shown in overlay mode: status := the answer a test
// set (0 usable unless set).
void C_meqry_chkvu_mlt(const ElementPointer* view, int* status);
}
namespace qz::vmi1 {
// The answer of C_meqry_chkvu_mlt until reset (reset_extent does it).
void set_overlay_view_check(int status);
}  // namespace qz::vmi1

// ---- model text and free slots of the current model ----
extern "C" {
// Non-zero when the current model holds a model text of its own.
int C_meqry_qrymdtxt(void);
// The current model's own text into text (100 bytes, zero-terminated; empty
// when it has none). Result 0; 1 when it has none.
int C_meqry_retmdtxt(char* text);
// The header slots of the current model that were freed and wait for reuse
// (the free chain from MODEL word 3): *slots := their count, *words := the
// header words they hold (12 each). Result 0; 1 with both 0 when no model
// is current.
int C_mgqry_chkrest(int* slots, int* words);
}
namespace qz::vmi1 {
// Sets (null: removes) the model text of model m.
void set_model_text(int m, const char* text);
}  // namespace qz::vmi1

// ---- new model and the checks before filing ----
extern "C" {
// Initialises the current, empty model of a new drawing: element 1, the
// model-header element with its record, and a view with the identifier
// "PV", made the active view. Recorded as "C_mgcrt_initm model". 0; 1 when
// no model is current or a store is refused.
int C_mgcrt_initm(void);
// Non-zero when the current model holds data of the kind that must be
// erased before filing in an older format: part-detail data (pdchk),
// structure data (chkstc), type-25 elements with broken data (chkbkout).
// Recorded under their names; 0 unless a test set another answer
// (qz::outside::set_answer).
int C_meqry_pdchk(void);
int C_mgqry_chkstc(void);
int C_meqry_chkbkout(void);
// Consistency check of the current model after compaction: *status 0 (or
// what a test set; 20 is a tolerated finding).
void C_mgqry_mdlchk(int* status);
}

// ---- attribute elements of an element, carriers of an attribute ----
extern "C" {
// Number of attribute elements (3008) the live element carries: the count
// of its attribute list (0 when it has none or is dead).
int C_meqry_attcnt(const ElementPointer* element);
// n attribute elements of the element from 0-based entry i of its attribute
// list; entries past the end are {model, 0} (a zero header index). Result
// 0; 1 for a dead element (every entry {model, 0}), n or i below 0 or a
// null address argument (nothing written).
int C_meqry_getatt(const ElementPointer* element, int n, int i, ElementPointer* out);
// n elements that carry the attribute element, from 0-based entry i of its
// own attribute list (the list of its carriers); entries past the end are
// {0, 0}: a zero model number ends the list. Result 0; 1 for a dead
// attribute element (every entry {0, 0}), n or i below 0 or a null address
// argument (nothing written).
int C_meqry_atelst(const ElementPointer* attribute, int n, int i, ElementPointer* out);
}

// ---- axis element of a view ----
extern "C" {
// The element that draws the axis of `view`: 0 and *axis, or 1 with *axis
// {view model, 0} when the view has none (or an argument is null: nothing
// written, see null refusals).
int C_meqry_getaxs(const ElementPointer* view, ElementPointer* axis);
}
namespace qz::vmi1 {
// Makes `axis` the axis element of `view`; reset_view_axes forgets all.
void set_view_axis(const ElementPointer& view, const ElementPointer& axis);
void reset_view_axes();
}  // namespace qz::vmi1

// ---- units value ----
extern "C" {
// *units := the units value of the current model (model-header record,
// payload words 1-2). 0 read; 1 no record or no output.
int C_meqry_getupi(double* units);
}

// ---- view number ----
extern "C" {
// *view := the view number of the current model: bits 8-15 of payload word
// 0 of its model-header record (element 1). 0 read; 1 no record or no
// output (view untouched).
int C_meqry_getview(int* view);
}
