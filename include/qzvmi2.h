/* QZVMI2: model element maintenance. Exported functions. */
#ifndef QZVMI2_H
#define QZVMI2_H

#include <stdint.h>
#include "qzexport.h"
#include "qztypes.h"

QZ_BEGIN_DECLS

/* ---- meers: set, member, attribute and model-header element erase ---- */

/* Detail, marker and temporary-element erase (exported for the host). */
/* Erases a detail (type 3007 of the active model) with everything in it:
 * the active model is made current; the parts-model mode is set to 1 and
 * the detail made active; named and part sets (3012, 3030 to 3032) are
 * emptied; dimension, leader-note and user sets (3014 to 3016, 3018 to
 * 3021, 9000 to 9500) are erased with their members (the set walk starts
 * again only after a set really went); every other element that is no
 * offset group (3011, subtype 0) and no member of a composite element is
 * erased, derived offset curves through the offset-group erase (two
 * walks); then the detail leaves its view's chain, its records become free
 * records, its header slot goes onto the free chain, its detail-table slot
 * becomes 0 (the slot count drops when it was the last) and its detail
 * information is erased. The parts-model mode and the active view or
 * detail are put back (the view when the detail itself was active); the
 * traversal selection is left at all eight classes. Result: 7 refused
 * (not a detail of the active model, active model not current-able, no
 * detail information; then nothing erased), else the status of the last
 * element erase of the last step (0 when none failed last). */
QZ_API int C_meers_erased(const ElementPointer* detail);
/* Clears a detail's name: item 5007 gets eight zero name bytes, then the
 * name field (bytes 12 to 19) of the detail information. status 0 done,
 * else the item writer's or the detail-cell routine's non-zero result (the
 * item may then be cleared while the detail information is not). */
QZ_API void C_meers_erdlnm(const ElementPointer* detail, int* status);
/* Erases the element of every non-empty MRKDT slot, empties all seven
 * slots and sets the marker count (GPCOM word 33) to 0. */
QZ_API void C_meers_delmrk(void);
/* Erases every element of the current model whose type is 991, 992, 993,
 * 999, 1999, 2999 or 3999. */
QZ_API void C_meers_fixsmark(void);

/* Set-wide operations (no result; member erase statuses are not looked at).
 * Codes: 1 nothing; 2 draw every member; 3 set bright and shown on the set,
 * highlight every member; 4 take every member out of the set and erase it
 * (derived offset curves first, through the offset-group erase), the set
 * going with its last member; 5 as 4, each member's image erased first;
 * 6 / 16 set shown and display flag 1 on the set, then show every member
 * with (6) or without (16) drawing; 7 / 17 clear them on the set, then hide
 * every member erasing (7) or keeping (17) its image; 8 highlight the set
 * as a compound element; 9 shown on and bright off, 10 shown on, 11 shown
 * off, 12 shown and display flag 1 on: every member, then the set; other
 * codes nothing. An element that is no set: nothing. A set without members:
 * codes 4 and 5 erase the set, other codes nothing. */
/* Members from index 0 upward. Codes 4 and 5 act only while the current
 * model is the active model (MD word 2 = word 3). */
QZ_API void C_meers_setutl(const ElementPointer* set, int code);
/* Members from the last index down; no code 12. Codes 4 and 5 act only on
 * an editable element (C_parts_modelm) and end, also for an element that is
 * no set, with the data-end trim: when only zero words and free records lie
 * from MODEL word 29 (at least 1) to the data end (MODEL word 2) exactly,
 * the data end moves back to word 29. */
QZ_API void C_meers_setutl2(const ElementPointer* set, int code);
/* Erases the members of the named set found by C_meqry_namset(name) (the
 * traversal selection is saved, set to class 7 and put back around the
 * search) when the set's subtype is 0: members from the last down to index
 * 1 (index 0, the name element, is not visited) that pass the erase check
 * are erased. Result 0 all erased (or no such set, or another subtype);
 * 1 one or more refused by the erase check. */
QZ_API int C_meers_delusm(int name);

/* Member removal and set dissolution (status out-parameters are ints). */

/* Removes every occurrence of the member from the set and the set from the
 * member's set list (a set list left empty is freed). status: 0 removed;
 * 1 refused (other model, set not editable, no set, empty set, or not a
 * member: nothing changed); 2 the set became empty and was erased; 3 a
 * named set (3012) kept only its name element (3009), which was erased.
 * The sets that hold a dissolved set are left as they are. */
QZ_API void C_meers_delmex(const ElementPointer* set, const ElementPointer* member, int* status);
/* The same, then dissolves upward, to any depth, every enclosing set the
 * removal empties (erased) or leaves with only its name element (taken out
 * of its sets and erased with its name element). Same statuses, from the
 * removal itself. */
QZ_API void C_meers_delmem(const ElementPointer* set, const ElementPointer* member, int* status);
/* Removes every member of an editable set, ten at a time; removing the last
 * erases the set. */
QZ_API void C_meers_delset(const ElementPointer* set);
/* Prepares a set for deletion: asks every member's erase state, takes the
 * set out of every set that holds it, clears its erase mark and runs the
 * set checks. Nothing when the active model cannot be made current or the
 * element is no set. */
QZ_API void C_meers_setdel(const ElementPointer* set);
/* Erases a derived offset curve (15, subtype 2) and updates the offset
 * group of its base curve (member removed, group erased with its last
 * curve, count and group written back). status: 0 done; 1 not editable or
 * not a derived curve; 3 erase mark set; else the pointer check's status. */
QZ_API void C_meers_delosp(const ElementPointer* e, int* status);
/* Deletes n two-word items from item `first` (0-based) of the set's
 * sub-data element (member 1, type 3009); an emptied sub-data element
 * leaves the set and is erased. */
QZ_API void C_meers_delsdt(const ElementPointer* set, int n, int first);
/* Releases the additional-data record (a free record in place; a
 * width-table width gives its use back). With IUEQZ words 8 and 0 both 1
 * the data end is cut back, only when the record is the last one. Result 0,
 * or 1 when the element has no additional data (nothing done). */
QZ_API int C_meers_delablk(const ElementPointer* e);
/* Removes the occurrence-th (from 1) item of `code` (0: of any code) from
 * the additional-data record; the record is given up when that item was all
 * it held, else shortened in place with zero words behind it. Result 0
 * removed; 1 not editable, no additional data, no such item, or a damaged
 * item (a length below 1 or past the record). */
QZ_API int C_meers_deladta(const ElementPointer* e, int occurrence, int code);

