/* QZVMI2: model element maintenance. Exported functions. */
#ifndef QZVMI2_H
#define QZVMI2_H

#include <stdint.h>
#include "qzexport.h"
#include "qztypes.h"

QZ_BEGIN_DECLS

/* ---- meers: set, member, attribute and model-header element erase ---- */

/* ---- mgers: element erase ---- */

/* ---- merpl: set, member, attribute and model-header writers ---- */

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

/* Status-bit setters: erase mark (bit 29) and delete mark (bit 18) with gate
 * "full"; setdelb2 without gate; sthiden (has hidden data, bit 10) only
 * makes the element's model current. */
QZ_API void C_merpl_setersb(int flag, const ElementPointer* e);
QZ_API void C_merpl_setdelb(int flag, const ElementPointer* e);
QZ_API void C_merpl_setdelb2(int flag, const ElementPointer* e);
QZ_API void C_merpl_sthiden(int flag, const ElementPointer* e);

/* ---- mgrpl: guarded header writers, data replacement, compaction ---- */

/* Compaction before filing, on the active model (made current first); the
 * traversal state and the view state are put back.
 *
 * C_mgrpl_pack: with MDLCTL word 0 = 1 also takes out the erase-marked
 * elements; compacts the detail table (removed details are freed in the
 * detail cells, reported to the window manager and renumbered, message 138
 * when a detail is active) and then the data array: free records, single
 * zero words and records no header names are dropped, the kept records move
 * down and the header word that named each is rewritten. MODEL words 2 and
 * 29 receive the new data end. A damaged data array (a negative length or a
 * record running past the data end) stops the walk there: the records
 * before it are compacted, the gap is left as one free record and the rest
 * stays in place with the old data end. Result 0, or the status of making
 * the active model current (then nothing is done). */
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
 * 46 = -1); 10 refused (the element named by payload word 32 of the
 * model-header record is of type 10000). All or nothing: with status 1 or
 * 10 both arrays and MODEL are exactly as before the call. The selection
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
