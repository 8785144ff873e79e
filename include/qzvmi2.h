/* QZVMI2: model element maintenance. Exported functions. */
#ifndef QZVMI2_H
#define QZVMI2_H

#include <stdint.h>
#include "qzexport.h"
#include "qztypes.h"

QZ_BEGIN_DECLS

/* ---- meers: set, member, attribute and model-header element erase ---- */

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

/* ---- mgers: element erase ---- */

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

/* Sets, members and attributes (current model, no changed mark). */

/* Adds up to n members (ended by a header index 0; their model numbers are
 * set to the set's) at 0-based `position` (after a leading 3009 element;
 * past the count appends) and writes each member's back link. Every
 * expansion is checked before the first write, so a refused add changes
 * nothing. status 0 added; 2 refused (not editable, active model not made
 * current, not a set type); else the room check's or expansion's status. */
QZ_API void C_merpl_addmem(const ElementPointer* set, int n, int position, ElementPointer* members, int* status);
/* Links n attribute elements at `position` on both sides (an element not of
 * type 3008 takes only 3008 elements, and the other way round). status 0;
 * 1 refused (nothing written); 100 no room (a failed back link is undone
 * on the element's side). */
QZ_API void C_merpl_addatt(const ElementPointer* element, int n, int position, ElementPointer* attributes,
                           int* status);
/* Adds a derived curve to its base curve's offset group (payload word 10
 * names the base), creating the group (3011) when there is none; the group
 * lists its curves one way (no back link). status 0; 1 not editable; else
 * the pointer check's, set creation's or expansion's status. */
QZ_API void C_merpl_addosp(const ElementPointer* e, int* status);
/* Adds delta to the reference counter (payload word 26) of the element
 * named by payload word 11; never below 0. */
QZ_API void C_merpl_addcnt(const ElementPointer* e, int delta);

/* Status-bit setters: erase mark (bit 29) and delete mark (bit 18) with gate
 * "full"; setdelb2 without gate; sthiden (has hidden data, bit 10) only
 * makes the element's model current. */
QZ_API void C_merpl_setersb(int flag, const ElementPointer* e);
QZ_API void C_merpl_setdelb(int flag, const ElementPointer* e);
QZ_API void C_merpl_setdelb2(int flag, const ElementPointer* e);
QZ_API void C_merpl_sthiden(int flag, const ElementPointer* e);

/* ---- mgrpl: guarded header writers, data replacement, compaction ---- */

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

/* Data-record writers. They work on the current model's arrays (callers
 * keep the element's model current); the element must be editable. */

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

/* Additional-data items (current model, no model-changed mark). */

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
