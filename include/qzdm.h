/* QZDM: the dimensioning function. Exported functions.
 *
 * The host enters the function through C_fkdm2_maindm; the settings live in
 * the common blocks DMDTA, DMDEF, DMCM2 (platform data library), which the
 * host fills with C_utdim_dminit and every entry refreshes with
 * C_utdim_dmint2. All functions run on the host's thread. */
#ifndef QZDM_H
#define QZDM_H

#include "qzexport.h"
#include "qztypes.h"

QZ_BEGIN_DECLS

/* A rubber-band preview callback as the dialogue service calls it: event 2
 * the cursor moved, 1 an element lies under the cursor; data as armed; out
 * receives the preview elements. Result: their number, plus 10000 when the
 * model became full. */
typedef int (*QzdmRubberCallback)(int event, void* data, ElementPointer* out);

/* ---- fkdm1: menu loop and waits ---- */

/* The dimension menu loop, called by C_fkdm2_maindm with menu and message
 * block 15 open. Shows menu 1 (item 10 enabled only for dimension types 2
 * to 5; otherwise a selection of item 10 is cleared and the item greyed),
 * then runs one command per menu item until the user ends the function
 * (event 6): a pending selection of menu column 1 or 2, else the selected
 * item of column 1; with none (or an item whose command is not built)
 * message 12 and a wait with mask 0. DMDTA word 14 takes the item (not 14)
 * and word 114 is cleared before each command; the command's event word is
 * cleared too. After item 12 or 13 a confirm selects and runs the other at
 * once; event 5 takes the pending selection (menu 1 or 2, else none); 212
 * reports the pop-up failure (C_errut_pop_errut), waits once with mask
 * 0x200000 and ends the loop; any other event leaves nothing pending. */
QZ_API void C_fkdm1_dimiso(void);
/* The dimensioning wait: when the current model cannot take 9 elements and
 * 127 data words (C_mgqry_mfulck) it waits with mask 0x200000 (only a menu
 * selection or the end); otherwise with `mask` sign-extended from 16 bits,
 * then clears message line 3. *event receives the EventCode (a null event
 * is given a scratch word). Result 0. */
QZ_API int C_fkdm1_dmatn(short mask, int* event);
/* The same with a rubber-band preview: with room, DMDTA word 114 := 1, the
 * preview is armed for this wait only (DLM_smart_rubber(kind, callback,
 * data)), the wait runs with `mask`, message line 3 is cleared and word 114
 * := 0. A full model waits with mask 0x200000 and arms nothing. A null
 * callback arms nothing either (the wait runs as C_fkdm1_dmatn). */
QZ_API void C_fkdm1_dmatn_rb(int kind, QzdmRubberCallback callback, int data, short mask, int* event);

/* ---- fkdm2: module entry, show and no-show, insert-character check ---- */

/* Module entry of the dimensioning function; called by the host with no
 * arguments. Opens menu and message block 15, saves and sets the
 * traversal, refreshes the settings (C_utdim_dmint2), sets the selection
 * counting mode, sets DMDTA word 120 at the first entry that finds DMCM2
 * word 8 zero (2 for dimension types 2 and 3, 3 for type 4, 1 otherwise),
 * runs C_fkdm1_dimiso, and restores the traversal, its state and the
 * selection counting before it closes the blocks. Result: always 1. */
QZ_API int C_fkdm2_maindm(void);
/* Shows (mode 1) or unshows (mode 0) every dimension set (types 3015,
 * 3016, 3019, 3020, 3021) of the active model through C_meers_setutl, then
 * waits with mask 8; *out receives that wait's EventCode. With QZPF3 word 1
 * set only the elements of the active view are treated (without screen
 * output, the model redrawn at the end), and a dimension enclosed by a
 * type-2003 element of a subtype other than 10 and 20 is passed over.
 * Messages: 12 and 30 when no dimension was found, else 46 (show) or 45
 * (no-show). Any other mode: *out := 300, nothing else (no wait). The
 * traversal, its selection and (active-view form) the active view, detail,
 * view state and walk position are put back. A null out is ignored. */
