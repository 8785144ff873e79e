/* QZUT1: common element utilities. Exported functions. */
#ifndef QZUT1_H
#define QZUT1_H

#include <stddef.h>
#include "qzexport.h"
#include "qztypes.h"

QZ_BEGIN_DECLS

/* ---- subcore: memory wrappers, message flags, timed interruption checks ---- */

/* malloc(size); on null raises the memory-full flag. Result: block or null. */
QZ_API void* C_subcore_malloc(size_t size);
/* realloc(block, size); on null raises the memory-full flag and the old block
 * stays valid and unchanged. Result: block or null. */
QZ_API void* C_subcore_realloc(void* block, size_t size);
/* Message flags; mode is read as its low 16 bits, signed:
 * 0 clear all; 1 any raised?; 2/3/8 model full raise/ask/clear;
 * 4/5/9 memory full; 6/7/10 bad model. Raising or clearing one flag is
 * skipped while IUEQZ word 0 is non-zero. Result: the asked flag, else 0. */
QZ_API int C_subcore_msgflg(int mode);
/* Shows message 1, 13 or 72 of block 25 for the first raised flag (model
 * full, memory full, bad model), then clears all flags. Result: 0. */
QZ_API int C_subcore_commsg(void);
/* Timed attention peek: op 0 sets the interval to n seconds, op 1 starts,
 * op 2 polls (DLM_attn_peek(n) once more than the interval has passed). */
QZ_API int C_subcore_peek(int op, int n);
/* Timed abort check: op 0 start (DLM_msg_abort(0, n), then a first poll),
 * op 1 poll, op 2 end, op 3 sets the interval to n seconds. */
QZ_API int C_subcore_abort(int op, int n);
/* Enables (1) or greys (0) an item of a menu that need not be shown. */
QZ_API int C_subcore_enabled(int flag, int menu, int column, int item);

/* ---- parts: part checks and part nesting ---- */

/* The edit gate: 1 when the element may be changed, 0 not. */
QZ_API int C_parts_modelm(const ElementPointer* elem);
/* kind 1: a current part is open in `model`; kind 2: parts mode is on. */
QZ_API int C_parts_ckpartmd(int kind, int model);
/* 1 when the element belongs to the open part, or no part is open. */
QZ_API int C_parts_actpelm(const ElementPointer* elem);
/* 1 when the pick of `elem` (with `other`, header index 0 for none) is acceptable. */
QZ_API int C_parts_chkpelm(const ElementPointer* elem, const ElementPointer* other);
/* Fills `out` with the contents pointer of the open part; 1 filled, 0 not. */
QZ_API int C_parts_cntptr(int flags, ElementPointer* out);
/* Shows why an element may not be changed (message 5 or 6 of block 25). */
QZ_API void C_parts_modmsg(void);

/* Part nesting. Results of nestclr and nestchg: 0 done; 1 not done (holder
 * not a view or detail of the active model, instance not a part instance
 * there, elements in sets, protected instance, nesting not collectable);
 * 2 a current part is open in the model; 3 an instance of subtype 21 is
 * involved; 4 a moved instance (subtype 30) whose owning part lies in another
 * moved instance. A refusal leaves the chains alone, but the show checks may
 * already have hidden the contents of instances whose part is not shown. */
/* Removes the shared references of the parts of the instances nested in every
 * view and detail of `model`; active and current models are put back.
 * Result: 1 when a holder's nesting could not be collected, else 0. */
QZ_API int C_parts_alrmshpa(int model);
/* Dissolves every instance nested in the holder, innermost first. */
QZ_API int C_parts_nestclr(const ElementPointer* holder);
/* Dissolves one instance into the holder: subtypes 10 and 20 hand their
 * chains 1 to 7 to the holder (their elements then name the holder; elements
 * of type 2000 among them are erased) and their owning part is erased;
 * subtypes 11 and 30 have their owning part moved into chain 6 of the holder. */
QZ_API int C_parts_nestchg(const ElementPointer* holder, const ElementPointer* instance);

/* ---- cptxt: text elements and leader notes ---- */

