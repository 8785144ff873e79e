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

/* ---- mgrpl: guarded header writers, data replacement, compaction ---- */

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