QZ_API void C_fkdm2_dmsho(int mode, int* out);
/* 1 when 0 <= n <= 10 and none of the first n bytes of text is the lead
 * byte of a double-byte character (NLS_code_sjischk), else 0; n = 0 gives
 * 1. A null text with n > 0 gives 0. */
QZ_API int C_fkdm2_ckinsrtc(const char* text, int n);

/* ---- utdim: settings ---- */

/* Fills or resets the dimension settings. Modes 1 and 11 (the host's full
 * initialisation): mode 1 takes DMDTA words 3-5 from QZPF2 words 15-17;
 * both clear words 1, 12, 13, 16 and the doubles at words 20, 24, 26, 30,
 * 32 and 34, set the leader angle (words 18-19) to 60.0, word 118 to 1,
 * words 119 and 120 to 1 and 2 when they are 0, dimension type 2, boxed
 * text 0, the prefix texts (bytes 176-351) from QZPF3 bytes 92-267 and the
 * user texts (bytes 352-447) to blanks, then copy to DMDEF: mode 1 bytes
 * 0-175 whole, mode 11 only words 0-1, 10, 12-21, 24-27 and 30-35; both
 * bytes 176-447. Mode 2: DMDTA word n-1 := DMDEF word n-1 (n = 1 to 112).
 * Mode 3: the double at byte 8n + 64 := DMDEF's (n = 1 to 47). Mode 4: n =
 * 1 all prefix texts, n = 2 to 7 the 16-byte text at byte 352 + 16(n - 2),
 * from DMDEF. Any other mode, or n outside those ranges, changes nothing. */
QZ_API void C_utdim_dminit(int mode, int n);
/* Refresh at each entry: reads the drawing's dimension type
 * (C_meqry_getdim, from the overlay drawing when the overlay mode word
 * FKOVY2 word 3 is 1) and sets it (C_utdim_stdimtyp); derives the primary
 * unit (DMDTA word 0) from the units value u (UNITS byte 0) when u differs
 * from the value last seen (u > 10 mm 1, > 2 cm 2, > 0.5 inches 7, > 0.05
 * feet 4, else metres 3); in overlay mode makes the model of the first
 * active member (OVLY status 1, members 1 to 200) active, the overlay
 * drawing's model staying active when no member is. */
QZ_API void C_utdim_dmint2(void);
/* The dimension type, DMDTA word 121. */
QZ_API int C_utdim_gtdimtyp(void);
/* Sets the dimension type: 1 to 6 kept, anything else gives 2; DMDTA word
 * 13 := 1 for types 1 and 6, else 0; DMCM2 word 2 := 1 for type 3, else 0. */
QZ_API void C_utdim_stdimtyp(int type);
/* Tolerance text height mode: index 0 DMDTA word 119, 1 word 120, any
 * other index -1. */
QZ_API int C_utdim_gttoleht(int index);
/* Sets the mode of index 0 (word 119) or 1 (word 120) when mode is 1, 2 or
 * 3; anything else changes nothing. */
QZ_API void C_utdim_sttoleht(int index, int mode);
/* The boxed-text flag, DMDTA word 122. */
QZ_API int C_utdim_gtboxtxt(void);
/* Word 122 := 1 when on is 1, else 0. */
QZ_API void C_utdim_stboxtxt(int on);
/* 1 when the dimension's first special-data double (its measured value) is
 * below 0.0 (out of scale), else 0; a dimension without special data, or a
 * null pointer, is in scale. */
QZ_API int C_utdim_ckoutscl(const ElementPointer* dim);
/* Length of a 16-byte blank-padded field: the position (1 to 16) of its
 * last byte that is not a blank, 0 for 16 blanks or a null field. */
QZ_API int C_utdim_lstdmc(const char field[16]);

QZ_END_DECLS

#endif