/* Text elements (type 1000) and leader notes (set type 3018: one text and
 * up to two leader members; subtype 1 line leader, 2 circle, 3 marker, 4
 * text in a gap). kind is {type, subtype}. Geometry by kind: a text its
 * position (doubles 0-1); note 1 arrow point, bend, text position (6); 2
 * centre and radius (3); 3 point (2; making also reads double 4, the fifth
 * real of its marker member); 4 start, end, text position (6). The break-up
 * writes exactly that many doubles and leaves the rest of the caller's
 * array alone; making and changing read as many (making 6 for subtype 3).
 * Where a status is also returned, result and status are the same. Text buffers that
 * receive a text hold at least 516 bytes. Statuses: 0 done; 1 bad mode or
 * kind, no text element where one is read, model not made current
 * (making); 3 no usable text member; 4 text wanted but the note has none; 5
 * geometry refused (text outside the leader or gap, coinciding points); 8
 * element not editable in the active model; 100 model full. Members stored
 * before a failure stay in the model. */

/* Moves parameters between the array and the blocks: mode 0 TXTCM := array
 * (reals widened); 1 array := TXTDF; 2 array := TXTCM (reals narrowed); 10
 * TXTCM real 4, integers 0 to 6 and integer 8 := the array's. Other modes
 * and a null array do nothing. Result 0 done, 1 nothing done (other mode
 * or null array). */
QZ_API int C_cptxt_txtprm(int mode, TextParameters* parameters);
/* Splits a text or leader note: kind := {type, subtype}; text := the text
 * member (the element itself for a text; the last type-1000 member of a
 * note), {model, 0} when none; members[0..1] the leader members in order
 * (type-2 members skipped for subtypes 2 and 3), count their number (3 when
 * a third stopped the walk). status 0; 1 not of type 1000 or 3018, or a
 * note with two leader members and no text. */
QZ_API void C_cptxt_spttxt(const ElementPointer* element, int* kind, int* count, ElementPointer* members,
                           ElementPointer* text, int* status);
/* Reads a text element record: position (2 doubles), parameters, stored
 * length (data length x 4 - 64, padding included) and bytes (a zero length
 * writes two blanks). KANJI word 7 := the subtype, word 47 := the header
 * width (both -1 for an element of another type). status 0; 1 not a text,
 * or a record shorter than 16 words or longer than 516 text bytes. */
QZ_API void C_cptxt_gettxt(double* position, TextParameters* parameters, int* length, char* text,
                           const ElementPointer* text_element, int* status);
/* Breaks up a text or note: mode 0 all, 1 geometry, 2 parameters, 3 text
 * (trimmed of trailing blanks; a vertical text loses only its padding
 * count). kind := {type, subtype}. status 0, 1 bad mode, 3 not a text or
 * note (or a damaged text record, or a note without the leader member its
 * geometry needs), 4 text wanted and none; returned and written to *status
 * (which may be null). Geometry (modes 0 and 1): 2 doubles for a text and a
 * subtype-3 note, 3 for subtype 2, 6 for subtypes 1 and 4 (a gap note with
 * one leg: its start in doubles 0-1 for a leg of subtype 9, else 2-3, the
 * other pair 0, the text position in 4-5). */
QZ_API int C_cptxt_brktxt(int mode, const ElementPointer* element, int* kind, double* geometry,
                           TextParameters* parameters, int* length, char* text, int* status);
/* Makes a text (kind 1000) or leader note (3018, subtypes 1 to 4). mode 0
 * the given parameters, 1 the defaults, 2 the current ones (filled into the
 * array), 10 as 0 but stores TXTCM from the array (C_cptxt_txtprm(10)) and
 * adds the new members to the note named by *element. A subtype-4 note
 * sets integers 0 (direction angle, tenths of a degree, 0 to 3599) and 5
 * (1) in the array, and an empty text becomes one blank (written into the
 * caller's buffer when there is one). *element := the new text or note.
 * No text is stored for a length below 1: a text (kind 1000) of such a
 * length stores nothing and answers status 0 with header index 0 in
 * *element; a note of subtype 1 to 3 is made without its text. A text
 * longer than the record holds (516 bytes for the code sets 0, 3, 4 and 5,
 * else 512) is refused with status 1, nothing stored, and so is a
 * text of a double-byte code set that a save and a load through the common
 * code would change (a pair of single-byte characters that names a
 * common-code character; see qznls.h). */
QZ_API void C_cptxt_maktxt(int mode, const int* kind, const double* geometry, TextParameters* parameters,
                           int length, char* text, ElementPointer* element, int* status);