/* Clean-up of the active model's tables before filing. */
/* Renumbers the symbol table (SYDTA word 16, type 3004, 1 to 6,000 payload
 * words): used symbols (use count above 0) move down without gaps, the rest
 * is cleared and cut off, type-2002 references (subtypes 0 and 1) follow
 * (0 for a dropped or unknown symbol); SYDTA words 1, 3 and 17 describe the
 * result. status 0; 1 not done (SYDTA word 26 not 0, model not current, no
 * table, table too long). */
QZ_API void C_meers_erases2(int* status);
/* Squeezes free entries ("  ") out of the colour table from payload word
 * 30 on (at most 1,030 payload words); in overlay mode (FKOVY2 word 3 = 1)
 * on the overlay drawing (FKOVY2 word 7). status 0 done (also: nothing to
 * do); 1 model not active or current, or table too long. */
QZ_API void C_meers_erasectb(int* status);
/* Symbol clean-up (nothing with SYDTA word 26 = 1): for each entry of the
 * symbol table (SYDTA word 16 must name it, SYDTA word 1 at most 1,500
 * entries) whose definition is set, mode 1 erases the unused ones (use
 * count 0), any other mode every one: the contents of its definition detail
 * (full element erase) and then the definition element itself (released
 * in place when it holds nothing more and lies in no chain, set or
 * attribute list; else through the full erase; kept when contents remain);
 * entry word 0 := 0, an unused entry is cleared whole (SYDTA words 1 and 3
 * follow). Then, unless word 26 is 2, C_meers_erases2. The traversal, view,
 * detail and parts-model mode are put back. status 0 done; 1 nothing done
 * (switch 1, model not current, no table, too many symbols) or the
 * renumbering failed; else the last element erase's status. */
QZ_API void C_meers_erases(int mode, int* status);
/* Pattern clean-up: the pattern elements of the pattern table (3110, at most
 * 250 payload words) whose entry is not in use (high-order halfword of its
 * second word 0) are erased (erase proper) and their entries removed; each
 * removed entry leaves a free record of 2 words behind the table. A
 * pattern element that fails the pointer check stops the erasing; one whose
 * erase is refused keeps its entry. A table left naming nothing is erased
 * and payload word 25 of the model-header record cleared. status 0 done; 1
 * model not current or table too long; else the pointer check's status
 * (also: no table). */
QZ_API void C_meers_erasep(int* status);
/* Erases (erase proper) the protected-element elements (3131) of every view
 * (payload word 28), detail and part instance (payload word 27), releasing
 * the service's buffers first (C_pdu_cptfree, C_pdu_mfree), then the
 * model's own. MODEL words 5 and 6, the open part and the traversal are
 * put back. Result: the status of the last check or erase. */
QZ_API int C_meers_pders(void);
/* Erases every element of type 25 of the active model (full erase). Result
 * 0; 1 an erase reported a non-zero status or the model is not current. */
QZ_API int C_meers_ersbkout(void);
/* The same for elements of type 2003 with subtype 30. */
QZ_API int C_meers_ersrfp(void);
/* Erases every element the raster list (3140) of the active model names,
 * then the list, and clears the list's slot (payload word 35) of the
 * model-header record. Result 0. */
QZ_API int C_meers_rstrall(void);
/* When the raster element (2006) of the active model is the only one its
 * raster list names: deletes the model's raster work file, runs
 * C_meers_rstrall and answers 0; otherwise 1, nothing changed. */
QZ_API int C_meers_rstreras(const ElementPointer* raster);

/* ---- mgers: element erase ---- */

/* Erase every live element the temporary walk visits (traversal class 8,
 * erase-marked elements let in; they are refused by the erase and stay):
 * tmpers walks the header array forwards, tmpersb backwards. The traversal
 * selection is saved and put back. */
QZ_API void C_mgers_tmpers(void);
QZ_API void C_mgers_tmpersb(void);

/* Element erase. Nothing is moved: released records become free records
 * (owner 0) in place, a freed header slot (words 1 to 11 zero) goes onto
 * the free chain of MODEL word 3; a data record ending at the data end and
 * the last header slot (while no slot is free) are cut off at once. */

/* The full erase: leaves every set, offset-group erase for a derived offset
 * curve, the erase proper, leaves the temporary list and the four groups,
 * marks the model changed. status 0 erased, else the first failing step's
 * status (3 not editable or erase mark set: nothing changed; after the
 * element left its sets, 3 for no data record, types 3004 and 3099 or a
 * curve used by offset groups; the part library's refusal). */
QZ_API void C_mgers_erasee(const ElementPointer* e, int* status);
/* The same without the offset-group path and without the changed mark. */
QZ_API void C_mgers_erasez(const ElementPointer* e, int* status);
/* Takes the element out of every set that holds it and gives up its set
 * list. status 0; 3 not editable or erase mark set; else the pointer
 * check's status. */
QZ_API void C_mgers_erasxx(const ElementPointer* e, int* status);
/* The erase proper: additional data, counters, attributes, tables, view
 * chain, data record, header slot. status 0; 1 not editable or the active
 * model cannot be made current; 3 refused (no slot, erase mark, no data
 * record, types 3004 and 3099, a curve still used by offset groups); else
 * the part library's refusal of a part element's erase (asked before
 * anything is released, so the element stays whole). */
QZ_API void C_mgers_erasex(const ElementPointer* e, int* status);
/* Unlinks an attribute element (3008) from an element on both sides (each
 * list shortened by one word); the attribute element is erased when the
 * element was its last carrier. status 0; 1 refused (not editable, other
 * model, invalid, not 3008, or not linked). */
QZ_API void C_mgers_delatt(const ElementPointer* attribute, const ElementPointer* element, int* status);
/* Erase check: status 1 erase or part-delete mark set, 2 a curve used by
 * offset groups, 1 type 2000, else 0. */
QZ_API void C_mgers_erschk(const ElementPointer* e, int* status);
/* Where r projects on the line from q to p (absolute tolerance 0.00001 in
 * squared model units): 1 p and q coincide; 2 onto q; 0 before q; 4 between
 * q and p (p included); 3 beyond p. */
QZ_API int C_mgers_online(const double p[2], const double q[2], const double r[2]);
/* Takes the element out of every set that holds it. */
QZ_API void C_mgers_ersmem(const ElementPointer* e);
/* Deletes up to count payload words from payload word offset (the words
 * after move down, zero words behind the new end). */
QZ_API void C_mgers_deldat(const ElementPointer* e, int count, int offset);
/* Removes hidden-line data (item 5101) and clears the hidden bit. */
QZ_API void C_mgers_delhide(const ElementPointer* e);

/* ---- merpl: set, member, attribute and model-header writers ---- */

