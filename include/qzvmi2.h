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

/* Status-bit setters: erase mark (bit 29) and delete mark (bit 18) with gate
 * "full"; setdelb2 without gate; sthiden (has hidden data, bit 10) only
 * makes the element's model current. */
QZ_API void C_merpl_setersb(int flag, const ElementPointer* e);
QZ_API void C_merpl_setdelb(int flag, const ElementPointer* e);
QZ_API void C_merpl_setdelb2(int flag, const ElementPointer* e);
QZ_API void C_merpl_sthiden(int flag, const ElementPointer* e);

/* ---- mgrpl: guarded header writers, data replacement, compaction ---- */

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