/* Changes a text or note: mode 0 geometry, parameters and text; 1 geometry;
 * 2 parameters; 3 text; 4 text and code set (the text's subtype := KANJI
 * word 8). Leader legs follow the new geometry and text; a vertical text
 * gets its padding count. kind := {type, subtype} (may be null). A gap
 * note whose gap begins at its start loses its first leg (or stays without
 * one), as in making. A new text (modes 0, 3, 4) that a save and a load
 * through the common code would change is refused with status 1, nothing
 * changed (see qznls.h). Status returned and written to *status (which may
 * be null); 0 done. */
QZ_API int C_cptxt_modtxt(int mode, const ElementPointer* element, int* kind, const double* geometry,
                           TextParameters* parameters, int length, char* text, int* status);
/* End of the last leg of a line leader whose bend and text point are given
 * (integer 5 of the parameters := 4 for a text left of or level with the
 * bend, else 0). status 0; 1 for a length below 1. */
QZ_API void C_cptxt_leader(const double* bend, const double* text_point, TextParameters* parameters, int length,
                           const char* text, double* end, int* status);
/* Gap of a subtype-4 note between start and end for the text at
 * *text_position (moved to gap start + real 1 along the line); reals are
 * the text parameters' reals 0 to 3. Flags 0 inside; 1 the gap reaches past
 * the start (start flag) or the end (end flag); both 2 when the position is
 * off the line or beyond its end (nothing else written). */
QZ_API void C_cptxt_textln(const double* start, double* text_position, const double* end, const double* reals,
                           int length, const char* text, double* gap_start, double* gap_end, int* start_flag,
                           int* end_flag);
/* Padding count of a vertical text (type 1000, subtype 4): read from byte 2
 * of record word 9, or written there (counts 1 to 4 only, the element
 * editable in the active model). Result 0 done, 1 refused. */
QZ_API int C_cptxt_getvtmax(const ElementPointer* element, int* count);
QZ_API int C_cptxt_putvtmax(const ElementPointer* element, int count);

/* ---- grid: grid elements ---- */

/* GridHeader: nine int32 — 0, snap switch, passed-through flag, number of x
 * pitches, number of y pitches, four passed-through integers. Pitches repeat
 * after the last one of an axis; each axis has 1 to 20 positive pitches. */

/* Reads the grid element's record into header, origin[2] and the pitch
 * arrays (room for 20 each). *status 0; 1 when the record holds no pitch or
 * is damaged (x count below 1, no y pitch, more than 20 in a direction, a
 * pitch not positive and finite): nothing else is written. */
QZ_API void C_grid_brkgrd(int unused, const ElementPointer* grid, int32_t* header, double* origin,
                          double* xpitch, double* ypitch, int* status);
/* Writes the grid of the drawing (MD word 3, made current), creating its
 * grid element when it has none; *grid receives it. *status 0; 1 when the
 * model cannot be made current or the pitch counts or values break the
 * limits above (nothing written); else the creation's status. */
QZ_API void C_grid_makgrd(int unused, const int32_t* header, const double* origin, const double* xpitch,
                          const double* ypitch, ElementPointer* grid, int* status);
/* Operation 1 reads the drawing's grid (status 1 when it has none), any other
 * operation writes it; an overlay member uses the overlay drawing's grid. */
QZ_API void C_grid_grdutl(int op, ElementPointer* grid, int32_t* header, double* origin, double* xpitch,
                          double* ypitch, int* status);
/* Modes 1 (PTCOM word 28 subdivisions) and 3 (none): point to steps[2] in the
 * view axis system; +-100000000 for a point too far away, and for pitch lists
 * that break the limits. Modes 2 and 4: steps back to a point written over
 * point, using what the last point-to-steps conversion remembered; unusable
 * pitch lists leave the point. */
QZ_API void C_grid_grcnvt(int mode, double* point, int32_t* steps, const double* origin, const double* xpitch,
                          const double* ypitch, int nx, int ny);
/* Snaps point to the nearest grid subdivision point and copies it to out.
 * Mode 2 snaps only when the snap switch is on. No grid, a damaged grid or a
 * point too far away leave the point unchanged. Active and current models
 * are put back. */
QZ_API void C_grid_getgrdpt(int mode, const ElementPointer* grid, double* point, double* out);

/* ---- group: selection bitmaps, group view modes and selection checks ---- */