/* Element transform helpers. An axis record is 5 doubles: origin x, origin
 * y, cosine, sine, scale (a negative scale marks a mirrored system); a
 * transform carries geometry from the first record to the second. */

/* Transforms the element with C_geom_telem; a curve of subtype 0, 1 or 4
 * whose scale ratio (first / second) differs from 1 by 1e-8 or more takes
 * its offset group along (the members of the set whose header index is the
 * curve's last payload word, the count the word before). Nothing when the
 * element is not editable or the active model cannot be made current. */
QZ_API void C_merpl_telems(const double* from, const double* to, const ElementPointer* element);
/* For dimension set types 3015, 3016, 3019, 3020, 3021 of subtype 12 and a
 * sub-data payload of at least 14 words: real 6 of the sub-data element x
 * |second scale / first scale| when that differs from 1 by 1e-8 or more. */
QZ_API void C_merpl_trsdta(const double* from, const double* to, int type, int subtype,
                           const ElementPointer* element, int length);
/* Transforms the line, circle, curve and multi-line items of the element's
 * composite data (groups from payload word 1, see telemcnt.cpp for the
 * layout); an item of another type or a length that leaves its group ends
 * the walk, the items before it staying transformed. */
QZ_API void C_merpl_telemcnt(const double* from, const double* to, const ElementPointer* element);

/* Geometry normalisation (values written with C_mgrpl_replce; the element's
 * model must be current). */

/* Normalises an arc's angle pair (radians) in place: the start brought near
 * the origin by whole turns, the end above the start by at most one turn
 * (2 pi + 0.0001), equal angles a full circle 0 .. 2 pi. The two int
 * arguments are ignored. Result 0. */
QZ_API int C_merpl_fixcirc(int unused1, int unused2, double* start, double* end);
/* Normalises every live element of the current model (header indices 1, 13,
 * ... below MODEL word 4): type 3006 three 3-vectors at reals 0, 3, 6; types
 * 2000, 2001, 2003 and 2002 of subtype 0 to 4 the 2-vector at real 2; lines
 * the normal at real 0; arcs reals 3 and 4 snapped to 2 pi; curves their
 * shown range. No gate of its own. */
QZ_API void C_merpl_mdlnrm(void);
/* Makes the 2-vector (3-vector) at real `index` a unit vector; nothing when
 * it cannot be read, its length is exactly 0 or it is a unit vector. */
QZ_API void C_merpl_mdlnrm_vec2(const ElementPointer* e, int index);
QZ_API void C_merpl_mdlnrm_vec3(const ElementPointer* e, int index);
/* A value at real `index` strictly between 6.283184 and 6.283186 becomes
 * exactly 2 pi. */
QZ_API void C_merpl_mdlnrm_twopi(const ElementPointer* e, int index);
/* Clamps a curve's shown range: a first segment outside 1..n becomes 1, a
 * last one outside 1..n becomes n (n from C_splin_spinfo). */
QZ_API void C_merpl_bay_recover(const ElementPointer* curve);
/* Removes redundant points of a multi-point element (real 0 the count N,
 * then N points): a point within the resolution (UNITS byte 8) of the point
 * before it in both coordinates, then a point within the resolution of the
 * line through the last two kept points, which it replaces. The record
 * shrinks to 4N + 4 words; the freed words behind it become a free record.
 * status: 1 refused, nothing changed (not editable, the active model cannot
 * be made current, a null index, a dead element, a count that is not a whole
 * number from 0 to 400 or that the record cannot hold); else 0, or the
 * status of the last line construction (C_geom_ptlpt). */
QZ_API void C_merpl_mlcmpr(const ElementPointer* element, int* status);
/* Drops the last point of a multi-point element of the current model that
 * holds more than one point: the point zeroed, the count lowered, its four
 * words a free record. Nothing for fewer points, a count the record cannot
 * hold, or an element that is not editable or not in the current model. */
QZ_API void C_merpl_moveup(const ElementPointer* element);

/* Repair of a model after load, on the current model's arrays (no edit
 * gate): blanks for zero bytes in the names of the name table; the main
 * element references of the name table; the owner of the model-header
 * record; view number 3 lowered to 2; the detail counts (payload word 26
 * of each detail := its type-2001 elements); the width table element
 * taken out of its view chain. Every header index read from the model is
 * checked (12k + 1, below the header end, live, payload long enough)
 * before anything is written through it; a reference that fails is left
 * alone. Result 0, or 1 when the width table element is linked into a
 * chain that could not be put right. */
QZ_API int C_merpl_mdlrecvr(void);
/* Removes the dimension sub-data elements (3009, subtype 0) that no
 * dimension set holds: those in no set, and those whose one set is no
 * dimension set (they also leave that set's member list). Each is unlinked
 * from chain 7 of its holder, its records freed and its slot freed. An
 * element whose chain neighbours or set are no valid elements is kept. */
QZ_API void C_merpl_deldmsdt(void);
/* Sets, members and attributes (current model, no changed mark). */

/* Adds up to n members (ended by a header index 0; their model numbers are
 * set to the set's) at 0-based `position` (after a leading 3009 element;
 * past the count appends) and writes each member's back link. Every
 * expansion is checked before the first write, so a refused add changes
 * nothing. status 0 added; 2 refused (not editable, active model not made
 * current, not a set type); else the room check's or expansion's status.
 * When a member's back link cannot grow, the whole addition is taken back
 * and that status reported. */
QZ_API void C_merpl_addmem(const ElementPointer* set, int n, int position, ElementPointer* members, int* status);
/* Sub-data of a set (any set type but 0 and 3012; the set must be
 * editable, else nothing happens): when member 1 is a type-3009 element the
 * n values (2n words) are inserted at its payload word 2 * index; else a new
 * 3009 element (subtype 2 for set types 3030 to 3032, 0 otherwise, the rest
 * of its header values from the set's) holding the n doubles is stored and
 * added as member 1. status 0 written; 1 member 1 names no live element, or
 * n is negative or absurd; else the store's, insertion's or member adding's
 * status (a stored element that could not be added stays in the model). */
QZ_API void C_merpl_putsdt(const ElementPointer* set, int n, int index, const double* values, int* status);
/* Name of a named set (3012; other sets: nothing, status untouched): the 20
 * characters overwrite payload words 0 to 4 of member 1 when it is a
 * type-3009 element, else a new 3009 element of subtype 1 holding them is
 * stored and added as member 1. status 0 written; 1 member 1 names no live
 * element or its payload is shorter than 5 words; else the store's or member
 * adding's status. */
