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

/* ---- cptxt: text elements and leader notes ---- */

/* ---- grid: grid elements ---- */

/* ---- group: selection bitmaps, group view modes and selection checks ---- */

/* ---- styl2: line style and width ---- */

/* ---- mwhut: detail-page windows ---- */

/* ---- pctut: picture frames ---- */

QZ_END_DECLS

#endif