/* Selection bitmaps over the GroupBitPage chain (first page GPLIST, page
 * count GPCOM2 word 0). The selection is the temporary list in mode 0 and
 * the current group (GPCOM2 word 9) in group mode (GPCOM2 word 17 = 1). An
 * element whose slot lies beyond the chain is ignored by every add, remove
 * and test. Marks and counts live in GPCOM2 (see the group module). */

/* Pages to append so that the chain covers `slots` element slots. */
QZ_API int C_group_chkgpcnt(int slots);
/* Appends C_group_chkgpcnt(slots) pages; 0, or 50 when memory runs out (the
 * pages appended so far stay). */
QZ_API int C_group_makgpbit(int slots);
/* Appends one zeroed page after `page` (a page of the chain); 0, or 50. */
QZ_API int C_group_gtareagp(void* page);
/* Rebuilds chain and group bitmaps for the current model; 0, or 50 when
 * memory runs out (the lists are then empty). */
QZ_API int C_group_chggpmdl(void);
/* Rebuilds the four group bitmaps and marks from the header group bits of
 * the current model. */
QZ_API void C_group_cpymdbit(void);
/* Adds an element to the selection: refused for index 0, a bad pointer, or
 * (when the selection is empty) an element C_parts_modelm refuses; an
 * element of another model than the list's is ignored. */
QZ_API void C_group_addtmp(const ElementPointer* e);
/* Adds without checks; in group mode also sets the header group bit. */
QZ_API void C_group_addgpbit(const ElementPointer* e);
/* Removes from the selection; in group mode also clears the header bit. */
QZ_API void C_group_delgpbit(const ElementPointer* e);
/* Removes when the element is of the list's model and the selection is not empty. */
QZ_API void C_group_deltmp(const ElementPointer* e);
/* Removes an erased element from the temporary list and every group. */
QZ_API void C_group_aldeltmp(const ElementPointer* e);
/* 1 when the element's bit is set in the selection's bitmap, else 0. */
QZ_API int C_group_chkgpbit(const ElementPointer* e);
/* 1 when the element is selected (group mode asks the header group bit). */
QZ_API int C_group_chkgrp(const ElementPointer* e);
/* *in = C_group_chkgpbit when the element can be in the selection, else 0. */
QZ_API void C_group_inqtmp(const ElementPointer* e, int* in);
/* The element after `previous` in the selection (index 0 starts the walk);
 * next = {0, 0} at the end. nxttmp2 skips protected elements, nxttmp3 also
 * drops them from the temporary list. */
QZ_API void C_group_nxttmp(const ElementPointer* previous, ElementPointer* next);
QZ_API void C_group_nxttmp2(const ElementPointer* previous, ElementPointer* next);
QZ_API void C_group_nxttmp3(const ElementPointer* previous, ElementPointer* next);
/* Seeds the temporary list from the current group (GPCOM2 word 18 := group). */
QZ_API void C_group_cptmpbit(void);
/* Clears the temporary list, then seeds it (intcptm2: unless held). */
QZ_API void C_group_inttmp2(void);
QZ_API void C_group_intcptm2(void);
/* Clears the temporary list, the current group, or all lists (mode 0). */
QZ_API void C_group_cltmplst(void);
QZ_API void C_group_clrgpbit(void);
QZ_API void C_group_clrgplst(void);
/* The second temporary list (GPCOM2 words 20 to 22, model word 26). */
QZ_API void C_group_sbaddtmp(const ElementPointer* e);
QZ_API void C_group_sbaddgpb(const ElementPointer* e);
QZ_API void C_group_sbdelgpb(const ElementPointer* e);
QZ_API void C_group_sbdeltmp(const ElementPointer* e);
QZ_API void C_group_sbinqtmp(const ElementPointer* e, int* in);
QZ_API int C_group_sbchkgpb(const ElementPointer* e);
QZ_API void C_group_sbnxttmp(const ElementPointer* previous, ElementPointer* next);
QZ_API void C_group_sbnxtmp2(const ElementPointer* previous, ElementPointer* next);
QZ_API void C_group_sbnxtmp3(const ElementPointer* previous, ElementPointer* next);
QZ_API void C_group_sbclrtmp(void);
QZ_API void C_group_sbcptmpb(void);
QZ_API void C_group_sbinttmp(void);
/* Copies the temporary list into the second (with its model), the second
 * into the temporary list (tlstcpsb with its model, sblstcpt without). */