QZ_API void C_merpl_putnam(const ElementPointer* set, const char* name, int* status);
/* Links n attribute elements at `position` on both sides (an element not of
 * type 3008 takes only 3008 elements, and the other way round). status 0;
 * 1 refused (nothing written); 100 no room (a failed back link is undone
 * on the element's side). */
QZ_API void C_merpl_addatt(const ElementPointer* element, int n, int position, ElementPointer* attributes,
                           int* status);
/* Adds a derived curve to its base curve's offset group (payload word 10
 * names the base), creating the group (3011) when there is none; the group
 * lists its curves one way (no back link). status 0; 1 not editable, or
 * the base's group or its count (payload words length-2, length-1) names
 * no list record that holds them (damaged data: nothing written); else
 * the pointer check's, set creation's or expansion's status. */
QZ_API void C_merpl_addosp(const ElementPointer* e, int* status);
/* Adds delta to the reference counter (payload word 26) of the element
 * named by payload word 11; never below 0. */
QZ_API void C_merpl_addcnt(const ElementPointer* e, int delta);

/* Model-header record (payload of element 1 of the active model). Each of
 * these makes the active model current, goes on whatever that returns,
 * writes directly (no edit gate, no changed mark; a word outside the record
 * is not written) and returns 0. */
/* High-order halfword of payload word 0 := value. */
QZ_API int C_merpl_setdbl(int value);
/* Low-order byte of payload word 0 := the low 8 bits of value; bits 8-31
 * (the view byte and the precision halfword) are kept exactly. */
QZ_API int C_merpl_setdim(int value);
/* Payload words 1-2 := the units value. */
QZ_API int C_merpl_setupi(const double* units);
/* Payload words 3-20 := the 72-byte model information record. */
QZ_API int C_merpl_setmdinf(const void* record);
/* Records the element's header index as the model-header element of `type`
 * (3110 word 25, 3100 26, 3120 27, 3200 28, 2004 29, 3017 30, 3300 31, 3400
 * 34, 3140 35). 1 for any other type (nothing written), else 0. */
QZ_API int C_merpl_setmdlh(int type, const ElementPointer* element);
/* Version texts (model information bytes 0-31 and 32-63) against the
 * system's (MDINF bytes 0-31): *mode 2 writes the first, 1 the second
 * (through the data-record replacement); any other mode compares and sets
 * *mode 0 on a match with either, else 1. Nothing when the active model
 * cannot be made current. While IUEQZ word 0 is set, MDINF byte 18 reads
 * "A" for the call. */
QZ_API void C_merpl_verson(int* mode);
/* Writes the 68 bytes into the model text item (5020) of the current
 * model's model-header element; nothing when there is none or the item is
 * shorter than 18 words. Result 0. */
QZ_API int C_merpl_rplmdtxt(const void* text);

/* Width table (3120) of the active model: 3 payload words per entry, use
 * count then width; width 0.0 is a free entry; at most 239 entries. */
/* Finds the entry of `width` (within QZ_WIDTH_TOLERANCE) or adds it (into
 * the first free entry, else appended with up to 9 free entries after it).
 * *index the 1-based entry, *count its use count. Result 0; 1 table full;
 * 9 active model not current; else the table store's status. */
QZ_API int C_merpl_addwdth(double width, int* index, int* count);
/* Use count of entry index += delta (delta 0 returns 0 at once). Result 0;
 * 9 bad index or active model not current; else the table query's status. */
QZ_API int C_merpl_addwcnt(int index, int delta);
/* Stores exactly n entries (the table is created, grown or shortened; a
 * shortened tail becomes a free record). Result 0; 1 active model not
 * current or n < 0; 100 no room. */
QZ_API int C_merpl_putwtbl(int n, const WidthTableEntry* entries);

/* Colour table (3100) of the active model. */
/* Payload words 0-9 := the first min(n, 10) entries, the rest 0; creates
 * the table (30 payload words) or grows it to 30. status 0 with *table;
 * 100 no room (*table index 0); else the make-current result. */
QZ_API void C_merpl_stcolr(int n, const int32_t* entries, ElementPointer* table, int* status);
/* n entries from payload word at (27 or more), growing the table at its
 * end as needed. status 0 with *table; 1 refused (model not current, at <
 * 27, n < 0 or above 1,030, no table, table above 1,030 words, no buffer);
 * 100 no room (*table index 0). */
QZ_API void C_merpl_stcolr2(int n, int at, const int32_t* entries, ElementPointer* table, int* status);
/* n payload words from word at of the current model's colour table, when
 * there is one (the run must fit the record). */
QZ_API void C_merpl_rpcolr(int n, int at, const int32_t* entries);

/* Records (element, pattern) in the active model's pattern table (3110).
 * status 0; 1 table full (125 entries); 100 no room or active model not
 * current; else the table store's status. */
QZ_API void C_merpl_stptrn(int pattern, const ElementPointer* element, int* status);
/* Overlay list (3200): stores n members of 13 words. Result 0; 1 active
 * model not current or n < 0; 100 no room. */
QZ_API int C_merpl_putovly(int n, const int32_t* members);
/* Sets the sub-overlay item (5003) of the current model's overlay list to
 * cover its record when it is one word short. */
QZ_API void C_merpl_sbovly(void);

/* Symbol data table (SYDTA word 16), 4 words per symbol. */
/* Item (0 to 3) of symbol (0-based, below SYDTA word 1) := value in the
 * active model, directly; the model current before is made current again.
 * Result 0; 1 out of range; else the make-current status. */
QZ_API int C_merpl_ptssydat(int symbol, int item, int value);
/* Use count of the symbol the element names (payload word 11, 1-based)
 * += delta (SYDTA word 21 receives it); nothing outside 1 to SYDTA word 1.
 * The element's model must be current. */
QZ_API void C_merpl_adscnt(const ElementPointer* element, int delta);

/* Element data writers. They write through the data-record replacement,
 * which carries the edit gate, writes into the element's own model and
 * marks it changed; the pattern writers ptbelm and ptbvl1 write directly
 * into the element's own model (made current for the write, the model
 * current before made current again). */

/* The 13 payload words of a raster element, passed by value. */
typedef struct RasterWords {
  int32_t words[13];
} RasterWords;
/* The 8-byte value of a pattern data item, passed by value. */
typedef struct PatternValue {
  unsigned char bytes[8];
} PatternValue;

/* One-word writers: 0 after writing one payload word, 1 without writing
 * when the element's type (and subtype) is not the one required. Pointer
 * arguments give their header index. */
QZ_API int C_merpl_chgdthdr(const ElementPointer* e, const ElementPointer* p); /* 2001, word 11 */
QZ_API int C_merpl_chgpahdr(const ElementPointer* e, const ElementPointer* p); /* 2003, word 11 */
QZ_API int C_merpl_chgpvtpt(const ElementPointer* e, const ElementPointer* p); /* 3007, 3099, 3410, word 24 */
QZ_API int C_merpl_chglvrpt(const ElementPointer* e, const ElementPointer* p); /* 3007, 3099, word 25 */
QZ_API int C_merpl_chgdtcnt(const ElementPointer* e, int value);              /* 3007, word 26 */
QZ_API int C_merpl_chgpacnt(const ElementPointer* e, int value);              /* 3410, word 26 */
QZ_API int C_merpl_chgpaptr(const ElementPointer* e, const ElementPointer* p); /* 3410, word 30 */
QZ_API int C_merpl_chgparsp(const ElementPointer* e, const ElementPointer* p); /* 15 subtype 2, word 10 */
QZ_API int C_merpl_chgmirr(const ElementPointer* e, int value);               /* any, word 10 */
QZ_API int C_merpl_chsymidx(const ElementPointer* e, int value);              /* any, word 11 */
/* Type 15 with a subtype other than 2 and 3: the last two payload words. */
QZ_API int C_merpl_chgoffsp(const ElementPointer* e, int first, int second);
/* Type 25: real 0 := value. */
QZ_API int C_merpl_rplwiggl(const ElementPointer* e, double value);
/* Type 2006: payload words 0 to 12 := the words. */
QZ_API int C_merpl_rstrrplc(const ElementPointer* e, RasterWords words);

/* Text element (1000): mode 1 stores a new element, 3 a new temporary one
 * (*element receives it; subtype KANJI word 8), 2 rewrites *element. The
 * payload is 16 words (reals as doubles, integers packed, position) and
 * (length + 3) / 4 words of text padded with the code set's blank. Nothing
 * for length < 0 or another mode. status: 0; 1 a length beyond the text
 * area (516 bytes for subtypes 0, 3, 4 and 5, else 512) or a null
 * argument; else the store's or the payload replacement's status. */
QZ_API void C_merpl_puttxt(int mode, const double* position, const TextParameters* parameters, int length,
                           const char* text, ElementPointer* element, int* status);
/* Names a detail (8 characters): additional-data item 5007 and the detail
 * information. status 0; 1 another detail has the name (trailing blanks and
 * non-characters ignored); else the pointer check's or the item writer's
 * status. */
QZ_API void C_merpl_ptdlnm(const ElementPointer* detail, const char* name, int* status);
/* Pattern data block k of kind 1 (8 words) or 2 and 3 (11 words) at SRPAT
 * word 7 + 1 + the data index; status 0; 1 other kind or a block outside
 * the element's record. */
QZ_API void C_merpl_ptbelm(int kind, const ElementPointer* element, int k, const int32_t* words, int* status);
/* The 8-byte value of the item of `code` in the element's pattern. status
 * 0 written; 1 not found; else the pattern lookup's status. */
QZ_API void C_merpl_ptbvl1(const ElementPointer* element, int code, PatternValue value, int* status);
/* Curve (15) range: reals 0-3 := (first, p1, last, p2); real 4 := x for
 * subtype 2. Other types: nothing. */
QZ_API void C_merpl_spredm(const ElementPointer* curve, int first, double p1, int last, double p2, double x);
/* Line style 1 for lines of subtype 9 or 10 and for the lines and circles
 * among the first three members of a leader note (3018) of subtype 1 or 2. */
QZ_API void C_merpl_lntpch(const ElementPointer* element);

/* Payload word 24 := value for an element of any open model (made active
 * and current for the write; both are put back). */
QZ_API void C_merpl_stpcaptr(const ElementPointer* element, int value);
/* status: pointer check; 1 when not a pattern element (2110); else the
 * installation's check of its pattern name. */
QZ_API void C_merpl_addpat(const ElementPointer* element, int* status);

/* Status-bit setters: erase mark (bit 29) and delete mark (bit 18) with gate
 * "full"; setdelb2 without gate; sthiden (has hidden data, bit 10) only
 * makes the element's model current. */
QZ_API void C_merpl_setersb(int flag, const ElementPointer* e);
QZ_API void C_merpl_setdelb(int flag, const ElementPointer* e);
QZ_API void C_merpl_setdelb2(int flag, const ElementPointer* e);
QZ_API void C_merpl_sthiden(int flag, const ElementPointer* e);

/* ---- mgrpl: guarded header writers, data replacement, compaction ---- */

/* Set repair after a group copy. The copies stand on the work list of the
 * current model, each with its header index before the copy (old index) in
 * its work word (0: not a copy); their set lists and the copied sets'
 * member lists still hold old indices. First pass: each copy's set list
 * names the new sets (entries without a copied set dropped, order kept, 0
 * behind); a copy held by a named set of subtype 1 or 100 to 102 or a part
 * set (3030 to 3032) gets its erase mark, by one of subtype 100 to 102 or
 * a part set also its part-delete mark, by a part set also (unless it is of
 * type 3009, 3015 or 3016) an additional-data item 4001 of two zero words;
 * every such set passed in the lookups gets the same marks. Second pass:
 * each copied named or part set's member list names the new members (the
 * same way); a copied named set of subtype below 100 is numbered number +
 * 1, number + 2, ... in its line-style halfword and, with keepnames 0,
 * gets a blank name. Result 0 done; 1 the next number would pass the
 * maximum number of named sets (C_sgldbl_qrysetmx; a number equal to the
 * maximum is not raised past it); 2 the item 4001 could not be written.
 * The repairs made before a 1 or 2 stay. */
QZ_API int C_mgrpl_setfix(int keepnames, int number);

/* Work-list update. View: MODEL word 6, else word 5; MODEL word 27 while a
 * part is open. Modes 0 and 10: passes over the work list of the current
 * model until a pass erases nothing: a derived offset curve goes through
 * the offset-group erase, an offset group (3011, subtype 0) stays, every
 * other element is erased; in mode 10 the members of a named or part set
 * (3012, 3030 to 3032) are first given their erase state and the set's
 * erase mark is cleared. Mode 1: the mark of each of the view's eight
 * chains becomes the chain's last element. Other modes nothing. */
QZ_API void C_mgrpl_updat(int mode);

/* List show. mode 1 show (shown bit set when clear) and draw; 11 show
 * without drawing; 2 erase the image, then as 12; 12 clear the shown bit
 * and display flag 1 of a shown element; 3 erase the image of a shown
 * element and erase the element from the model (an element whose erase
 * fails and whose image was erased is drawn again); other modes nothing.
 * start with a header index: that element alone; header index 0: every
 * element of the work list of start's model (the next element taken before
 * the current one is handled), and in mode 3 the list is then ended with
 * C_mgqry_update(0). Nothing at all when the active model cannot be made
 * current. */