QZ_API void C_group_sbcptlst(void);
QZ_API void C_group_tlstcpsb(void);
QZ_API void C_group_sblstcpt(void);

/* Aborting groups and preparing the temporary list.
 * abtcurgp: clears the current group's members' header bits (no edit
 * check), empties it and sets its view mode 1; returns that mode.
 * chkgrpmd: 1 when group mode may be aborted by view (no detail active, no
 * parts mode, current group in view mode 0). grpabt: aborts the current
 * group when its first element lies in the active view (or none is
 * selected) or chkgrpmd allows it. grpvuabt: grpabt for every group in view
 * mode 0. clralgrp: clears all four groups of the drawing's model.
 * gpbitoff: clears the current group's header bits (with the edit check),
 * the group and the temporary list; returns 0. intcurgp: group 1 current.
 * inttmp / intcptmp: prepare the temporary list for a command (unless held);
 * intstr: erases the temporary string elements and resets STRTBL; intset:
 * GPCOM words 33, 78, 79 := 0. */
QZ_API int C_group_abtcurgp(void);
QZ_API int C_group_chkgrpmd(void);
QZ_API void C_group_grpabt(void);
QZ_API void C_group_grpvuabt(void);
QZ_API void C_group_clralgrp(void);
QZ_API int C_group_gpbitoff(void);
QZ_API void C_group_intcurgp(void);
QZ_API void C_group_inttmp(void);
QZ_API void C_group_intcptmp(void);
QZ_API void C_group_intstr(void);
QZ_API void C_group_intset(void);
/* Classification of the first element of the selection (chktmp), of a given
 * element of it (chktmpe) or of the second list (sbchktmp): 0 nothing
 * selected; 1 in the active view (or, with a part open, the active
 * detail); 2 elsewhere, or the current group not in view mode (chktmp
 * only); 3 another model than the active view's; 4 inside a part instance
 * placed in the active view. The drawing's model is left current. */
QZ_API void C_group_chktmp(int* result);
QZ_API void C_group_chktmpe(const ElementPointer* e, int* result);
QZ_API void C_group_sbchktmp(int* result);
/* 1 when the selection is large relative to the model (QZPF2 real at byte
 * 280 / 12 percent of the header end, and of the shown overlay members). */
QZ_API int C_group_cktmpcnt(void);
/* Shows, hides, highlights or unhighlights the selection (and the members
 * of its sets) by code: 0, 5 hide; 1, 3 show; 2, 4 show bright; 10, 11, 13,
 * 15, 21 bright off; 12, 14 bright on; codes 2 and below and 21 also clear
 * and redraw the display. */
QZ_API void C_group_nshgrp(int code);
/* Clears the drawing windows and redisplays the temporary highlight. */
QZ_API void C_group_shogrp(void);
/* Accepts (status 0) or refuses (1) a type pair {type, subtype} for group
 * operations; out = e, or its owning composite when resolve is non-zero. */
QZ_API void C_group_valide(int resolve, const ElementPointer* e, const int* type, ElementPointer* out, int* status);

/* Group view modes (0 or 1) of the drawing's model (MD word 3). setgrpmd:
 * group 0 is the current group; other modes or groups outside 0 to 4 store
 * nothing; returns the mode given. grpvumod: the current group's mode.
 * chkgpvu: 1 when any group has mode 0. */
QZ_API int C_group_setgrpmd(int mode, int group);
QZ_API int C_group_grpvumod(void);
QZ_API int C_group_chkgpvu(void);

/* ---- styl2: line style and width ---- */

/* Line styles 200 and up are user styles with two words of data in item 5001;
 * width code 100 is a user width whose item 5002 holds its width-table entry
 * (low half) and width attribute (high half). Width-table entries are shared
 * through use counts; widths within QZ_WIDTH_TOLERANCE are the same. */

/* Sets the element's style (and user data). 0; 1 when the active model
 * cannot be made current or the old user data cannot be removed; else the
 * item writer's code. Style 7 gets line-end mark 5 at both ends; leaving 7
 * clears them. */
QZ_API int C_styl2_chgstyl(const ElementPointer* e, int style, int32_t data1, int32_t data2);
/* *style and data[2]; a user style without its item reads 100 lower. 0. */
QZ_API int C_styl2_getstyl(const ElementPointer* e, int* style, int32_t* data);
/* Sets the element's width code (with width and attribute for code 100).
 * 0; 9 not editable; else the table's or the item writer's code. The use
 * counts change only after the element's item was written or removed, so a
 * failure leaves element and counts as they were. */