QZ_API void C_mgrpl_sho(int mode, const ElementPointer* start);

/* Transforms an element of the active model from axis record `from` to `to`
 * or makes a transformed copy, by mode: 0, 2, 10 the element itself (0 in
 * the state bracket 0, 2 and 10 with no display call); 1, 11 a copy that
 * keeps the old place while the source moves (1: the copy drawn and the
 * state bracket 1; 11: state call 1 on the copy); 21, 31 a copy that moves
 * (21: drawn, state call 1); 101, 111, 121, 131 the same with inheritance.
 * Codes 1000 to 1999: the mode + 1000 with the header-keep flag set for the
 * call. A set (3014 to 3016, 3018 to 3021, 9000 to 9500) moves member by
 * member (sub-data rescaled, other members transformed and normalised); a
 * set copy is a new set with the source's header values (by the inheritance
 * switches in 101 to 131), attributes (SETAT word 1) and a copy of every
 * member (an offset-curve member gives the element its work word names, or
 * nothing when that word is 0); the new set is drawn except in 31 and 131,
 * and in 1 and 101 the moved source too. An offset curve is returned
 * unchanged. result: the element that resulted (the element itself or the
 * copy; header index 0 on failure). status 0 done; 1 refused (unknown mode,
 * null argument, not in the active model, dead, member of a composite); or
 * the failing room check, copy or set step's status, after which no part of
 * a set copy remains (the set-wide erase takes it out again). */
QZ_API void C_mgrpl_trelem(int mode, const double* from, const double* to, const ElementPointer* element,
                           ElementPointer* result, int* status);
/* The header-keep flag (TRELEM word 0): while non-zero the transform leaves
 * hidden-line data in place. sthdkeep sets it and returns the value. */
QZ_API int C_mgrpl_gthdkeep(void);
QZ_API int C_mgrpl_sthdkeep(int value);

/* Normalises one element in place. Line: start and end parameters put in
 * increasing order (exchanged when reversed); a line whose extent is then at
 * most UNITS byte 16 gives status 1 and is not written. Arc: the angle pair
 * as C_merpl_fixcirc. Curve (type 15): a range within one segment shorter
 * than UNITS byte 16 gives status 1, not written; a first parameter at or
 * above 1 moves to the start of the next segment (1 after the last), a last
 * parameter at or below 0 to the end of the segment before (n before the
 * first). status 0 normalised; 1 degenerate; 2 another type or an element
 * that cannot be read. */
QZ_API void C_mgrpl_fixelm(const ElementPointer* element, int* status);

/* Compaction before filing, on the active model (made current first); the
 * traversal state and the view state are put back.
 *
 * C_mgrpl_pack: with MDLCTL word 0 = 1 also takes out the erase-marked
 * elements; compacts the detail table (removed details are freed in the
 * detail cells, reported to the window manager and renumbered, message 138
 * when a detail is active) and then the data array: free records, single
 * zero words, records no header names and records whose owner word is no
 * live header index (no rule gives such an owner a meaning) are dropped,
 * the kept records move down and the header word that named each is
 * rewritten. MODEL words 2 and 29 receive the new data end. A damaged data
 * array (a negative length or a record running past the data end) stops the
 * walk there: the records before it are compacted, the gap is cleared to
 * single zero words and the rest stays in place with the old data end.
 * Result 0, or the status of making the active model current (then nothing
 * is done). */
QZ_API int C_mgrpl_pack(void);
/* Header compaction: status := C_mltmi_micrnt(active model) and return when
 * not 0. Unless no slot is free and mode is 2, runs C_mgrpl_hdpacx and,
 * after status 0, sets up the symbols again (C_init1_intsym(1)). */
QZ_API void C_mgrpl_hdpack(int mode, int* status);
/* Header compaction proper on the current model. mode 2: compact (dead
 * slots only at the end are cut off); 1: check only; other: compact.
 * Every stored header index (headers, element records, lists, tables,
 * detail and attribute-value cells, MODEL words 5, 6, 21, the current part)
 * is checked before anything moves, then the headers move and the indices
 * are rewritten; MODEL words 3 and 4 receive the new header end. status 0
 * done; 1 a stored index failed (outside the tolerant mode of QZPF2 word
 * 46 = -1), or the header end (MODEL word 4) is no slot boundary inside
 * the header block; 10 refused (the element named by payload word 32 of
 * the model-header record, element 1's own data record, is of type 10000);
 * 100 no memory for the copy that makes the compaction all or nothing (the
 * memory-full flag is raised). All or nothing: with status 1, 10 or 100
 * both arrays and MODEL are exactly as before the call. The selection
 * bitmaps are rebuilt in every case. */
QZ_API void C_mgrpl_hdpacx(int mode, int* status);
/* One stored header index at word `index` of the header array (array 1)
 * or the data array (any other value). kind 1 or 11 test it (0 passes only
 * for 1), kind 2 or 12 rewrite it through its forwarding word (the
 * numbering of C_mgrpl_hdpacx). Result 0 good or rewritten; 1 it failed,
 * or index is 0 or not below the array's end (MODEL word 4 or 2), or the
 * kind is unknown; nothing is written then. */
QZ_API int C_mgrpl_ptrcvt(int array, int index, int kind);
/* 1 when the model's second version text (payload words 11 to 13 of
 * element 1) does not begin with "VERSION " or its number is below 2.2;
 * else 0, and 0 when the model cannot be made active. The active and
 * current models are put back. */
QZ_API int C_mgrpl_chkmver(int model);
/* Kept entry point: does nothing, result 0. */
QZ_API int C_mgrpl_mdlrecvr(void);
/* Puts `replacement` in the place of `old` in every named set (3012,
 * subtype 0 or 1) that holds old, at old's own member position, and in the
 * attribute lists of old's attribute elements (3008), at old's position
 * there; old leaves each. Other sets keep old. Result 0, or the first
 * failing add's or removal's status (the sets handled before keep the
 * replacement); 1 when old's model is not open. Works in old's model, made
 * current for the call; the model current before is made current again. */
QZ_API int C_mgrpl_rplmem(const ElementPointer* old, const ElementPointer* replacement);

/* View chains. The elements of a holder (view 3005, detail 3007, 3099, part
 * instance 3410) are threaded into eight chains through their up (word 10)
 * and down (word 11) pointers; payload words 3(c - 1) to 3(c - 1) + 2 of
 * the holder hold chain c's first element, last element and mark, all the
 * holder's own header index when the chain is empty. */

/* Takes the element out of its chain: neighbours and triples are rewritten,
 * the mark moves to the element's predecessor; the element's own view, up
 * and down pointers stay. Does nothing unless the element is editable and
 * the active model can be made current. A holder whose triples do not name
 * the element (damage) keeps its payload untouched. */
QZ_API void C_mgrpl_updown(const ElementPointer* e);
/* Moves the element, when it is the last of one of its holder's chains, to
 * the front of that chain (the mark stays; a chain of one gets its mark on
 * the element). Makes the element's model current, no edit check. Result 0
 * done or nothing to do; 1 the element is the last of no chain of its
 * holder (or the holder or chain is damaged). */
QZ_API int C_mgrpl_commite(const ElementPointer* e);

/* Bits 8-15 of the model-header record's payload word 0 := the low 8 bits
 * of view (the dimension byte and the precision halfword are kept
 * exactly); makes the active model current, writes directly. Result 0. */
QZ_API int C_mgrpl_setview(int view);

/* Header writers. Each changes one field of one element header in place and
 * returns nothing. Gate "full": the element must be editable
 * (C_parts_modelm) and its model is made current; "current": its model is
 * made current; "active": its model must be the active model, then it is
 * made current; "none": no check, the element must lie in the current
 * model. Every write runs the grow step; a failed step raises the
 * memory-full flag and the field keeps its value. A null pointer or a
 * header index below 1 writes nothing. No writer marks the model changed. */

/* Value writers: the value becomes the word (work word 3, status word 4,
 * pointers 5 to 11). chgstats has the "current" gate, the others "full". */
QZ_API void C_mgrpl_chgwork(const ElementPointer* e, int value);
QZ_API void C_mgrpl_chgstats(const ElementPointer* e, int value);
QZ_API void C_mgrpl_chgvwptr(const ElementPointer* e, int value);
QZ_API void C_mgrpl_chgd2ptr(const ElementPointer* e, int value);
QZ_API void C_mgrpl_chgdtptr(const ElementPointer* e, int value);
QZ_API void C_mgrpl_chgstptr(const ElementPointer* e, int value);
QZ_API void C_mgrpl_chgatptr(const ElementPointer* e, int value);
QZ_API void C_mgrpl_chgupptr(const ElementPointer* e, int value);
QZ_API void C_mgrpl_chgdwptr(const ElementPointer* e, int value);

/* Halfword writers store the low 16 bits (type, line style, colour); byte
 * writers replace one byte of a halfword by the low 8 bits of the value and
 * keep the other (subtype, width, line-end marks). Gate "full". */
QZ_API void C_mgrpl_chggt(const ElementPointer* e, int value);
QZ_API void C_mgrpl_chgsgt(const ElementPointer* e, int value);
QZ_API void C_mgrpl_chghlw(const ElementPointer* e, int value);
QZ_API void C_mgrpl_chghend1(const ElementPointer* e, int value);
QZ_API void C_mgrpl_chghend2(const ElementPointer* e, int value);
QZ_API void C_mgrpl_chghls(const ElementPointer* e, int value);
QZ_API void C_mgrpl_chghcolr(const ElementPointer* e, int value);

/* Status-bit setters: flag 0 or 1. Bit numbers count from the most
 * significant bit: shown 31, hidden 30, display flag n 29 - n, bright 20,
 * no box 17, partially shown 16, part delete 15, group g 15 - g (g 1 to 4;
 * other groups write nothing), work mark 9, in reference 8, symbol 7.
 * Names ending in 2 have gate "none" (setgrpb2: "active"); setsymb has
 * "current"; the rest "full". */
QZ_API void C_mgrpl_setshob(int flag, const ElementPointer* e);
QZ_API void C_mgrpl_setshob2(int flag, const ElementPointer* e);
QZ_API void C_mgrpl_sethidb(int flag, const ElementPointer* e);
QZ_API void C_mgrpl_setdspb(int flag, const ElementPointer* e, int n);
QZ_API void C_mgrpl_setdspb2(int flag, const ElementPointer* e, int n);
QZ_API void C_mgrpl_setbrtb(int flag, const ElementPointer* e);
QZ_API void C_mgrpl_setbrtb2(int flag, const ElementPointer* e);
QZ_API void C_mgrpl_setnbxb(int flag, const ElementPointer* e);
QZ_API void C_mgrpl_setpshob(int flag, const ElementPointer* e);
QZ_API void C_mgrpl_setpsho2(int flag, const ElementPointer* e);
QZ_API void C_mgrpl_setpdb(int flag, const ElementPointer* e);
QZ_API void C_mgrpl_setgrpb(int group, int flag, const ElementPointer* e);
QZ_API void C_mgrpl_setgrpb2(int group, int flag, const ElementPointer* e);
QZ_API void C_mgrpl_setwrkb(int flag, const ElementPointer* e);
QZ_API void C_mgrpl_setinrfb(int flag, const ElementPointer* e);
QZ_API void C_mgrpl_setsymb(int flag, const ElementPointer* e);

/* Work bits: work bit b (1 to 32) has the value 2 to the power b - 1.
 * chgworkb sets one element's bit (gate "current"); clrwrkb clears bit b of
 * every element of the current model; clrwork zeroes every element's work
 * word (no gate, no model switch). */
QZ_API void C_mgrpl_chgworkb(int b, int flag, const ElementPointer* e);
QZ_API void C_mgrpl_clrwrkb(int b);
QZ_API void C_mgrpl_clrwork(void);

/* Show test: 1 when the element is shown and not partially shown. */
QZ_API int C_mgrpl_elmsho(const ElementPointer* e);
/* Sets (1) or clears (0) the shown bit of every element of a view, also of
 * elements the edit gate would refuse; the traversal, view state, MODEL
 * words 5 and 6 and parts-model mode are put back. */
QZ_API void C_mgrpl_allshob(int flag, const ElementPointer* view);
/* Gives work bit b back to the table of work bits in MDLCTL word 1. */
QZ_API void C_mgrpl_rplwrktb(int b);

/* Data-record writers. The element must be editable (it lies in the
 * active model and C_parts_modelm admits it). Each writes into the
 * element's own model, whichever model is current: that model is made
 * current for the write, and the model current before is made current
 * again when the writer returns (the header writers of the full gate leave
 * the element's model current instead). A pointer whose model is not open
 * writes nothing. Only replce_l, replce, insdat and replch mark a model
 * changed, and it is always the element's model. */