QZ_API int C_styl2_chgwdth(const ElementPointer* e, int code, double width, int attribute);
/* Frees the width's table entry: 0 freed; 2 no such width; 3 still in use;
 * 9 active model not current; else the table query's status. */
QZ_API int C_styl2_delwdth(double width);
/* Copies up to n entries; *count the table's entry count. 0; 2 when the table
 * holds more than n; else the table query's status. */
QZ_API int C_styl2_getwtbl(int n, int* count, WidthTableEntry* out);
/* Current width (LWLS2 words 1 to 5). 0; 9 for a user width of 0.0; 2 when
 * the width is not in the table; else C_styl2_getwtbl's result. */
QZ_API int C_styl2_lwmod(int code, int attribute, double width);
/* Current style (LWLS2 word 0; 200 and up stored 100 lower). 0. */
QZ_API int C_styl2_ls2mod(int style);
/* Width display mode (LWLS2 word 6): kinds 10, 20 give 0; 11, 21 give 3. 0. */
QZ_API int C_styl2_lwdisp(int kind);
/* The default style (MODAL word 1 at the first call, 0 when outside 0..7). */
QZ_API int C_styl2_chkstyl1(void);
/* Inheritance switch n (0 style, 1 width, 2 user width, 3 colour, 4
 * attributes): MODAL word 3 + n; 0 for other n. stinhert: 0, or 300 for a
 * value other than 0 and 1 or n outside 0..4 (nothing written). */
QZ_API int C_styl2_gtinhert(int n);
QZ_API int C_styl2_stinhert(int n, int value);

/* ---- mwhut: detail-page windows ---- */

/* Shows the detail numbered record.w[74] of the current model in its page,
 * making the page when it has none. flag 1: called inside an interactive
 * function (the function-key flag is 2 around the activation). Result: 1 the
 * existing page was activated; 2 a new page was made; 4 no such detail
 * (nothing asked of the window manager); any other value is the window
 * manager's error code, reported through C_errut_mwherrut. */
QZ_API int C_mwhut_mkdtpage(int flag, DwmModelInfo record);
/* As C_mwhut_mkdtpage, but a detail without a page of its own is shown by
 * changing the current window to it and refreshing the title. Result: 1 the
 * page was activated; 3 the window was changed; 4 no such detail; any other
 * value is the window manager's code (the title refresh's code unreported). */
QZ_API int C_mwhut_cgdtpage(int flag, DwmModelInfo record);
/* Closes the pages of every detail of the active model (of the overlay
 * drawing while FKOVY2 word 3 is 1) and activates the main page; the current
 * model is put back. A failed delete ends the deletes; the main page is still
 * activated. Result: 4 the model has no details (no page touched); else the
 * activation's result (0 done). */
QZ_API int C_mwhut_clsdtwin(void);

/* ---- pctut: picture frames ---- */

/* Corners of a picture frame (type 2005) into corners[8] (four x, y pairs:
 * (-hx, hy), (-hx, -hy), (hx, -hy), (hx, hy) turned by the frame's rotation
 * and moved to its origin) and its origin into origin[2]. A frame whose half
 * sizes cannot be computed (a divisor of 0, values not finite, unreadable)
 * gives four corners on its origin. */
QZ_API void C_pctut_gtdfpt(const ElementPointer* frame, double* corners, double* origin);
/* Carries the frame's origin, rotation and scale values from axis system
 * `from` to axis system `to` (axis records: origin x, y, cos, sin, scale) and
 * writes them back. The rotation stays a unit vector; the scale values are
 * multiplied by to[4] / from[4] only when that is a positive finite number. */
QZ_API void C_pctut_transl(const double* from, const double* to, const ElementPointer* frame);
/* 1 when the picture frame and the closed curve (type 15, subtype 3)
 * overlap: a frame corner inside the curve, the curve crossing the frame's
 * outline, or the curve's first point inside the outline; 0 when not; -1 for
 * elements of the wrong kinds, a frame whose size cannot be computed, or when
 * the temporary outline could not be stored (model full). The outline is
 * erased before returning. */
QZ_API int C_pctut_trpchk(const ElementPointer* curve, const ElementPointer* frame);

QZ_END_DECLS

#endif