/* Writes count words at payload word offset. Nothing for count < 1, a
 * negative offset, a refused or dead element, or a run that does not fit
 * the payload (the record is never enlarged here). Marks the model changed
 * (also when the grow step failed and raised memory full). */
QZ_API void C_mgrpl_replce_l(const ElementPointer* e, int count, int offset, const int32_t* words);
/* The same for doubles, counted and placed in doubles. */
QZ_API void C_mgrpl_replce(const ElementPointer* e, int count, int offset, const double* values);
/* Writes the low 16 bits of each of count values as payload halfwords from
 * halfword offset (0 or more); nothing when the run does not fit. */
QZ_API void C_mgrpl_replcp(const ElementPointer* e, int count, int offset, const int32_t* values);
/* Inserts count words at payload word offset (an offset past the end
 * appends). status: 0 done (also for count < 1), 1 not editable or a
 * negative offset, else the pointer check's or the enlargement's status.
 * Marks the model changed. */
QZ_API void C_mgrpl_insdat(const ElementPointer* e, int count, int offset, const int32_t* words, int* status);
/* Replaces the whole payload by n words. status: 0 done; 1 not editable or
 * n < 0; else the pointer check's, the memory check's or the enlargement's
 * status (100 also when the data array cannot hold a moved record; the
 * record is then unchanged). */
QZ_API void C_mgrpl_repdat(const ElementPointer* e, int n, const int32_t* words, int* status);
/* Writes the eight header values (type, subtype, shown, line style, width,
 * colour, line-end marks); a non-zero shown value is set to 1 in `values`.
 * Marks the model changed. */
QZ_API void C_mgrpl_replch(const ElementPointer* e, int32_t* values);
/* Kept entry points that do nothing. */
QZ_API void C_mgrpl_rplchd(void);
QZ_API void C_mgrpl_rplchh(void);
/* Swaps type, subtype, data and additional data of two editable elements
 * of the same view and traversal class. status 0 swapped, 1 refused. */
QZ_API void C_mgrpl_swpdat(const ElementPointer* a, const ElementPointer* b, int* status);

/* Additional-data items: written into the element's own model, made
 * current for the write and the model current before made current again
 * (as the data-record writers do); no model-changed mark. */

/* Writes an item of `code` with c data words (0 to 32766) over the
 * occurrence-th item of that code (1 or more), or as a new item at the start
 * (occurrence 0) or the end (-1, or when that item does not exist); creates
 * the record when missing. Result 0 done; 1 not editable, c out of range or
 * occurrence below -1; else the enlargement's or the memory check's status
 * (the item is then written but the record could not move). */
QZ_API int C_mgrpl_repadta(const ElementPointer* e, int occurrence, int code, int c, const int32_t* words);
/* Overwrites count data words of the occurrence-th item of code from data
 * word offset; 0 done, 1 not done (no record, no such item, a run outside
 * the payload). */
QZ_API int C_mgrpl_rpsbdt_l(const ElementPointer* e, int occurrence, int code, int count, int offset,
                            const int32_t* words);
/* The same for doubles. */
QZ_API int C_mgrpl_rpsbdt(const ElementPointer* e, int occurrence, int code, int count, int offset,
                          const double* values);

/* Combinations (no gate): brgtof clears the bright bit; flgset by kind:
 * 1 shown := flag; 2 bright := flag; 3 shown and display flag 1 := flag;
 * 4 shown := flag and bright off; other kinds nothing. */
QZ_API void C_mgrpl_brgtof(const ElementPointer* e);
QZ_API void C_mgrpl_flgset(const ElementPointer* e, int kind, int flag);

/* ---- geom: element transform (C_geom_telem_*) ---- */

/* One line record (a, b, c, s, e) in place: the foot c(a, b) as a point;
 * when the axes turn by more than 1e-5 rad, or the map mirrors, the normal
 * as a direction (snapped to an axis when a component is below 1e-5, else
 * normalised); c anew; s and e x (second scale / first scale) plus the new
 * foot's parameter, clamped to +-1e20; a mirrored record left running
 * backwards is negated whole. Nothing for a degenerate axis record. */
QZ_API void C_geom_telem_line(const double* from, const double* to, double* record);
/* One circle record (x, y, r, s, e) in place: the centre as a point, the
 * radius x |scale ratio|; when the axes turn by more than 1e-5 rad both
 * angles turn with them (a mirror makes the images of end and start the new
 * start and end), then the angle-pair rule of C_merpl_fixcirc. */
QZ_API void C_geom_telem_circle(const double* from, const double* to, double* record);
/* One curve item at payload word j with length word *length (L): subtypes
 * 0, 1, 4 ((L - 13) / 20 segments from word j + 9) and 2 ((L - 15) / 20 from
 * j + 11): each segment's start point and two tangent vectors, then the
 * closing point; subtype 3: (L - 13) / 4 + 1 points from j + 9. Other
 * subtypes, an item that leaves the payload: nothing. */
QZ_API void C_geom_telem_spline(const double* from, const double* to, int subtype, int j, int* length,
                                const ElementPointer* element);
/* One multi-line item whose point count *count is the double at payload
 * word j: its points of 4 words from word j + 2. */
QZ_API void C_geom_telem_multiline(const double* from, const double* to, int j, double* count,
                                   const ElementPointer* element);

/* ---- vmi01: readers of the current model's arrays ----
 * An index is in range from 1 to the array's size (MODEL word 18 for the
 * header, 19 for the data), counted in halfwords for the halfword readers.
 * No model is made current. */

/* Header halfword j, sign-extended; 0 when j is out of range. */
QZ_API int C_chk_ivmih2(int j);
/* Data halfword j, sign-extended; 0 when j is out of range. */
QZ_API int C_chk_ivmid2(int j);
/* Header word i; 0 when i is out of range. */
QZ_API int C_chk_ivmih4(int i);
/* Data word i; 0 when i is out of range. */
QZ_API int C_chk_ivmid4(int i);
/* Copies n header halfwords from halfword j into out; when n < 1 or j is out
 * of range, writes one 0 halfword instead. Only j and n are checked: the
 * caller keeps the run inside the array (a run past the allocated block is
 * cut short there). */
QZ_API void C_chk_gvmih2(int16_t* out, int j, int n);
/* The same on the data array. */
QZ_API void C_chk_gvmid2(int16_t* out, int j, int n);
/* Copies n header words from word i; one 0 word when n < 1 or i is out of range. */
QZ_API void C_chk_gvmih4(int32_t* out, int i, int n);
/* The same on the data array. */
QZ_API void C_chk_gvmid4(int32_t* out, int i, int n);

QZ_END_DECLS

#endif
