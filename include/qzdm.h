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

/* ---- fkdm1: shared dimension services ---- */

/* Start and end point of a line, arc or curve element (C_mgqry_endpts);
 * the directions and the status are dropped, so an element that has no ends
 * (a point among them) leaves p1 and p2 untouched. */
QZ_API void C_fkdm1_dmendp(const ElementPointer* element, double* p1, double* p2);
/* One value of the dimension in hand. Code 1: when DMSPC slot 4 (words
 * 80-81) names a text, its parameters are read (C_cptxt_brktxt(2)) into
 * DMSPC words 0-13 and *value := real 0 (the text height), widened; without
 * a text (header index 0, or a text that cannot be read) *value := 0.0 and
 * DMSPC stays. Code 2: 0.0. Code 3: the set's special double 1; code 4: its
 * special double 0, the measured value (0.0 without special data). Other
 * codes, or a null value, write nothing. Result 0. */
QZ_API int C_fkdm1_dminfo(short code, const ElementPointer* dim, double* value);
/* 0 when the points coincide: neither |dx| nor |dy| exceeds the length
 * resolution (UNITS byte 8; a difference equal to it coincides); else 1. */
QZ_API int C_fkdm1_dmclsp(const double* a, const double* b);
/* The axis record of the active view (C_meqry_getax): origin x, y, the
 * unit vector of its x axis, the scale (five doubles). */
QZ_API void C_fkdm1_dmaxis(double* axis);
/* When *member names a live element: takes it off the screen
 * (C_fkdm2_dmssr1, C_disp_shdupelm(0, member, 0)), removes it from the set
 * (C_meers_delmem), erases it (C_mgers_erasee) and sets *member to {0, 0}.
 * An empty slot or a dead pointer changes nothing. */
QZ_API void C_fkdm1_dmdelm(const ElementPointer* set, ElementPointer* member);
/* Mode 1 highlights, mode 2 shows normally again: a set (type 3011 or
 * above) through its members (C_meers_setutl codes 3 and 8), any other
 * element through C_disp_bright(2) and C_disp_bright(1). Other modes and
 * dead pointers do nothing. */
QZ_API void C_fkdm1_dmelmbrt(int mode, const ElementPointer* element);
/* Size of a set: *count := members + 1, *length := the payload words of the
 * set and of every member. Result 0; 1 for a dead pointer; 2 when the
 * element is no set (outputs untouched). */
QZ_API int C_fkdm1_cmpsiz(const ElementPointer* set, int* count, int* length);
/* Key-in of decimal places (DLM_attn_keyint, up to two values): a first
 * value in -10000 to 8 or 102 to 10100 becomes DMDTA word 6, and a second
 * value in the same ranges word 10 (a second value outside them is ignored
 * without a message); a first value outside them, or no value, shows
 * message 97 and changes nothing. */
QZ_API void C_fkdm1_dmkey1(void);
/* Key-in of the decimals of angles: one value -3 to 3 becomes DMDTA word
 * 7; another value, or none, shows message 97. */
QZ_API void C_fkdm1_dmkey2(void);
/* Mode 2 joins the pieces of DMTXT into the text element; any other mode
 * splits the text's string into DMTXT: the whole text (word 192, bytes
 * 772-1283, cut to 256 bytes, or 512 for a dimension text of two-byte cells
 * (NLS_code_aspstxdm 11)), the prefix length (word 322), the main value
 * with its frame bytes 255 (word 0, bytes 4-83), what follows it up to the
 * dual value (word 21, bytes 88-599), the dual value (word 150, bytes
 * 604-683) and what follows it (word 171, bytes 688-767); numbers of a
 * dimension text are narrowed to single bytes (C_func1_kjchng(1)) and
 * widened again for the join. A split that cannot read the text changes
 * nothing; one that finds no closed frame leaves the prefix length and all
 * pieces 0. A join writes (C_cptxt_modtxt(3)) only a text of 1 to 256
 * bytes with DMDTA word 13 = 1, of 1 to 512 otherwise, and then keeps it
 * as the whole text of DMTXT. */
QZ_API void C_fkdm1_dmbrkt(int mode, const ElementPointer* text);
/* The centre of the dimension line of DMSPC slot 0 for the set: a line by
 * its normal, distance and the set's special doubles 2 and 3 (the two end
 * positions), an arc by its centre, radius and the special doubles 2 and 3
 * (the two end angles), a curve (type 15) at half the length between the
 * places of special doubles 2-3 and 4-5 (segment, parameter) along it. Any
 * other element, missing special data or an unmeasurable curve writes
 * nothing. */
QZ_API void C_fkdm1_dmactr(const ElementPointer* dim, double* point);

/* ---- fkdm1: angle, chamfer and curve dimension commands ----
 *
 * Items 7, 9 and 8 of the dimension menu. Each runs its prompts (messages of
 * block 15), previews the dimension while its position is sought, builds it
 * (C_fkdm2_makdim; curves along the curve C_fkdm2_makdms), offers the edit
 * menu (C_fkdm1_dmedit mode 1) and a quick start of the next dimension, and
 * writes the EventCode that ended it into *event: 5 a menu selection, 6 the
 * end, or an event a wait admits but the command does not expect. A failed
 * build starts the command again (the chamfer command: status 100 at its
 * first prompt, another at its position prompt). The callbacks read the
 * cursor (event 2) or a picked point element (event 1), build the preview
 * with the command's state into *out and answer 1, 10000 for a full model,
 * 0 otherwise; data is not read. */

/* Angle between two lines, each on the side the user shows (a pick on the
 * line, or an indicated point): counter-clockwise from the first leg to the
 * second, in degrees; parallel lines are taken only when they lie on one
 * line (else message 99 and a restart). A picked angle or arc-length
 * dimension at the position prompt gives its radius; a picked linear
 * dimension whose witness line starts where a new witness line ends moves
 * the arc onto its dimension line (C_fkdm2_jstang2) and hides that new
 * witness line. A new witness line lying on its measured line and ending
 * inside it is hidden. */
QZ_API void C_fkdm1_dmangl(int* event);
QZ_API int C_fkdm1_dmangl_rb(int event, void* data, ElementPointer* out);
/* 45-degree chamfer: the value is the chamfer line's length / (sqrt 2 x the
 * axis scale, C_fkdm2_dmscle read on entry); subtype 27 for dimension type
 * 6, else 11. */
QZ_API void C_fkdm1_dmcham(int* event);
QZ_API int C_fkdm1_dmcham_rb(int event, void* data, ElementPointer* out);
/* Length along a circle or arc (subtype 8), an ellipse or spline (types 2
 * and 3: subtype 3 parallel to the chord; others C_fkdm2_makdms along the
 * curve, where an ellipse is refused with message 99), the whole element or
 * between two picked point elements, divided by the axis scale. Menu 35
 * sets DMDTA word 113 (the witness-line form of arc-length dimensions) for
 * types 2 and 3; types 1 (word 113 := 1) and 4 to 6 (:= 0) grey the item
 * they do not admit and answer it with message 238. A menu-35 selection
 * goes on at the first prompt instead of ending the command. */
QZ_API void C_fkdm1_dmcurv(int* event);
QZ_API int C_fkdm1_dmcurv_rb(int event, void* data, ElementPointer* out);
/* The parallel dimension command (menu item 3): the distance between two
 * picked points, two parallel lines or a line and a point, measured along
 * the segment (or across a picked line) and divided by the view scale
 * (C_fkdm2_dmscle on entry); the dimension line (subtype 3) runs parallel
 * to the measured segment through the shown position. A line picked alone
 * in single mode measures its own length. Two points at exactly the same
 * place give message 99 and the first prompt; a second line is taken only
 * when |w . v| < 0.0001. Sub-menu 12 starts the baseline, chain and overall
 * sequences; confirm at the first prompt (not for dimension type 5) the
 * datum form, column 2 item 1 the second datum form: their first dimension
 * is handed to C_fkdm1_dmhzvt in mode 3, 4 or 5, which carries the series
 * on. After a single dimension its edit menu runs (C_fkdm1_dmedit mode 1);
 * a pick there of another linear dimension re-places the last one onto its
 * line. A failed build with a full model (status 100) restarts at the first
 * prompt. *event := the last event (5 a selection in another menu, 6 the
 * end). */
QZ_API void C_fkdm2_dmpara(int* event);
/* The sub-menu reader of the parallel command, after a menu selection:
 * DMQCK words 0 and 1 := 0, then column 1 item k sets word 0 to k - 1 (with
 * a datum flag set, word 0 of 1 becomes 0 and *status := 10000, the
 * datum-base prompt); item 2 asks for the baseline spacing (message 226, 86
 * with the spacing, a wait with mask 13: a pick gives 115, one keyed value
 * stores its absolute value and two the first as keyed, each with 100,
 * confirm 100, another event 91000 with that event in *event); other items
 * give 100. Column 2: *datum := 0, *datum2 := 1, *status := 10000, column 1
 * item 1 selected and item 2 enabled. Another menu leaves *status and the
 * flags as they are. */
QZ_API void C_fkdm2_dmpara2(int* datum, int* datum2, int* event, int* status);
/* Preview of the parallel command's position waits: event 2 the cursor, 1
 * a picked point element (else 0); fills global_u1_y as the final creation
 * would (the end points of a picked line alone, the feet on lines that
 * follow the position) and builds it: in a sequence or datum series through
 * C_fkdm1_dmhzvt_rb (its result passed on when 1, 2 or 10000 and more, else
 * 0), otherwise C_fkdm2_makdim (1 built, the set in shown[0]; 10000 the
 * model is full; 0 otherwise). */
QZ_API int C_fkdm2_dmpara_rb(int event, void* data, ElementPointer* shown);
/* Shortest distance between two picked points, lines, arcs or curves
 * (C_geom_reldis near the picks), divided by the view scale (C_fkdm2_dmscle
 * on entry). Normal form (subtype 4, at entry) lays the dimension line on
 * the connection; confirm at the first prompt switches to the parallel form
 * (subtype 3) and back, whose dimension line passes the shown position and
 * whose witness lines reach picked lines. Two crossing lines measure from
 * the foot of a picked point (or, on confirm, of the second line's end
 * nearer its pick) on the first line along its normal to the second.
 * Parallel lines measure at the position, concentric arcs (centres exactly
 * equal) at the position, a line through an arc's centre (within the
 * resolution) gives the radius at right angles to it on the position's
 * side. A failed geometric step: message 99 and the first prompt; a failed
 * build: the first prompt. *event := the last event (5 menu, 6 end). */
QZ_API void C_fkdm1_dmnorm(int* event);
/* Preview of the position prompt: event 2 the cursor, 1 a picked point
 * element; builds the dimension as the command would and writes the set.
 * 1 built, 10000 model full, 0 nothing built or another event. */
QZ_API int C_fkdm1_dmnorm_rb(int event, void* data, ElementPointer* out);

/* ---- fkdm1: defining data and leader change ---- */

/* Defining data of the dimension set, whose members must be loaded in the
 * DMSPC slots (C_fkdm2_dmprim). *type and *subtype := the set's header
 * values. For subtypes 1 to 30 the record (eleven doubles) gets: 0-1 the
 * text position of slot 4 (0.0, 0.0 without a live text), 2 the measured
 * value (special double 0), 3-10 the points and pairs that C_fkdm2_makdim
 * reads for the subtype, taken from the members. A type-3016 set other than
 * subtypes 25 and 26, and an angle (7, 8) recorded as 3021, is read with
 * its dimension line at the full range of special doubles 2-3 (also left
 * at DMSPC bytes 216-231); the line's own range is written back exactly.
 * Angles also leave the dimension line's ends at DMSPC bytes 216 and 232
 * and witness line 1 at bytes 248-287. A curve dimension (12) outside that
 * case and any other subtype leave the record after double 2, or all of
 * it, as it was. No status. */
QZ_API void C_fkdm1_brkdim(const ElementPointer* set, int* type, int* subtype, double* record);
/* Leader change of the dimension (members loaded in the slots). Record of
 * six doubles: 0-1 the text point, 2-3 the start of leg 1, 4 the leader
 * angle, 5 the text angle (radians). Mode 1 builds (or rebuilds) the
 * leader for the text point in 0-1 with the relative leader and text
 * angles given in 2 and 3, and fills 2-5; mode 3 builds it from the record
 * as it stands; both move the text to the text point with justification 2
 * and the readable text angle, and remove the line extension (slot 1).
 * Mode 2 puts the text back onto the dimension (place, angle and
 * justification by subtype), fills the record from the old leader and
 * removes it; mode 4 removes the legs and slot 1, keeping leg 1's first end
 * mark; mode 5 mirrors leg 2 and the text about the bend. *status 0; 9 for
 * subtypes 25 and 26, a mode outside 1 to 5, mode 3 with a leader, modes 2
 * and 5 without; else the leader maker's or the text services' status. */
QZ_API void C_fkdm1_chgldr(int mode, const ElementPointer* set, double* record, int* status);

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

/* ---- fkdm2: slots, picks, display and text placement ---- */

/* Loads the members of the set into the eight member slots of DMSPC
 * (words 72-87; an empty slot holds the set's model and header index 0):
 * the text (1000, split into DMTXT) slot 4; an offset curve (15) slot 0,
 * else slot 1; lines and arcs by their subtype (kind): 1 slot 0, 4 slot 5,
 * 5 slot 6, 6 slot 1, 3 and 13 slot 3 (slot 2 when taken), 2 and 12 slot 2
 * (slot 3 when taken) with 12 also in slot 7, except in sets of subtype 27
 * to 30, where 12 goes to slot 7 only. A set without text gets one: a blank
 * of the default text parameters (DMSPC words 0-13, horizontal, for
 * subtypes 9 and 10 justification 0 and parameter 2, else 2 and 0) at the
 * centre of the dimension line (C_fkdm1_dmactr; the origin when there is
 * none), subtype 3 and header word 2 = 0, added to the set in slot 4; a
 * measured value that is not negative is then negated in place (out of
 * scale). A blank text the set refuses (no room for the member) is erased
 * again and slot 4 stays empty; the special data are then left as they
 * were. */
QZ_API void C_fkdm2_dmprim(const ElementPointer* set);
/* Walks the members: a line or arc of kind 1 into *line, one of kind 4 into
 * *leader, the text (1000) into *text; each out-pointer names the current
 * model (MD word 2) and header index 0 when there is no such member. Null
 * out-pointers are skipped. */
QZ_API void C_fkdm2_dmprix(const ElementPointer* set, ElementPointer* line, ElementPointer* text,
                           ElementPointer* leader);
/* Reads the last pick (DLM_attn_select) into the five outputs and sets the
 * point that identifies it: with a point element under the pick (fourth
 * value 1) that element's coordinates; for a picked dimension set (3015,
 * 3016, 3019, 3020, 3021) of type 3015 or 3019 the second end of its
 * dimension line when the subtype is 9, 10, 13, 17, 18, 19 or 20 or the set
 * has a leader and its subtype is not 12, else (and for the other types)
 * its text's position; subtypes 7 and 8 leave the dimension line's radius
 * at DMSPC byte 280. Otherwise the pick position stays. Without a pick
 * (DLM_attn_select answers 1) nothing is written. */
QZ_API void C_fkdm2_seldet(ElementPointer* element, int* typepair, ElementPointer* second, int* pick_class,
                           double* point);
/* Draws (dmssr0) or erases (dmssr1) one element (SSR_ssr_ssr mode 5);
 * nothing while IUEQZ word 0 (user-exit mode) is non-zero. */
QZ_API void C_fkdm2_dmssr0(const ElementPointer* element);
QZ_API void C_fkdm2_dmssr1(const ElementPointer* element);
/* The first n doubles of the element's data (C_mgqry_retrve); out stays
 * when they cannot be read. */
QZ_API void C_fkdm2_dmrtrv(const ElementPointer* element, int n, double* out);
/* Half the displayed width of the text: SSR_ssr_GetNoteInfo writes width
 * and height to UTLTY bytes 32 and 40; *half := byte 32 / 2. A text that
 * cannot be measured gives 0.0 and leaves UTLTY alone. */
QZ_API void C_fkdm2_dmtlen(const ElementPointer* text, double* half);
/* The scale of the active view's axis system (fifth double of
 * C_fkdm1_dmaxis). */
QZ_API void C_fkdm2_dmscle(double* scale);
/* User text 2 (DMDTA bytes 400-415) for which = 2, else user text 1 (bytes
 * 352-367): *length := its length without trailing blanks
 * (C_utdim_lstdmc); the 16 bytes go to out only when the length is above
 * 0. */
QZ_API void C_fkdm2_usrtxt(int which, char* out, int* length);
/* Text direction from a line normal (a, b): the direction atan2(a, -b) in
 * tenths of a degree t (0 to 3599, 3600 taken as 0); *just := 0 when 900 <
 * t < 2701, else 4; *angle := t + 1800 for 900 < t < 1800, t - 1800 for
 * 1800 <= t <= 2700, else t, so that the text never reads upside down. */
QZ_API void C_fkdm2_txtang(double a, double b, int* angle, int* just);
/* Justification end of a straight dimension: for a set whose type is not
 * 3016, 3020 or 3021 and whose own subtype is 1, 2, 3 or 7 (the subtype
 * argument is that of the dimension being made and is not read), with
 * both witness lines (slots 2 and 3, loaded here): the first of A at the
 * first end of witness line 1, of 2, B at that of witness line 1, of 2
 * (C_fkdm1_dmclsp) whose witness line is not hidden decides. *out becomes
 * the crossing of the dimension line with that witness line; the line
 * from the matched point to it and the line from the witness line's far
 * end along VA (for A) or VB (for B) must be constructible, and the
 * witness line parallel to the latter (|cross of the normals| < 0.0001).
 * Result 1 for A, 2 for B; 0 otherwise, with *out as given. */
QZ_API int C_fkdm2_jstang(int subtype, const ElementPointer* set, const double* A, const double* B,
                          const double* VA, const double* VB, double* out);
/* The same walk for angle dimensions: a witness line matches a point when
 * its first end coincides with the point and its other end does not lie one
 * resolution or more on the positive side of the defining line (line1 for
 * A, line2 for B; C_ptonln). The first match decides: *out := the crossing
 * of the dimension line with that witness line (nearest its far end);
 * result 1 or 2, or 0 when the witness line is hidden. No match, a failed
 * crossing or a set outside the types and subtypes: 0, *out as given. */
QZ_API int C_fkdm2_jstang2(int subtype, const ElementPointer* set, const ElementPointer* line1,
                           const ElementPointer* line2, const double* A, const double* B, double* out);
/* Moves the text of a one-witness-line dimension along its witness line
 * (slot 2, loaded here) to the foot F of the point: F must lie at least as
 * far from the witness line's start A as its crossing X with the dimension
 * line does, in the same direction (angles within 0.01). The text goes to F,
 * the witness line is rewritten from A to F (both erased and drawn again
 * outside a rubber band, DMDTA word 114 = 0) and subtype 9 becomes 21, 10
 * becomes 22. Result 0; 100 when the text's rewrite found the model full,
 * 300 when anything else fails (nothing changed either way). */
QZ_API int C_fkdm2_dmtxtm(const ElementPointer* set, const double* point);
/* Text of a datum dimension: with the dimension line's direction angle d
 * (tenths of a degree, -1800 to 1800) the justification is 4 for -898 <= d
 * <= 900, else 0, the next parameter 0 for code 3015 and 5 otherwise, the
 * angle the readable one of the line (C_fkdm2_txtang); the text goes to the
 * line's second end shifted back along the line by its real parameter 3.
 * Result 0 (a line or text that cannot be read changes nothing). */
QZ_API int C_fkdm2_dt2pos(int code, const ElementPointer* line, const ElementPointer* text);
/* Text of a radius dimension with an extension arc: the text point is the
 * arc's second end when its first end mark is set, else its first end; the
 * dimension line's angle from its second end to its first (tenths of a
 * degree, 0 to 3599) gives the justification: within 0 to 1800 4 with the
 * mark and 0 without, outside it 0 with and 4 without; the next parameter
 * becomes 2 and the text moves to the text point. The mode is not read.
 * Result 0 (unreadable members change nothing). */
QZ_API int C_fkdm2_rddpos(int mode, const ElementPointer* line, const ElementPointer* arc, const ElementPointer* text);
/* Completeness check on the loaded slots: 1 no member of type 3009; 2 no
 * live dimension line (slot 0); 3 no live text (slot 4); 0 when DMCM2 word
 * 2 is set; 4 and 5 a set of type 3015 and subtype 1, 2, 3 or 7 without a
 * live witness line 1 or 2; 6 subtype 9 or 10 without a live witness line
 * 1; else 0. */
QZ_API int C_fkdm2_dmchck(const ElementPointer* set);

/* ---- fkdm2: dimension move and re-fit ---- */

/* Moves the dimension (members loaded in the slots) so that its text
 * stands at *point (which may be adjusted by subtype) and rebuilds it
 * around its defining data (C_fkdm1_brkdim, C_fkdm2_makdim with mode + 1;
 * mode 1 a plain move, 2 the move of text justification). The old text
 * position goes to *previous, except for straight dimensions recorded as
 * 3020, which become subtypes 28 to 30 when dragged beyond a witness line
 * and 1 to 3 when dragged back. A text beyond the dimension line's end
 * gets a line extension (an arc for angles); leaders go; an inclined
 * dimension is re-fitted to its inclination. Nothing is drawn or erased
 * while a rubber band is armed or in user-exit mode. *status 0; 1 for a
 * dead pointer, subtypes 23 and 24 and an inclined dimension whose witness
 * feet no longer run parallel to its line (message 99 outside a rubber
 * band); else the builders' or text services' status, or for 3016 sets
 * and the 3021 angle and radius family the text clearance's (a dead text
 * or dimension line, message 99 outside a rubber band). */
QZ_API void C_fkdm2_movdim(int mode, const ElementPointer* set, double* point, double* previous, int* status);
/* Re-fits a straight dimension (subtypes 1 to 3, members loaded) to the
 * witness-line inclination *wanted (degrees, -89.0 to 89.0; 0 upright):
 * both witness lines turn about their starts, the dimension line runs
 * between their new crossings, the extension or leader follows, and
 * special double 1 := *wanted. *previous := the inclination found. All
 * new geometry is worked out before anything is written, so a failure
 * leaves the dimension as it was. *status 0; 9 refused (another subtype, a
 * witness-foot line that cannot be built or runs more than 0.1 radian off
 * the dimension line, an inclination out of range), with message 99; else
 * the failing geometry or store call's status. */
QZ_API void C_fkdm2_dmtilt(const ElementPointer* set, const double* wanted, double* previous, int* status);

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

/* ---- utdim: dimension value text ----
 *
 * The texts are single bytes and may hold the control bytes of dimension
 * texts: 255 frames a formatted value, "$" joins an upper and a lower line,
 * 0x15 b ... 0x16 is a stacked block (b 0x10 or 0x01 a tolerance pair by the
 * tolerance text height mode, 0x11 a stacked fraction), 0x14 0x06 and 0x14
 * 0x07 the steps of a stacked fraction, "[" encloses a tolerance pair in
 * height mode 2; "!", "'" and 0x22 mark degrees, minutes and seconds of
 * angles and feet and inches of lengths. No text is terminated. */

/* One piece of a dimension text: at most 80 bytes into text, their number
 * into *length. Modes: 1 primary value, 2 secondary value (decimals the
 * decimals code of that line), -1 primary tolerance texts, -2 secondary
 * tolerance texts (any other mode below 1 as -2), 3 an angle in degrees
 * (decimals the angle decimals code). The display form is DMDTA word 17 for
 * modes 2 and -2, word 1 otherwise. The limits form (2, boxed-text flag
 * off) gives for modes 1 and 2 the upper limit (value plus the upper
 * deviation, DMDTA byte 96, 120 for mode 2), "$", DMTXT word 322 blanks and
 * the lower limit (byte 104, 128), unframed, and nothing for modes below 1.
 * Otherwise modes 1, 2 and 3 give the number framed: 255, number, 255; the
 * tolerance modes give nothing for form 0 or two blank texts, else the upper
 * text (DMDTA bytes 384, 432 for the secondary line) and the lower (368,
 * 416) without trailing blanks between "[" and "[" (tolerance text height
 * mode 2, DMDTA word 120), 0x15 0x01 and 0x16 (mode 3) or 0x15 0x10 and
 * 0x16 (other modes), with "$" after a non-blank upper text. Any other
 * mode gives length 0. A null text or length writes nothing. */
QZ_API void C_utdim_dimtxt(int mode, double value, int decimals, char* text, int* length);
/* The number text of a length of `value` model units: at most 80 bytes into
 * text, their number into *length. The unit mode is DMDTA word 16 for mode
 * 2, word 0 otherwise; the value becomes value / the units value (UNITS
 * byte 0) inches, scaled by the unit (1 mm, 2 cm, 3 m, 4 and 5 feet by
 * 0.0833333, 7 and 8 inches), and the addend is added (dropped again when
 * the sum is negative). Unit mode 9, and any mode outside 0 to 9, gives no
 * text (length 0). Unit mode 0 gives the primary (mode 2: secondary) value
 * text of the dimension's stored text (DMSPC slot 4, split with
 * C_fkdm1_dmbrkt), at most 35 bytes without value markers, the first 35
 * bytes of text blank-filled, and leaves DMTXT as it was; a text member that
 * cannot be split gives length 0. Unit mode 6 writes feet, "'", inches and
 * 0x22; an inch part that would show as 12 (after rounding to the decimals,
 * or to the fraction) carries into the feet. Decimals code: 0 to 8 decimal
 * places (0 without the point); -1 to -10000 a fraction of denominator
 * -code on one line (whole part, blank, numerator, "/", denominator;
 * reduced; -1 whole units); 102 to 10100 the same fraction stacked (0x15
 * 0x11, numerator, "$", 0x14 0x06, denominator, 0x14 0x07, 0x16); a
 * denominator above 10000 is taken as 10000. A value that shows as nothing
 * gives "0". A negative number of a fraction or feet-and-inches form is
 * written as "-" and the form of its magnitude: -2.5 with a fraction code
 * of halves gives "-2 1/2". This is by design: a fraction form that wrote
 * nothing for a negative whole part would show such a length as "0" (a
 * magnitude that shows as nothing still gives "0"). Unit 5 appends "'",
 * units 6 and 8 append 0x22. A null text or length writes nothing. */
QZ_API void C_utdim_digmod(int mode, double value, double addend, int decimals, char* text, int* length);
/* The number text of an angle in degrees: at most 80 bytes into text, their
 * number into *length. Decimals 1 or more: that many decimal places and
 * "!"; 0 and -1: whole degrees and "!"; -2 degrees "!" minutes "'" (30
 * seconds or more round up the minute); -3 also the whole seconds and 0x22;
 * -4 (and any code below) the seconds with one decimal. 60 minutes carry
 * into the degrees. A negative angle is written as "-" and the text of its
 * magnitude; an angle that is not finite or whose whole degrees exceed 2e9
 * is written in whole degrees (stars when it does not fit 20 characters).
 * A null text or length writes nothing. */
QZ_API void C_utdim_angtxt(double angle, int decimals, char* text, int* length);
/* Zero suppression in place of the value after the first value marker (up
 * to the next marker, "$" or the end), when it holds a ".": mode 1 trailing
 * zeros (and a point left last) go, unless the point is the value's last
 * byte; 2 a leading "0" before the point goes ("0.25" becomes ".25"); 3
 * both (the leading one not when the point was last). Mode 0 and any other
 * mode, a text without marker or with the marker last change nothing.
 * *length is the length in and out; a null pointer or a length below 1
 * changes nothing. */
QZ_API void C_utdim_dsply0(int mode, int* length, char* text);
/* The decimal digits of value ("-" in front when negative), left-aligned,
 * and a zero byte after them (text holds 12 bytes), through C_func1_i2chr.
 * Result: what C_func1_i2chr returns, which is no count of the characters
 * (callers count them from the value). */
QZ_API int C_utdim_dmi2c(int value, char* text);

/* ---- fkdm1: dimension text composition ---- */

/* Composes the whole text of a dimension of `subtype` measuring `value`
 * from the settings, into text (at most 512 bytes, not terminated; the
 * length into *length), and keeps its pieces in DMTXT: piece 1 the main
 * value (word 0, bytes 4-83), piece 2 its tolerance, user text 1 and the
 * radius or diameter mark (word 21, bytes 88-599), piece 3 the dual value
 * (word 150, bytes 604-683), piece 4 its tolerance and user text 2 (word
 * 171, bytes 688-767), the prefix length (word 322). The text is: the
 * prefix, piece 1, piece 2, and, when piece 3 or 4 is not empty, a
 * separator (the bytes 20, 19 when DMDTA word 11 is 5550, for dimension
 * type 5, and for type 4 except subtypes 9 and 10; else "$"), as many
 * blanks as the prefix is long, piece 3 and piece 4. The prefix is, for
 * dimension type 1, prefix text DMDTA word 12 (none for 0 or a number
 * outside 1 to 16); for the other types chosen by subtype and the current
 * command (DMDTA word 14): 17, 19, 21 text 14 in command 3, else 9; 18, 20,
 * 22 text 10; 14, 15, 25 and 23 text 5; 16, 26 and 24 text 6; 9 text 14 in
 * command 3; 3 text 4, 8 or 12 in commands 4, 8 and 10; 12 text 8; 27 text
 * 11; 30, 28, 29 texts 1, 2, 3; any other subtype from 1 to 16 its own
 * text; none otherwise. Subtypes 13, 14, 15, 25 then count as 5, and 16, 26
 * as 6. An angle (subtype 7) has its angle text and user text 1 only. With
 * dimension type 1, subtype 5 ends piece 2 with " R" and 6 with " DIA". The
 * boxed-text flag drops the tolerance texts and encloses each value in "|".
 * The part of a main value in two units after its "$" is zero-suppressed
 * here (DMCM2 word 0); the rest is left to the caller. A text that would be
 * longer than 512 bytes is cut at 512. `first` is not read. A null text or
 * length composes nothing. */
QZ_API void C_fkdm1_digits(int first, int subtype, double value, char* text, int* length);

/* ---- fkdm2: text clearance ---- */

/* Keeps the dimension text clear of its own dimension line. The members
 * must be loaded in the DMSPC slots (C_fkdm2_dmprim): 0 the dimension line,
 * 1 its second piece (present when its header index is not 0), 2 the tail
 * of subtypes 25 and 26, 4 the text, 7 the additional line of subtypes 27
 * to 30. Builds the box around the text (C_fkdm2_answitx for the rules),
 * finds where the line meets it and rewrites the ranges, header subtypes,
 * colours, line styles, end marks and hide bits of those members: the line
 * stops at the box, runs on past it to a text outside the dimension, or
 * shrinks to 0.001 stubs with outward arrows when the dimension is shorter
 * than its box plus three clearance units (2 mm). Nothing is created,
 * erased or drawn. *status := 0, then the pointer check of the text and of
 * the dimension line: non-zero ends the call with nothing changed. The
 * crossing of the dimension line with the additional line (subtypes 27 to
 * 30) is used only when the two lines cross.
 * The text itself is never written: its data word 2 (the packed angle,
 * justification and flags of C_meqry_txtp2) stays as it is, and the box is
 * measured from the text as it stands. This is by design: giving the word
 * a fixed value before the measure would leave a rotated or centred
 * dimension text horizontal and start-justified after the call. */
QZ_API void C_fkdm2_isoans(const ElementPointer* set, int* status);
/* The interval sorter. piece: ten doubles, the member's five (a line or an
 * arc; start and end at doubles 3 and 4) and room for a second piece; a and
 * b the two crossing parameters. The first piece is copied into the second,
 * then: 0 both crossings inside the range: first piece ends at the lower,
 * second starts at the higher; 1 the range inside the crossings: two stubs
 * of 0.001 at the ends; 2 the crossings beyond one end: the second piece
 * bridges from that end to the box (subtype 27: the first piece is
 * stretched or cut instead); 3 one crossing inside: the first piece stops
 * at the box and the second keeps a 0.001 stub (result 5), or nothing
 * changes (3; always for subtype 5 when the box covers the far end).
 * Ends count as inside within the resolution. Result the code; 3 for a
 * null piece. */
QZ_API int C_fkdm2_answitx(double* piece, double a, double b, int subtype);
/* The sorter for a straight member: the points (two doubles each) become
 * parameters along the member's line record. */
QZ_API int C_fkdm2_answitl(double* piece, const double* p1, const double* p2, int subtype);
/* The sorter for an arc member: the points become angles about the centre,
 * the first brought to within pi of the arc's mid-angle and the second to
 * within pi of the first. */
QZ_API int C_fkdm2_answitc(double* piece, const double* p1, const double* p2, int subtype);

/* ---- utdim: dimension type codes and their side table ---- */

/* The specific dimension type code recorded for the element: header
 * halfword 2h + 2 (sign-extended) when it holds 3015, 3016, 3019, 3020 or
 * 3021, else 0 (also for a null pointer). Makes the element's model
 * current. */
QZ_API int C_utdim_gt5dimgt(const ElementPointer* element);
/* Records the code (its low 16 bits) in header halfword 2h + 2 of the
 * element. Only when C_parts_modelm allows the element and its model can
 * be made current; the header grow step runs first (a failed page of the
 * selection chain raises the memory-full flag and the write still happens;
 * a failed header array growth raises it and skips the write). The model
 * is not marked changed. Result 0. */
QZ_API int C_utdim_st5dimgt(const ElementPointer* element, short code);
/* Moves the type codes of every dimension set of the active model between
 * the element type and the side table. Mode 0 (after a load): the special
 * data of radius and diameter sets is checked (C_utdim_ckrdiadt), the type
 * is recorded and becomes 3015 (for 3015, 3019, 3021) or 3016 (3016, 3020);
 * every element with data loses its bright bit. Any other mode (before a
 * save): a set whose recorded code is one of the five gets it as its type;
 * one without keeps its type. Runs with the parts-model state set, which it
 * puts back with the active and the current model. */
QZ_API void C_utdim_cvdimtyp(int mode);
/* Rewrites the special data of a radius or diameter set (subtype 25 or 26;
 * of type 3015 only when a code is recorded or the dimension type is 5 or
 * 6, and the code is 0, 3020 or 3021) as five doubles: measured value,
 * second special value, centre x and y, radius (|value|, halved for
 * diameters, times the view scale; the centre lies on the dimension line
 * one radius before its start). An old record of five single-precision
 * words is converted. The set's own view or detail is active meanwhile.
 * Result 0 done or nothing to do; 600 no special-data element; 100 the new
 * data could not be stored (the old data stays). */
QZ_API int C_utdim_ckrdiadt(const ElementPointer* set);
/* Whether the dimension line runs through the text box: loads the
 * members, finds where slot 0 widened to 99999 beyond its ends (an arc:
 * its full circle) meets the box, and sorts those two crossings against
 * the line's own range (C_fkdm2_answitl / C_fkdm2_answitc, 2 = clear):
 * slot 0 together with the second piece (slot 1), unless that piece is a
 * bridge (it meets slot 0 at one end, the box at the other, and lies
 * wholly beyond the line's range recorded in special doubles 2-3). 0 it
 * crosses, 1 it does not (the box lies clear of the carrier, or on it
 * beyond the line's ends); 2 no live second piece; 3 subtype 12; 300 the
 * line is neither a line nor an arc; 600 no live text or line. */
QZ_API int C_utdim_ckanswit(const ElementPointer* set);
/* Re-computes special doubles 2-3, the parameter range of the dimension
 * line, from its two pieces after the set was transformed: the first
 * piece alone when they meet, a hidden piece or a chamfer (subtypes 11,
 * 27) is involved; else smallest to largest end, or for angles (subtypes
 * 7, 8) the pair the signs of the ends pick. Radius and diameter sets
 * recorded as 3020 or 3021, and sets with one or no piece, are left. The
 * range is written over the old one in place (added only where the set
 * had none and there is room), so a full data array keeps the old range. */
QZ_API void C_utdim_ansmod(const ElementPointer* set);
/* C_fkdm2_isoans(set, status); result 0. */
QZ_API int C_utdim_witans(const ElementPointer* set, int* status);

/* ---- construction: store step and element makers ---- */

/* Store step of a builder (after its members are made in the DMSPC slots).
 * Mode 1, and mode 11 while the set pointer's header index is 0 (a
 * creation of the radius and one-witness-line builders): makes the set of
 * type gt and the subtype, adds the live slots 0 to 7 in slot order, writes
 * the special doubles (value, 0.0, then doubles 3-4 of slot 0, or for
 * subtype 12 doubles 0-3 of slot 0 and DMSPC byte 280; 7 doubles for
 * subtype 12, 4 for 3016 and for subtypes 7 and 8 in dimension type 5, else
 * 2), checks radius sets (subtypes 25, 26: C_utdim_ckrdiadt); the value is
 * negated in place when DMDTA word 1 is 2 and the subtype is not 7. A
 * failure after the set was made empties it (C_meers_setutl(set, 4)). Other
 * modes rewrite special doubles 2-3 (3016 but subtypes 12, 25, 26; angles
 * recorded 3021) or 2-5 (subtype 12) from slot 0, in place, so that a
 * refusal keeps the old ones. Last, the set's first member gets subtype 0
 * and line style 1 when the stored value is negative, else 0. status 0, or
 * the failing call's status. */
QZ_API void C_fkdm2_stodim(int mode, int gt, int subtype, double* value, ElementPointer* set, int* status);
/* Dimension line (kinds 1, 6) or arrow segment (kinds 4, 5) into *slot:
 * subtypes 7 and 8 take geometry as five arc doubles, kinds 1 and 6 of
 * subtypes 1-3, 9, 10, 17-20, 28-30 as five line doubles, the rest as two
 * points (status of C_geom_ptlpt when they coincide). End marks DMDTA word
 * 112 (kinds 4, 5: none at the first end), settled by subtype, turned
 * outside when the span is at most the minimum space (DMDTA byte 88), none
 * for a zero span of subtypes 1-4; a first mark 3 or 14 is dropped in a
 * chain sequence (DMQCK words 0 = 2, 1 >= 1). Mode 1 stores a new element
 * (status 0 or 100, slot index 0 then); other modes rewrite the five
 * doubles, status 0. */
QZ_API void C_fkdm2_makwit(int mode, int kind, int subtype, const double* geometry, ElementPointer* slot,
                           int* status);
/* Witness line of kind 2 or 3 from points 0-1 towards the foot at 2-3,
 * lengthened past it by the overshoot (DMDTA byte 152, held to the model's
 * range where it is read: beyond +-1e9 the limit, no number 0), with the mark
 * DMDTA word 2 at the defining point. While ext_line_data_exist is set the
 * line takes the normal and distance of ext_line when the two normals are
 * parallel within UNITS byte 24 (ext_line turned round first when the dot
 * product of the normals is negative). A foot within 5e-6 of the point, or
 * a line that cannot be built: status 1 (or the line's) in mode 1; in a
 * rebuild the existing line is cut to one resolution and status is 0. */
QZ_API void C_fkdm2_makxtn(int mode, int kind, const double* points, ElementPointer* slot, int* status);
/* Extension arcs of radius and diameter subtypes 13, 15 (one arc from the
 * first defining point, def doubles 3-4, to the second end of the
 * dimension line) and 16 (two, the defining points paired with the nearer
 * ends). ends: the two end points of the dimension line; the arcs have the
 * centre def 5-6 and radius def 7; slots[0] (and slots[1]) receive kinds 2
 * (and 3) in mode 1, other modes rewrite their angles and end marks; the
 * overshoot (DMDTA byte 152) is held as for the witness line. status 0, the
 * store's status, or 9 for another subtype. */
QZ_API void C_fkdm2_makxtc(int mode, int subtype, const double* def, const double* ends, ElementPointer* slots,
                           int* status);
/* Leader of the set: leader doubles 0-1 the text-side point, 2-3 the
 * dimension-side point, 4 and 5 the angles (radians) of the lines through
 * the dimension-side and the text-side point; the bend is their crossing
 * (status 1 for parallel lines). Segment 1 (kind 4, slot 5) runs from the
 * dimension-side point to the bend, segment 2 (kind 5, slot 6) from the
 * bend to the text-side point (ten resolutions along x when they
 * coincide), lengthened by half the text width. A segment with a value
 * the model cannot hold (no number, or beyond its range) gives status 1
 * before anything is stored or rewritten. New segments are added to the
 * set (a failure erases both and clears slot 5); existing ones are
 * rewritten. *justification := 4 - the justification of segment 2. */
QZ_API void C_fkdm2_makldr(const ElementPointer* set, const double* leader, int* justification, int* status);

/* ---- construction: the entry and the dimension builders ----
 *
 * def is the eleven-double dimension definition: 0-1 the location, 2 the
 * measured value, 3-4 and 5-6 the defining points, 7-8 and 9-10 further
 * pairs read by subtype. Modes: 1 creates a new set into *set (members into
 * the DMSPC slots, which it clears first); 2 and 3 rebuild the set *set in
 * place (members loaded in the slots, C_fkdm2_dmprim; 3 keeps the dimension
 * line of subtypes 5 and 15); 9 rebuilds with the text and drops the leader
 * (and slot 1 of a 3015 set) instead of rewriting the special data; 11
 * creates with the dimension line hidden in the radius and one-witness-line
 * builders and rebuilds without the text in the others. A new set is of
 * type 3016 when DMDTA word 13 is 1, else 3015. gt is not read. status 0;
 * 100 the model cannot take the dimension (nothing made, no message); 9 a
 * subtype no builder makes; 1 when a coordinate or size of a member (the
 * points and both ends of a line, an arc's centre, radius and angles, an
 * offset curve's reals, a text's position and sizes) would lie beyond the
 * model's range of +-1e9 or be no number (a rebuild's members then get
 * their data back as they were); else the failing construction's status.
 * The host settings the builders size members by (the overshoot, DMDTA
 * byte 152; the text height, DMDTA and DMDEF byte 160; the QZPF2 text
 * sizes at bytes 32, 40, 48 and 192; the units value, UNITS byte 0, and the
 * resolution, byte 8) are held to that range where they are read, one that
 * is no number read as 0. A failed creation leaves nothing in the model;
 * outside a rubber band (DMDTA word 114 = 0) a failure other than 100
 * shows message 99. */

/* The entry: subtypes 1-3 and 28-30 to makdim1, the radius family (5, 6,
 * 13-16, 25, 26) to makdim2, 9, 10, 17, 18 to makdim4, every other to
 * makdim3. After a mode-1 creation the specific type code of the current
 * dimension type is recorded for the set (1 3016, 2 and 3 3015, 4 3019, 5
 * 3021, 6 and any type outside 1-6 3020); mode 11 records none. The builders may change def (the
 * location of subtypes 25 and 26, doubles 8-9 of subtype 13). */
QZ_API void C_fkdm2_makdim(int mode, int gt, int subtype, double* def, ElementPointer* set, int* status);
/* Straight dimension: the dimension line of unit normal def 7-8 through the
 * location (subtypes 1-3) or def 9-10 (28-30), between the feet of the
 * defining points (record negated so that t1 <= t2); witness lines from the
 * points past their feet (a creation retries a failed one a millimetre
 * long along the normal; the alignment of the normal dimension command is
 * applied per line); the text between the feet (mode 9 of 28-30: at the
 * location); the second line element (kind 6) in a 3016 set; for 28-30 the
 * additional line (slot 7) from the dimension line's crossing with the
 * horizontal through the location to the location, added to a rebuilt set
 * at member position 8 when it is new there. */
QZ_API void C_fkdm2_makdim1(int mode, int gt, int subtype, double* def, ElementPointer* set, int* status);
/* Radius and diameter dimension: def 3-4 the circle point (25, 26: the
 * start P), 5-6 the centre (25, 26: the direction D), 7 the radius, 8-9 the
 * second circle point (13, 16). 25 and 26: the dimension line from P along
 * D to the location's height (along x: the location is put on the line and
 * at least four resolutions beyond P when it lies within two), the shoulder
 * (slot 2, kind 12) on to the location, lengthened by half the text width
 * in a 3015 set. Others: the line through the centre towards the location,
 * one radius long (6, 16: both ways), bent by C_fkdm1_dmbend (14),
 * shortened to the foot of def 8-9 (13), with extension arcs (13, 15, 16;
 * C_fkdm2_makxtc). A 3015 radius (diameter) dimension of dimension type 3
 * whose text is wider than its radius (diameter) fails with status 10,
 * without message 99. Modes 1, 9 and 11 make the text. */
QZ_API void C_fkdm2_makdim2(int mode, int gt, int subtype, double* def, ElementPointer* set, int* status);
/* Point-to-point (4: line through def 3-4 and 5-6), angle (7: arc about def
 * 9-10 from angle def 7 to def 8 in a creation; 8: about def 7-8 with ends
 * from the defining points or parallel to the bisector, DMDTA word 113) and
 * chamfer dimensions (11: def 3-4 the start point, 5-6 the unit vector u;
 * 27 goes to C_fkdm2_makdim_mkcham). An angle dimension's radius is the
 * location's distance from the vertex: 0 gives status 1; an arc that is
 * not longer than the resolution becomes a full turn more. Any other
 * subtype: status 9 (message 99 outside a rubber band), nothing touched. */
QZ_API void C_fkdm2_makdim3(int mode, int gt, int subtype, double* def, ElementPointer* set, int* status);
/* One witness line (9, 10, 17, 18): def 3-4 the first point, 5-6 the
 * second (the witness line starts there), 7-8 the unit vector n along the
 * witness line. The dimension line runs square to n from the first point's
 * foot (3015) or the location (3016) to the location's foot F on the line
 * through the second point along n; the witness line from the second point
 * to F (retried a millimetre long); the text at the witness line's end
 * (3015) or the location, for 17 and 18 placed as a datum text. Modes 1,
 * 9 and 11 make the text. */
QZ_API void C_fkdm2_makdim4(int mode, int gt, int subtype, double* def, ElementPointer* set, int* status);
/* Chamfer variant 27, always a set of type 3016: the text at the location
 * first, then the dimension line from the chamfer line (through def 3-4
 * along def 5-6) square to it to the point D beside the text (five
 * character gaps and half the text width left of the location, right when
 * the chamfer line crosses the location's horizontal to its right), and the
 * line from D to the location (slot 7). */
QZ_API void C_fkdm2_makdim_mkcham(int mode, int subtype, double* def, ElementPointer* set, int* status);
/* Jog of a bent radius dimension: pts P1 (the jog's start) and P2 (the
 * centre), the dimension line S to E and the two slots of the jog. The line
 * is cut back to G, a third of the way from P1's foot F to E, and P1 is
 * joined to G by two segments meeting at X (kinds 12 and 13; mode 1 stores
 * them into segs, other modes rewrite segs). Result 0; 1 when P1 lies
 * farther from E than P2, F or G does not lie before E (direction within
 * one radian of S to E, compared across -x) or G coincides with E; else
 * the status of the failed construction or store (a first segment stored
 * stays in segs[0]). */
QZ_API int C_fkdm1_dmbend(int mode, const double* pts, ElementPointer* dimline, ElementPointer* segs);
/* Dimension line extension (slot 1 of the loaded dimension): for subtypes
 * 7 and 8 geometry is the arc of the extension, lengthened by g / radius of
 * the dimension arc at its start when its end meets the dimension arc's
 * start angle (within the resolution), else at its end; otherwise geometry
 * is two points, the line through them lengthened past the second by g plus
 * half the text width. g = QZPF2 double 192 times the text height (DMSPC
 * real 0). A live slot 1 is rewritten; else a new element (subtype 6, line
 * style 1, no end marks) is stored, added to the set and brightened with
 * it. status 0, the line's status, 1 when the extension would reach beyond
 * the model's range (slot 1 as it was), or the store's or member add's
 * (after which nothing new stays in the model and slot 1 is empty). */
QZ_API void C_fkdm1_addwit(const ElementPointer* dimension, const double* geometry, int* status);
/* Removes the member of slot 1 from the set and the model (C_fkdm1_dmdelm)
 * and empties the slot; an empty or dead slot is left alone. */
QZ_API void C_fkdm1_delwit(const ElementPointer* dimension);

/* ---- construction: the text member and the curve dimension ---- */

/* Text member of a new dimension. geometry: doubles 0-1 the position, 2 the
 * measured value, 3-4 the line normal handed to C_fkdm2_txtang; `first` is
 * handed to the text composition unchanged. The parameters start from the
 * defaults (into DMSPC words 0-13): the readable angle, justification 2 and
 * parameter 0 (dimension types 2, 3) or 5 (subtypes 9 and 10: the
 * justification of the direction and 2), integer 7 QZPF2 word 14 x 10 (the
 * word held to +-214,748,364, so that the product fits), the height DMDTA
 * byte 160 and the three sizes of QZPF2 doubles 32, 40, 48
 * scaled by height / default height (DMDEF byte 160; ratio 1 when that is
 * 0; the height and each size held to the model's values, +-1e9, and 0
 * when it is no number), the ratio kept at DMSPC byte 216. Mode 1: the value text composed
 * (C_fkdm1_digits into DMTXT word 192 and bytes 772 on), zero-suppressed
 * (DMCM2 word 0), cut to 256 bytes when DMDTA word 13 is 1, stored as a new
 * text of subtype 3 into *text; status 0 or the store's status (1 for a
 * text beyond the text area). Mode 9: the text *text is moved to the
 * position and given the parameters; status of the parameter change. Other
 * modes and null pointers do nothing. */
QZ_API void C_fkdm1_addtxt(int mode, int first, int subtype, const double* geometry, ElementPointer* text,
                           int* status);
/* Curve dimension (subtype 12) of the curve named by the eight bytes of
 * double 7 of the definition: doubles 0-1 the location, 2 the measured
 * value, 3-6 the (segment, parameter) bounds of the measured part. Mode 1
 * makes the set (3016 for dimension types 1 and 6, else 3015): two offset
 * curves through the location (slots 0 and 1, offset-group linked), the
 * witness lines and arrow segments at their ends, the text, the special
 * doubles (value, 0, the bounds, the distance beyond the measured curve's
 * own offset) and its type code. A curve outside the current model or not
 * editable is measured on a hidden copy (erased again when the creation
 * fails). Mode 2 rebuilds the set *set (members loaded into the slots) for
 * a moved location. status 0; 100 model full; else the failing step's
 * status, after which a creation leaves nothing in the model. */
QZ_API void C_fkdm2_makdms(int mode, double* definition, ElementPointer* set, int* status);

/* ---- fkdm1: dimension text change and member changes ----
 *
 * The members of the dimension must be loaded in the DMSPC slots
 * (C_fkdm2_dmprim) before these are called. */

/* Changes the text of the dimension `set`. Mode 1 and 2 join the pieces of
 * DMTXT back into the text (C_fkdm1_dmbrkt(2)); mode 3 recomposes the value
 * texts with `first` decimals (the angle form for subtype 7) and, unless
 * `second` is 99 or there is no dual value, the dual value with `second`
 * decimals (plain counts above 8 taken as 8, fraction and stacked-fraction
 * codes kept). A value whose frame holds nothing (its two bytes 255 alone:
 * the edit menu put a keyed text in its place) is not recomposed, so a
 * keyed text survives every change of the decimal places (the edit's item
 * 5, the group decimal places) and a later key-in still finds the value's
 * place; status 500 when twice the value length plus the prefix
 * length (DMTXT words 0 and 322) exceeds 512, nothing joined. Modes 1 to 3
 * then fit the dimension to the text: by the change of its half width
 * (C_fkdm1_dmdlta), or for type 3016 and subtype 12 by the text clearance
 * (C_fkdm2_isoans); a join whose write is refused passes that status on
 * (100: the model is full), the text and the dimension left as they were.
 * Mode 4 marks the dimension out of scale (its measured
 * value, special double 0, negated; 0.0 becomes -1e-10), mode 5 removes the
 * mark; the value is replaced in place and the special-data element gets
 * subtype 0 and line style 1 for a negative value, else 0. Modes 3 and 4
 * refuse a negative value, mode 5 a positive one, with status 9; other
 * modes 9. A replacement that fails passes its status on and leaves the
 * value as it was. Status 0 done. */
QZ_API void C_fkdm1_chgtxt(int mode, const ElementPointer* set, int first, int second, int* status);
/* Stretches the dimension after the half width of its text changed by
 * *delta: the part P is slot 1 (else slot 6) with its end (real 4), for an
 * arc part the change turned into the angle atan(delta / radius) in place
 * and, when P does not start where the dimension line ends, its start
 * (real 3) moved back by it; without those, the dimension line of subtype
 * 11 or witness line 1 of subtypes 25 and 26; other dimensions are left.
 * Only a dimension with a text is changed: for subtypes 5 and 15, and with
 * both leader legs, that real of P grows by the change (left as it was when
 * P would then reach beyond the model's range); otherwise the
 * dimension is placed again through its text position (C_fkdm2_movdim). The
 * set is taken off the screen and drawn again. */
QZ_API void C_fkdm1_dmdlta(const ElementPointer* set, double* delta);
/* One change of the dimension `dim`. point: the indicated position (x, y)
 * or the new value (mode 8: point[0] the new text height, point[1] := the
 * old one; mode 10: point[2..3] := the old text position); value[0] the new
 * end mark, value[1] := the old one (mode 10: value[0] := the character
 * count). Modes: 1 show or hide the witness line meant by the point; 2 give
 * it the mark value[0] (its second end for subtypes 13, 15 and 16 when its
 * first end has none); 3 set the arrow at the end of the dimension line
 * nearest the point (an inward kind raised to its outward kind when the
 * other end carries an outward kind; a two-part line by the clearance test
 * for type 3016 and angles recorded 3021; subtype 12 its nearer further
 * line); 4 nothing, the status untouched; 5 the inclination point[0]
 * through C_fkdm2_dmtilt (point[1] := the previous one, its status); 7
 * every arrow of the dimension line reversed (with type 3016 and subtypes
 * 1 to 4, 7, 28 to 30 a part with an outward arrow gets line style 9, else
 * 1); 8 the text height, the other three sizes scaled with it (from the
 * default sizes for a height of 0.0), the dimension stretched or cleared
 * again; 9 and 19 the dimension line starts at the foot of the point (19
 * also places the datum text, C_fkdm2_dt2pos); 10 the text back to the
 * middle of the dimension line (on an arc along it), the extension member
 * of slot 1 deleted; 11 hide and 12 show the dimension line. Status 0
 * done; 9 refused before anything is written (modes 6, 13 to 18 and those
 * outside 1 to 19, no live witness line, a witness line of kind 12 or 13,
 * mode 10 with a leader or on a datum line, a line that cannot be built,
 * mode 8 with a height or a scaled size beyond the model's range); a
 * failing text change passes its status on. Witness slots 2 and 3 are put
 * back after every change. */
QZ_API void C_fkdm1_chgdim(int mode, const ElementPointer* dim, double* point, int* value, int* status);

/* ---- fkdm2: dimension move edit ---- */

/* Lines the dimension `dim` up with another dimension the user picks:
 * message 218 (pass 1) or 205 (other passes), then waits for a pick or a
 * confirm (mask 9) until a dimension set (3015, 3016) other than `dim` is
 * picked; any other event ends the pass with that event in *event (4 for a
 * confirm) and nothing changed. Datum, radius and diameter forms (subtypes
 * 9, 10, 13, 17 to 26) are only moved to the picked position. Others are
 * rebuilt (C_fkdm2_makdim mode 9; subtype 12 C_fkdm2_makdms mode 2) with
 * their text parameters kept, their dimension line on the picked one's:
 * straight dimensions through the picked dimension's text place (or where a
 * coinciding witness line meets its line) with the text at its old place
 * along the line, angles on the picked arc when both measure about one
 * centre; the other forms through the picked position (a radius where its
 * own line crosses a picked straight line, a diameter at the foot of the
 * picked position on it), their text then at the distance d from the first
 * defining point (the first end of the dimension line; a radius: its
 * centre) to the middle of the picked line, taken from the new first
 * defining point along the new dimension line toward the end of the picked
 * line nearer the old first defining point (a radius against a straight
 * line: toward its second end) when d exceeds the resolution; then moved
 * there (C_fkdm2_movdim). A witness line that coincides with one of the picked
 * dimension (C_fkdm2_jstang, C_fkdm2_jstang2) is hidden. The traversal
 * selection is put back. *event := 0 after a move. */
QZ_API void C_fkdm2_mvdim2(const ElementPointer* dim, int* event, int pass);

/* ---- fkdm1: horizontal and vertical dimensions ---- */

/* Which way a dimension between two points is laid in the automatic mode,
 * from the direction of the cursor `position` seen from the middle of the
 * points (points: P1 then P2) in the axis system of the active view;
 * `normal` is the unit normal of the line through them (or of the picked
 * line). *mode := 1 horizontal, 2 vertical, 3 aligned: the aligned sector
 * is centred on the normal (both ways) and bounded by the bisectors between
 * the normal and the nearer view axis; all bounds count, the first matching
 * sector wins. No failure; null arguments write nothing. */
QZ_API void C_fkdm1_cklocate(const double* position, const double* normal, const double* points, int* mode);
/* The horizontal and vertical dimension command: mode 1 horizontal, 2
 * vertical (menu items 1 and 2), 0 automatic (direction chosen from the
 * picks and the cursor), 3 to 5 the continuation of a parallel dimension
 * whose record global_u1_y is filled (3 its sequences, 4 datum form, 5
 * second datum form). Runs single dimensions, baseline, chain and overall
 * sequences and datum dimensioning (stacked or not) with rubber-band
 * preview, the edit menu after each dimension and take back of the last
 * one. *out := the EventCode that ended it (6 end, 5 a menu selection not
 * taken here, ...); 1 in the automatic mode when a new element was picked;
 * 100 in the automatic mode and 1000 in modes 3 to 5 when the construction
 * failed. */
QZ_API void C_fkdm1_dmhzvt(int mode, int* out);
/* Rubber band of the command (also called by the parallel rubber band):
 * event 2 the cursor moved (position of the wait), event 1 an element under
 * the cursor (only a point element is used; others build nothing). Builds
 * the preview with the same construction call as the final dimension, sets
 * no take-back mark and highlights nothing. Result: 0 nothing built; 1 the
 * preview set is in out[0]; 2 as 1 with the datum's own witness-line set in
 * out[1]; 10000 the model is full. A later dimension of a stacked datum
 * sequence whose line cannot be formed shows message 99, takes the set it
 * built out again and answers 0. `data` is not read (it has the callback
 * type of the preview waits). */
QZ_API int C_fkdm1_dmhzvt_rb(int event, void* data, ElementPointer* out);
/* Reads and applies a selection of the command's sub-menu (column 1:
 * single, baseline, chain, overall; column 2 item 1: second datum form);
 * *verdict := 0 leave (the event in *out), 100 first element again, 115 an
 * element was picked (take it as first element), 310 build the overall
 * dimension (p2 := oldpt), 1000 the datum base step, 91000 an inner wait
 * ended with another event (in *event). The baseline choice asks for the
 * spacing: one keyed value gives its absolute value, two keep the first as
 * keyed. `spare` is not read. */
QZ_API void C_fkdm1_dmhzvt3(int mode, int* event, int* datum, int* datum2, int* spare, double* oldpt, double* p2,
                            int* igoto, int* out, int* verdict);

/* ---- fkdm1: edit menu of one dimension, decimal places, datum lines ---- */

/* The edit menu of one dimension set, after a creation (mode 1; 2 x DMQCK
 * word 0 + 1 after a horizontal, vertical or symmetric creation; 11 the
 * second form of the horizontal, radius and diameter commands) or for a
 * dimension the change command picked (mode 2, which may make another
 * picked dimension set of type 3015 or 3016 the one in hand and write it to
 * *set). Shows the edit menu of DMDTA word 14 (1 to 10: 3, 8, 13, 17, 22,
 * 27, 31, 36, 41, 46; else 50) with the items the set admits (modes 1, 2,
 * 11), highlights the set and waits (mask 15, 11 for a protected set; mode
 * 2 starts with the move preview C_fkdm1_dmedit_rb, each indicated position
 * switches it). A pick of the set reverses its arrows (C_fkdm1_chgdim mode
 * 7); an indicated position, or a picked point element (mode 1 subtypes 5
 * to 8, mode 11 subtypes 7 and 8, mode 2 all), moves it (C_fkdm2_movdim); a
 * keyed text takes the place of the first value text (two frame bytes, at
 * most 512 bytes) or of the second (four, at most 78; half as many for a
 * text of two-byte cells), the value's two frame bytes kept and keyed bytes
 * 255 dropped, so that the next key-in finds the place again; any other
 * count of frame bytes refuses the key-in (message 249, the edit waits
 * again); "*[Z[D$@[" within a longer key-in empties it; a
 * value marked out of scale refuses a key-in (message 99); an edit item of
 * column 2 runs its command. Returns with *event: 1 a pick of another
 * element (the pick stays pending), 4 confirm (outside mode 2 the model's
 * work list is then taken off the screen), 5 a selection outside the edit
 * menu (modes other than 1, 2 and 11: any selection), 6 the end; an
 * incomplete dimension (C_fkdm2_dmchck) gives message 249, menu 1 and
 * event 1 at once. DMDTA word 14 outside 1 to 11 ends the edit at once.
 * Except on confirm the set is shown normally again. */
QZ_API void C_fkdm1_dmedit(int mode, ElementPointer* set, int* event);
/* Preview callback of the edit's move: event 2 the cursor position, event 1
 * only a point element under the cursor (its coordinates); other events 0.
 * A copy of the dimension in hand (same type, subtype and kind code; the
 * members with their end marks and hide bits, leaving out the lines and
 * arcs of kinds 4 to 6 of a 3015 set other than subtypes 7, 8 and 12) is
 * moved to the position: result 1 with the copy in out[0]; 2 with a copy
 * of the datum witness line drawn to it in out[1] (datum case of mode 5).
 * 10000 no room (C_mgqry_mfulck or the set refused); 10001 a copy or the
 * move found the model full (the new set in out[0]); 10002 a member could
 * not be added (the new set and the copy in out). A copy that cannot be
 * moved for another reason is taken out again: result 0. */
QZ_API int C_fkdm1_dmedit_rb(int event, void* data, ElementPointer* out);
/* Decimal places of one dimension (members loaded): shows message 80 with
 * the current code (DMDTA word 6, word 7 for an angle, subtype 7; the code
 * keyed last for its kind replaces it) and waits with mask 13: a keyed
 * code (first of up to two integers; angles -3 to 3, others -10000 to 8 or
 * 102 to 10100, else message 79) or a confirm of the shown one recomposes
 * the value texts (C_fkdm1_chgtxt mode 3, dual decimals DMDTA word 10);
 * a text too long (500) gives message 96 and a wait without the prompt,
 * another failure but 100 message 99. Any other event returns in *event.
 * The code keyed last is kept for the rest of the run, for angles and for
 * all other dimensions apart. */
QZ_API void C_fkdm1_dmdcpl(const ElementPointer* dimension, int* event);
/* Out-of-scale mark of one dimension (members loaded): message 69 (not
 * marked by this command) or 70 (marked), a wait with mask 9; each confirm
 * marks the value (C_fkdm1_chgtxt mode 4) or unmarks it (mode 5) and, when
 * that succeeds, frames the text by the marks of QZPF3 bytes 300 and 313
 * (two-byte cells for a text of a kind other than 3; the value markers
 * taken out; no marks when they would push the text past 256 bytes, kind 3,
 * or 512) or puts back the text it had when the command started. A failed
 * change (9: already of that sign) changes nothing. Returns on the first
 * event that is not a confirm, in *event. */
QZ_API void C_fkdm1_dmofsc(const ElementPointer* dim, int* event);
/* Out-of-scale mark of the temporary list: clears message line 10, shows
 * message 69 and waits for a confirm (mask 8); another event returns.
 * Marks and frames every shown dimension (3015, 3016) that is neither
 * protected nor already out of scale; a dimension whose framed text cannot
 * be written gets its value back and is not counted; message 99 when none
 * was marked. *event := 0 after the run. */
QZ_API void C_fkdm1_dmofsc_g(int* event);
/* Decimal places of the temporary list: message 224 with the code (DMDTA
 * word 6 to start), a wait with mask 12. A keyed code (first of up to two
 * integers, 102 to 10100 or -10000 to 8, else message 79) or a confirm of
 * the shown one recomposes the value texts (C_fkdm1_chgtxt mode 3, dual
 * code DMDTA word 10) of every shown dimension that takes it: angles
 * (subtype 7) codes -3 to 3, others the length codes. A full model (100)
 * stops the walk; after a complete walk message 99 when nothing changed
 * since the command started (one count for the command); *event := 0 and
 * the prompt again. Returns on event 5 or 6. */
QZ_API void C_fkdm1_dmdcpl_g(int* event);
/* Text height (form 1) or slant (form 2) of one dimension (members
 * loaded), by key-in with undo. Shows message 67 or 77 with the current
 * value (C_fkdm1_dminfo code 1 or 3; below 0.001 in magnitude shown as 0)
 * and waits with mask 5; after a change, message 68 or 78 with mask 13. A
 * keyed height above 0 is taken, 0 gives the default height, below 0 or
 * beyond the model's range (1e9) message 79; a keyed slant of at most 88 degrees in magnitude is taken,
 * else message 79. A confirm applies the value the last change replaced.
 * The change is C_fkdm1_chgdim mode 8 or 5 (a slant of a dimension with a
 * leader keeps the leader's own end mark, DMCM2 word 1 set to it for the
 * change); a failed change leaves the state. In the slant form with menu
 * item (DMDTA word 14) 15 or 11 a pick of an element whose subtype is not
 * 1, 2 or 3 is passed over. Any other event returns, in *event. */
QZ_API void C_fkdm2_dmtxht(const ElementPointer* dim, int* event, int form);
/* Text height of the temporary list: clears message line 10, shows message
 * 223 with the default height (C_cptxt_txtprm(1), the proposal) and waits
 * with mask 12. A keyed height above 0, 0 (the proposal) or a confirm (the
 * proposal) is given to the text of every shown dimension (3015, 3016) of
 * the list through C_fkdm1_chgdim mode 8, which keeps the further sizes in
 * their ratio to the height; a text of height 0 starts from the default
 * sizes. A keyed height below 0, or beyond the model's range (1e9), shows
 * message 79. Returns on event 5 or 6, in *event. */
QZ_API void C_fkdm2_dmtxht_g(int* event);
/* Witness line change of one dimension (members loaded). A dimension of
 * specific type 3016 (its recorded type code, else its set type) and
 * subtype 5 has its text placed instead: message 193, and each indicated
 * point (mask 2) becomes the text's position with the text clearance run
 * again; another event returns. Otherwise the choice menu of the dimension
 * menu item (DMDTA word 14: 1 to 10 give 5, 10, 15, 19, 24, 29, 33, 38, 43,
 * 48, any other 52) is shown and its chosen item of column 2 read: item 1
 * hides or shows the witness line nearest the point (C_fkdm1_chgdim mode
 * 1), items 2 to 4 give it the end mark 4 to 6 (mode 2). Message 65 with
 * mask 3 (pick of the dimension itself or an indicated point); message 12
 * with mask 1 while item 1 is chosen and the dimension line is hidden, and
 * message 258 when item 1 is asked for then. After a change, message 66 and
 * mask 11: a confirm undoes the last change (the same hide or show again,
 * or the end mark it replaced). A pick of another element ends (with the
 * command run from the change or automatic command, DMDTA word 14 11 or
 * 15, a pick of a dimension of subtype 4 to 6, 11, 13, 14 or 23 to 27 is
 * passed over); a menu pick in column 2 takes its item, any menu pick goes
 * back to the first prompt, one outside the menus ends. The traversal
 * setting is saved and restored. *event := the ending EventCode. */
QZ_API void C_fkdm2_dmxtln(const ElementPointer* dim, int* event);
/* Witness lines of the temporary list: menu 52 shown, message 220; each
 * confirm (mask 8) applies the choice to both witness lines of every shown
 * dimension (3015, 3016) of the list: hide the shown and show the hidden
 * ones (column 2 item 1, the first choice), or give each the end mark 4, 5
 * or 6 (items 2 to 4; at the second end for subtypes 13, 15 and 16 when the
 * first end has none); witness lines of subtype 12 or 13 are left alone. A
 * dimension whose dimension line is hidden is passed over and message 258
 * is shown before the next wait. Returns on event 6, or with *event := 0
 * on a menu pick outside the menus. */
QZ_API void C_fkdm2_dmxtln_g(int* event);
/* Copies the additional text (the prefix in front of the first value marker
 * and the suffix behind the second) of the text element `source` onto the
 * text element `text`: the source's prefix with the text's own suffix when
 * the source has only a prefix, the text's own prefix with the source's
 * suffix when it has only a suffix, else both of the source's. A part
 * counts as present when it holds more than blanks (0x20, and in a two-byte
 * text the blank cell and the code set's two-byte blank). A single-byte
 * side is widened when the other is two-byte; the text's subtype becomes 3
 * or NLS_code_aspcpsgt(11, the two-byte side's subtype). Results: 0 done;
 * 1 the result would pass 256 (single-byte) or 512 bytes; 2 the source has
 * neither part; 3 the text may not be changed (C_parts_modelm); 4 two
 * two-byte texts of different languages; 100 the write was refused (the
 * subtype put back, the text as it was). */
QZ_API int C_fkdm2_dmgett(const ElementPointer* text, const ElementPointer* source);
/* Additional text of one editable dimension (mode 2: the edit's change
 * mode). Type 3015 dimensions that offer the line prefix (not subtypes 9,
 * 10, 12, 13, 21, 22, nor a recorded 3021 of subtype 7, 8, 25 or 26):
 * message 228 and mask 9, where a confirm switches the line prefix (0x14
 * 0x13, or the cells 0 0x14 0 0x13 of a two-byte text) on or off (message
 * 235 when the text is too long for it); others message 229 and mask 1. An
 * out-of-scale protected dimension shows message 243 and takes only the
 * confirm (message 233), or when it offers no line prefix messages 238 and
 * 239 and one wait. A picked dimension (3015, 3016) of non-negative value
 * is the source (a negative one: message 234) whose additional text is
 * copied onto the dimension (C_fkdm2_dmgett; messages 235, 236, 241 for
 * results 1, 2, 4); the dimension then follows its text (text clearance for
 * type 3016, recorded 3021 and non-3015 subtype 12; otherwise shifted by
 * the change of the half note height) and is highlighted. Then message 231
 * and mask 8 (mode 2: 230 and mask 9, and each picked editable dimension
 * gets the same text); a confirm puts the previous text back. In mode 2 a
 * pick of column 2 item 10 after the first copy chooses a new source
 * (message 229), and message 237 asks for the dimensions to receive it. A
 * refused write clears message line 10 and ends with a wait of mask
 * 0x200000. Ends on a pick of another element (mode 1), a menu pick or the
 * end (the members loaded again); *event := the ending EventCode, or 0 at
 * once for a dimension that may not be changed (C_parts_modelm). */
QZ_API void C_fkdm2_dmchge(int mode, const ElementPointer* dim, int* event);
/* Additional text of the temporary list: message 228, waits with mask 9. A
 * confirm switches the line prefix of every shown type 3015 dimension that
 * offers it (texts too long for it passed over; message 99 when none
 * changed). A picked dimension (3015, 3016; negative value: message 234)
 * is the source whose additional text is copied onto every shown dimension
 * (3015, 3016) of the list that is not out of scale and protected; a source
 * without additional text shows message 236 and stops; message 235 when
 * nothing changed. A refused write clears message line 10 and ends with a
 * wait of mask 0x200000. Any other event returns, in *event. */
QZ_API void C_fkdm2_dmchge_g(int* event);
/* A protected dimension in the edit: clears message line 10, shows
 * messages 277 and 243 and waits once with mask 1; *event := that wait's
 * EventCode. */
QZ_API void C_fkdm1_dmpdelm(int* event);
/* The shared dimension line of a stacked datum sequence (the dimension in
 * hand in the DMSPC slots). Mode 1 starts the list with the dimension line
 * (slot 0) of *dim; mode 2 adds *dim: a piece of the list that the foot of
 * its line's second end falls into is split, the new line taking the part
 * nearer the datum (and the datum mark, line end 1 = 3, when the piece had
 * it); otherwise the shared line is extended at the far end on the side of
 * that point; then the dimension is moved so that its text stands at the
 * second end of its line. Mode 3 takes the last addition back (the split
 * piece regains its extent and mark, the far ends of the shared line are
 * those before the addition); mode 4 keeps it again after a mode 3 (the
 * far ends those after it). Every addition, split or extension, records
 * both. Modes 3 and 4 act only for the dimension of the last addition, and 4
 * only after 3. Result 0; 1 when the list cannot grow (nothing changed) or
 * a line cannot be formed in mode 2 (then the dimension created last is
 * taken back, C_mgqry_update(0)). */
QZ_API int C_fkdm1_dmhzvt_datum_wit(int mode, ElementPointer* dim);
/* The datum's own witness line for the first dimension of a stacked datum
 * sequence (the dimension in hand in the slots, its definition in the
 * shared definition record, datum point at doubles 3-4): marks the
 * dimension line's datum end (line end 1 := 3) and builds a subtype-11 set
 * whose dimension line runs from the datum point to the end of witness
 * line 1 continued past the dimension line by DMDTA byte 152, with value
 * -1e-10 (written in place) and a blank text of the composed text's
 * length (at most 512). Outside a preview it is highlighted. The slots are
 * put back. Result 0; 1 when that witness line would reach beyond the
 * model's range (nothing built); else the build's status: outside a preview message
 * 99 unless 100 and the build taken back (C_mgqry_update(0)); in a preview
 * (DMDTA word 114 = 1) neither, since a preview sets no take-back mark of
 * its own and the builder has removed the failed set. */
QZ_API int C_fkdm1_dtmfln(void);

/* ---- fkdm1: dimension-line form ---- */

/* The dimension-line form of one dimension (item 1 of its edit menu). Opens
 * pop-up window 25 with its picture menu (area 1, picture set 3) and
 * highlights picture 1; pictures 1 to 10 stand for the marks 0, 3, 14, 15,
 * 13, 1, 9, 11, 31, 17. Then, prompting with 62 (a dimension that cannot
 * hide its line: type 3015 with subtype 9, 10, 13, 14, 17 to 22 can), 250
 * or 251 (line shown or hidden) and, right after a mark change, 63:
 * an indicated position gives the end of the dimension line nearest it the
 * current picture's mark (C_fkdm1_chgdim mode 3); a confirm right after
 * such a change puts the replaced mark back; otherwise a confirm hides
 * (mode 11; refused with message 259 while witness line 1 is hidden) or
 * shows (mode 12) the dimension line of a dimension that can hide it; a
 * pick of the dimension reverses its arrows (mode 7); with the line hidden
 * indications and picks of it show message 258. A picture picked in the
 * window becomes the current one; the window's close button closes the
 * window and the form goes on without it. Waits admit pick, indicate and
 * pop-up events (mask 67) and confirm as well (75), except in the first
 * phase of a dimension that cannot hide its line. *event: 1 another
 * element picked, 5 a menu selection (item 1 of column 2 while the window
 * is open only prompts again), 6 the end, -1 when the window, its picture
 * menu, its showing or a picture's number cannot be had; the window is
 * closed on every return. Refused changes (status other than 0) only
 * prompt again. A null dimension gives -1. */
QZ_API void C_fkdm1_dmdmln(const ElementPointer* dimension, int* event);
/* Closes window 25 when it is open: the picture element (when its header
 * index is not 0) shown normal, drawing area 1 freed, the window closed;
 * the close result, 0 when the window was not open. */
QZ_API int C_fkdm1_dmdmln_win_close(const ElementPointer* picture);

/* ---- fkdm1: group edit menu ---- */

/* The group edit menu (menu 50, column 2) for the dimensions of the
 * temporary list: message 12, items 9 and 10 greyed while it runs; an item
 * already selected in column 2 runs at once, otherwise it waits (mask 0)
 * for a menu selection. A column-2 item runs its group command (item 1 the
 * group dimension-line form; an item without a command does nothing);
 * a command that ends on a menu selection hands that selection on. Once a
 * command is over, also when the end key ended it, column 2 is cleared (the
 * change command's edit of one dimension shares the menu and would run a
 * selected item at once). A selection in another column clears column 2
 * and waits again. *event: 6
 * the end of the function, 0 a selection outside the menus. On leaving:
 * message line 10 cleared, items 9 and 10 enabled again, menu 1 shown
 * with item 11 of column 1 (the change command) selected. */
QZ_API void C_fkdm1_dmedit_g(int* event);
/* The dimension-line form of the group: the chosen mark starts as 0
 * (picture 1) and is chosen in the picture menu of window 25 (the marks of
 * C_fkdm1_dmdmln); without the window (it cannot be made, filled or shown)
 * menu 51 is shown and its column-2 items 1 to 10 choose the marks of
 * pictures 1 to 10, the first such item being awaited (message 12, mask 0)
 * before anything else. Message 220; each confirm walks the temporary
 * list: every shown dimension set (3015, 3016) is erased from the screen,
 * its marks rewritten and drawn again: subtype 12 the second-end marks of
 * its leader slots 6 and 5; subtypes 11, 25, 26, 27 the first-end mark of
 * the dimension line; other 3015 sets but the angles 7 and 8 recorded 3021:
 * subtype 14 the second end, the others both ends of the dimension line;
 * the rest by C_utdim_ckanswit (0, the line cut in two by its text: the
 * first end of the dimension line and the second end of slot 1; 1, 2:
 * both ends of the dimension line). A mark 1, 9, 11,
 * 31 or 17 becomes its outward variant (+1) where a tested mark is one
 * (2, 10, 12, 32, 18). A 3015 set whose dimension line is hidden is passed
 * over and message 258 is shown at the next waits. Waits: pick, confirm and
 * pop-up events (0x49) with the window, confirm only (8) without it; the
 * window's close button closes it. *event: 5 a selection in column 1 or 2
 * (other than a mark of menu 51) or outside the menus, 6 the end. The
 * traversal selection is saved and put back; the window is closed. */
QZ_API void C_fkdm1_dmdmln_g(int* event);

/* The text half turn of a group. Message line 10 cleared; each pass shows
 * message 242 and waits for a confirm (mask 8). A confirm turns the text of
 * every shown type-3015 dimension of the temporary list by 1800 tenths of a
 * degree (kept below 3600), except subtype 12 and the 3021 dimensions of
 * subtypes 25, 26, 7 and 8; subtypes 9, 10, 17, 18, 21 and 22 exchange the
 * justification codes 4 and 0. *event := 0 after a confirm; the command
 * returns on 5 (a menu selection, left pending) or 6 (the end); other
 * events wait again. */
QZ_API void C_fkdm2_dmtext_g(int* event);

/* ---- fkdm2: radius and diameter, symmetric dimension commands ---- */

/* Radius (mode 1, item 5) and diameter (mode 2, item 6) of a picked arc or
 * circle, with sub-menu 21 (radius) or 26 (diameter): the plain form
 * (subtypes 5 and 6), an extension line from the arc end nearer the
 * position (15, 16), a leader at an angle (25, 26; the angle starts at 45
 * degrees, confirm takes it, a key-in replaces it, a pick or indication
 * aims it), a bent leader (14) and a datum series of concentric radii (13;
 * confirm at the first prompt, arcs whose centres differ from the first
 * are refused with message 212). Dimension types 5 and 6 take only the
 * leader form. For dimension type 3 a position outside the arc's span
 * moves to its middle, and a plain form refused as too wide (builder
 * status 10) is built in the leader form at once. Mode 0 is the automatic
 * command's picked arc, read from the pending pick: an arc of exactly a
 * full turn gets a diameter, any other a radius; a confirm at the position
 * prompt switches the two. The value is the radius (twice it) over the view
 * scale. *event := the last event: 5 a menu selection, 6 the end; in mode 0
 * also 1 when a point, line or arc was picked after the dimension (the pick
 * stays pending) and 100 when the model was full at the build (other modes
 * then return to the arc prompt). */
QZ_API void C_fkdm2_dmrdia(int mode, int* event);
/* Preview of the position prompt: event 2 the cursor, 1 a picked point
 * element; builds the dimension as the command would (the leader form when
 * the plain one is too wide) and writes the set. 1 built (also for a
 * refused datum step, which restarts the series), 10000 model full, 0
 * nothing built or another event. */
QZ_API int C_fkdm2_dmrdia_rb(int event, void* data, ElementPointer* out);
/* Symmetric dimension (item 10): a picked centre line and an element on
 * one side (point, line, arc or curve); the value is twice the shortest
 * distance from the centre line over the view scale (a side line that
 * meets the centre line is measured across from a picked point on it, or
 * from its end nearer the pick on confirm; a side arc at its circle's point
 * on the centre line's normal through its centre, on the pick's side). The
 * dimension (subtype 3 of 3015) runs from the mirror image of the side point
 * to it and is halved: the dimension line starts the DMDTA double at byte
 * 112 (held to the model's range, 0 when no number) before its middle,
 * without its start mark, witness line 1 hidden, and the text moved along
 * the line by its length and its spacing value; a halved line that would
 * reach beyond the model's range leaves the dimension whole.
 * Item 2 of sub-menu 45 makes a series whose spacing is keyed (one value:
 * its absolute value; two: the first as keyed); each further dimension
 * lands one spacing step beyond the previous text (no step for a spacing of
 * 0 or less). A geometric failure shows message 99 at the first prompt; a
 * failed build returns there. *event := the last event (5 a selection
 * outside column 1 of the sub-menu, 6 the end). */
QZ_API void C_fkdm2_dmsym(int* event);
/* Preview of the position prompt, as the command builds; 1 built, 10000
 * model full, 0 nothing built or another event. */
QZ_API int C_fkdm2_dmsym_rb(int event, void* data, ElementPointer* out);

/* The text of one dimension (item 6 of its edit menu). A dimension that
 * C_pdu_pdelm(dim, 1, 1, 1) reports protected gets the protected prompts
 * and no text entry; any other opens the text entry (DLM_tin_start) and
 * hands it the dimension (DLM_tin_putelm(dim, 0)) on every pass, after an
 * out-of-scale dimension (measured value below 0) had the value markers
 * taken out of its text (written in the character set of KANJI word 7).
 * Prompt and offer by the set: not 3015, subtype 12 or a 3021 dimension of
 * subtype 25, 26, 7 or 8: message 84 (243 protected), no confirm; a 3015
 * datum dimension (9, 10, 21, 22 with type code 3015) while the dimension
 * menu item is 11 or the dimension type is 3: 206 (232), confirm places;
 * subtype 13: 207 (243), no confirm; others: 208 (244), confirm turns the
 * text by half a turn (justification 4 and 0 exchanged for subtypes 9, 10,
 * 17 and 18). Waits: 13 with confirm, 5 without (9 and 1 protected); a
 * full model admits only a menu selection or the end. A key-in takes the
 * edited text back (DLM_tin_getelm); a cancelled one takes nothing and
 * prompts again. The placement closes the entry, shows
 * message 209 and waits with mask 3 and the preview C_fkdm2_dmtext_rb: an
 * indicated point moves the text (C_fkdm2_dmtxtm), a pick places it at the
 * picked element (C_fkdm2_dmtxtm2); a placement that gives 0 removes the
 * leader (slots 5 and 6) and turns the text to its datum angle. Any other
 * event ends with that event in *event (a menu selection is read first);
 * KANJI word 8 := 0, the traversal selection is put back and the text
 * entry is closed on every way out. */
QZ_API void C_fkdm2_dmtext(const ElementPointer* dim, int* event);
/* Preview of the placement (event 1 or 2, the cursor position): a copy of
 * the dimension being placed (C_fkdm2_dmtext) whose text is moved to the
 * cursor (C_fkdm2_dmtxtm) and, when that succeeds, turned to its datum
 * angle. 1 the copy shown (out[0]); 10000 no room; 10001 a copy failed, or
 * the text move found the model full (out[0] the set); 10002 a member add
 * failed (out[0] the set, out[1] the member); 0 nothing (a move the text
 * refuses takes its copy out again). */
QZ_API int C_fkdm2_dmtext_rb(int event, void* data, ElementPointer* out);
/* Placement of the dimension's text at the picked element (the last pick,
 * DLM_attn_select): a point under the pick (fourth value 1) gives its
 * position, a picked dimension set its text's position; the text moves
 * there (C_fkdm2_dmtxtm). When the pick is a 3015 dimension of subtype 9 or
 * 10, the two dimension lines must lie on one line (cross product of the
 * normals below UNITS byte 24, offsets within the resolution) and the
 * texts stand at the same place from the second ends of their lines, both
 * coordinates within the resolution; then subtype 21 becomes 9 and 22
 * becomes 10. Result 0 placed; 300 not aligned (the text stays moved) or
 * nothing to place at; else the text move's result. */
QZ_API int C_fkdm2_dmtxtm2(const ElementPointer* dim);
/* Turns the text of a 3015 dimension of subtype 9, 10, 21 or 22 to the
 * direction of its dimension line (C_fkdm2_txtang of the line's normal;
 * for a line shorter than the resolution the normal of a line along the
 * view's x axis for subtypes 9 and 21, its y axis (-s, c), and of a line
 * along the view's y axis for 10 and 22, its x axis (c, s)) with
 * justification 2; erased and drawn again unless a rubber band is armed.
 * Other sets change nothing. */
QZ_API void C_fkdm2_dmtext_datum_angle(const ElementPointer* dim);

/* Text justification of one dimension (item 8 of its edit menu). A
 * step-moved text (a set of type 3016, subtype 12, or an angle 7 or 8
 * recorded as 3021) shifts sideways by whole steps of the default character
 * height: a pick or indicated point gives the steps from the text's place,
 * a key-in (type 3016 only) the steps themselves; the count from the home
 * place (special double 1) stays within -100 to 100, else message 97 and
 * nothing changes. A confirm centres it (count 0; subtypes 9 and 10 step
 * back, 25, 26 and 27 ignore it; 30, 28 and 29 become 1, 2 and 3 with their
 * slot-7 member hidden) and a confirm right after a change puts the place
 * and count before it back. A line-placed text (the other dimensions)
 * goes to the foot of the point on the dimension line and the dimension is
 * re-fitted around it (C_fkdm2_movdim mode 2); a confirm puts it home
 * (C_fkdm1_chgdim mode 10) and the next confirm back. Prompts 71 (the
 * subtypes that cannot be centred), 72, and 73 after a change; masks
 * offer key-ins for type 3016 only, and no confirm to the subtypes that
 * cannot be centred. Waits alternate with and without the preview
 * C_fkdm1_dmjust_rb. Ends with the event of any other action (a pick that
 * gives no position ends too); the traversal selection is put back, and a
 * member hidden by centring is erased. */
QZ_API void C_fkdm1_dmjust(const ElementPointer* dim, int* event);
/* Preview of the justification (event 1 pick, 2 indicate): a copy of the
 * dimension (set, members with their marks and hide bits, type code) gets
 * the move. 1 shown (out[0], the edited dimension highlighted); 0 nothing
 * (no position, the count out of range, a move that fails); 10000 no
 * room; 10001 a copy failed (out[0] the set); 10002 a member add failed
 * (out[0] the set, out[1] the member). */
QZ_API int C_fkdm1_dmjust_rb(int event, void* data, ElementPointer* out);
/* Group justification: message 221 and one confirm-only wait; a confirm
 * puts the text of every shown dimension of the temporary list home and
 * sets *event to 0: line-placed texts without a leader between the ends of
 * their line (or at the middle of an arc, turned along it) with their line
 * extension erased; step-moved texts to count 0 (subtypes 30, 28, 29 lose
 * their slot-7 member and become 1, 2, 3; 9 and 10 step back). Passed
 * over: 3015 sets of subtypes 9, 10, 21, 22, 17, 18, 13, 25 and 26, 3016
 * sets of subtypes 25, 26 and 27. Any other event returns at once with
 * that event. */
QZ_API void C_fkdm1_dmjust_g(int* event);

/* The leader of one dimension's text (item 9 of its edit menu); kind 2
 * when the edit menu runs for the change command, else 1. The leader menu
 * of the creation item (6, 11, 16, 20, 25, 30, 34, 39, 44, 49, else 53)
 * offers item 1 (the end mark; enabled while the dimension has a leader)
 * and item 2 (the leader form of subtypes 9, 10 and 5, 6, which sets
 * DMCM2 word 3 or 4). State 1 (no leader): message 74 with 82 showing the
 * angle, mask 7; state 2 (a leader): 75 and 83, mask 15; state 3 (removed):
 * 76 and 82, mask 15. An indicated point (or a point picked) puts the text
 * on a leader there (C_fkdm1_chgldr mode 1, record: the point, the angle
 * and DMDTA byte 80 in radians); a pick of the dimension flips the leader
 * (mode 5); a confirm runs the state as mode (1 place, 2 remove, 3
 * restore); a keyed angle above 0 and at most 90 (any at most 90 while
 * DMCM2 word 4 is set) becomes the proposal, and in states 2 and 3 moves
 * the leader at once; another angle shows 79; a second value of 0 asks
 * for a horizontal shoulder. A taken angle becomes the default (DMDTA
 * bytes 72). Item 1 in state 2 runs the end-mark choice in window 25
 * (picture n gives mark 0, 3, 14, 15, 13, 1, 9, 11, 31, 17), or through
 * items 1 to 10 of the menu when the window cannot be had; a pick of
 * another 3015 dimension there takes it in hand. At the end, with a
 * switch set, 9 and 10 with a leader become 19 and 20 (and back without
 * one), 5 and 6 become 23 and 24; the switches are cleared, the window
 * closed and the traversal selection put back. *event: the ending event.
 * The caller's pointer is not changed. */
QZ_API void C_fkdm1_dmlead(int kind, const ElementPointer* dim, int* event);
/* Preview of the leader (event 1 or 2, at the cursor): a copy of the
 * dimension (without its old leader when DMDTA word 13 is 0, whose end
 * mark the new leader keeps) gets the leader change mode 1. Results as
 * C_fkdm1_dmjust_rb. */
QZ_API int C_fkdm1_dmlead_rb(int event, void* data, ElementPointer* out);

/* ---- fkdm2: settings dialog ---- */

/* Item 14 of the dimension menu: the settings dialog, windows 49
 * (primary settings), 50 (secondary value), 51 (end marks of dimension lines
 * and leaders) and 52 (prefix texts). Each window fills its fields from the
 * settings (DMDTA, DMCM2) when it opens and writes them back only on its own
 * OK; out-of-range decimals codes (primary and secondary: outside -9999 to 8
 * and 102 to 10100; angles: outside -3 to 3), a text height of 0.0 or
 * less, and a text height or overshoot the model cannot hold (no number, or
 * beyond +-1e9) are ignored, the kept value staying, tolerance texts are cut to 16 bytes, prefix texts to 10.
 * Menu item 14 of column 2 is greyed while the dialog runs. *event := 5 or 6
 * when the user picked a menu item or ended the function while a window was
 * open (every window is closed), 212 when a window or picture menu could not
 * be made, else the last event (10). */
QZ_API void C_fkdm2_dmspec(int* event);

/* ---- fkdm1: change command and automatic dimensioning ---- */

/* The change command: mode 1 from the menu (item 11), 2 from the automatic
 * command, whose pick is pending for the first pass. Traversal classes 1,
 * 2, 3, 5, 4. Each pass: with usable dimensions in the temporary list (mode
 * 1 only) message 219 and a wait for a pick or a confirm (mask 9), else
 * message 16 and a wait for a pick (mask 1). A confirm runs the group edit
 * menu (C_fkdm1_dmedit_g) on the list, highlighted meanwhile; the list is
 * set up again after it. A picked dimension set (3015, 3016) is checked
 * (C_utdim_ckrdiadt; a non-zero answer ends with it) and edited in its edit
 * menu (C_fkdm1_dmedit mode 2, message 17). A confirm there breaks the
 * dimension up: every member that is not hidden is copied (colour and
 * attributes of the set by the inheritance switches 3 and 4), the value
 * text becomes a plain text of its code set (subtype 3 gives 0, below 10 the
 * language's plain subtype, 10 and above one less) without its 0xFF markers
 * (cells 0x00 0xFF of two-byte texts), an empty text none; then the set is
 * deleted with its members. A copy that fails (the model is full) erases
 * the copies made and leaves the dimension untouched; the command then
 * starts again. *out: 0 when a point, line or circle element (type 1, 2,
 * 3) was picked (the pick stays pending); 4 after a break-up in mode 2; 5
 * after a selection outside the menus (mode 2; item 15 of menu 1 selected,
 * mode 1 selects item 11 and goes on); 6 the end; 1 in mode 2 for a pick of
 * another element; any other event that ended a wait or the edit. */
QZ_API void C_fkdm1_dmchng(int mode, int* out);
/* Automatic dimensioning: message 278, pick classes 1, 2, 3, 5, a wait for a
 * pick (mask 1, without the full-model check). While a pick is pending: a
 * dimension set (3015, 3016) goes to the change command (mode 2, DMDTA word
 * 14 at 11 meanwhile, 15 after), which ends the command unless it wrote 0;
 * pick class 1 or 2 (the fourth value of the pick) runs the horizontal and
 * vertical command in its automatic form (C_fkdm1_dmhzvt(0)), class 3 the
 * radius and diameter command (C_fkdm2_dmrdia(0)); either ends the command
 * unless it wrote 1 (the next pick pending). Any other class ends with
 * *out = 0. A first event 5 gives *out = 5, any
 * other first event 6. */
QZ_API void C_fkdm1_dmauto(int* out);

/* ---- fkdm1: tolerances and limits-and-fits classes ----
 *
 * A tolerance or a fit follows the closing value marker (0xFF) of the
 * dimension text; writing one first removes what stood there. Records: two
 * 17-byte fields, the upper (or single) value at offset 0 and the lower at
 * offset 17, each zero-terminated, at most 16 bytes. */

/* The tolerance item of the edit menu for one dimension: menu by DMDTA
 * word 14 (1 59, 2 61, 3 62, 4 63, 5 64, 6 65, 8 67, 9 40, 10 68, else
 * 70), column 2 item 1 the tolerance mode, item 2 the fits mode
 * (C_fkdm1_dmfits; greyed for chamfers, subtypes 11 and 27), column 3 item
 * 1 the pop-up fit table. The mode last used is the mode of the next use.
 * Tolerance mode: message 281 (282 in the change mode of the edit menu), a
 * wait for a pick or a key-in. A key-in without comma is one plus-minus
 * value, with one comma an upper and a lower value (each cut to 16 bytes);
 * a second comma or a double-byte lead byte is refused with message 79, and
 * so is a lone comma (C_fkdm1_settole 300). A pick of a dimension with a
 * negative value (234) or an angle (275) is refused; another pick ends with
 * *event 1. Fits asked for on a chamfer: messages 294 and 298. A failed
 * table read shows 291 (no file) or 292 (a block lacks sizes or classes),
 * a value beyond the table 297 and 298, and the item goes on in tolerance
 * mode. *event: the EventCode that ended it (1, 5, 6 and others). */
QZ_API void C_fkdm1_dmtole(const ElementPointer* dim, int* event);
/* The tolerance item of the group edit menu: menu 70 (column 2 item 2 and
 * column 3 item 1 greyed meanwhile), message 276, waits for key-ins. Each
 * accepted key-in is written (C_fkdm1_settole) into every dimension (3015,
 * 3016) of the temporary list whose value is not negative and which is no
 * angle (subtype 7); a full model stops the walk, another failure shows 79
 * and stops it. A selection outside the menus ends with *event 0; any other
 * event but a key-in ends with it. */
QZ_API void C_fkdm1_dmtole_g(int* event);
/* Writes the tolerance of `count` values (1 or 2) of the record into the
 * dimension text: count 1 with a value "the sign and the value" in the
 * two-byte form (a one-byte text is widened), framed by the height mode of
 * C_utdim_gttoleht(0) ("[" ... 0x16 for 2, 0x15 0x01 ... 0x16 for 3, bare
 * for 1); count 1 without a value removes the tolerance; count 2 the
 * stacked pair upper "$" lower framed by the mode of C_utdim_gttoleht(1)
 * ("[", 0x15 0x01, else 0x15 0x10, closed by 0x16), in the text's own form.
 * Result 0 written; 100 the model is full (the old text kept); 300 count 2
 * with both values empty (nothing written); 1 the dimension has no text. */
QZ_API int C_fkdm1_settole(const ElementPointer* dim, int count, const char* record);
/* The fits mode of the tolerance item: on its first successful use in the
 * run it reads the limits-and-fits table (the path in QZFILE); the user
 * keys a class name (or confirms the one held, or chooses one in the pop-up
 * fit table, column 3 item 1) and its deviations for the dimension's size
 * range are written after the value (C_fkdm1_setfits); an at sign in the
 * name writes it without parentheses; an empty key-in removes the fit.
 * Refused class texts: 296 (badly formed or unknown), 297 (its sub-table
 * does not reach the value), 295 (no deviations for this size); the held
 * text stays. Result: 1 or 2 as the table read failed (one block, no file), 3
 * when the value lies above the largest bound of the sub-table in use,
 * else the result of the last text build (0, or 100 after message 98). The
 * event that ended it is left in *event: 1 another dimension picked, 5 a
 * selection (column -1 or column 2 item 1), 6 and others. */
QZ_API int C_fkdm1_dmfits(const ElementPointer* dim, int* event);
/* Runs pop-up window 116 (the fit table) until a class is chosen or the
 * table is left: *size and *cls := the size range and the chosen class
 * (the highlighted row - 1; -1 when no class was chosen; a select with no
 * row highlighted, or a row past the last class, is ignored). The radio
 * buttons 11 (hole) and 12 (shaft) of group 10 switch the sub-table when
 * it reaches the value (else message 97 and the button goes back); the
 * cancel button (8) leaves the table; picks are checked as in the fits
 * mode. A window that cannot be made leaves the table with *event 0. */
QZ_API void C_fkdm1_dmfitp(const ElementPointer* dim, int* event, int* size, int* cls);
/* Fills window 116 for the dimension: mode 0 builds the list (radio button
 * of the sub-table, label 4 "lower-upper" of the size range, one row per
 * class with its name and deviations), mode 1 rebuilds it only when the
 * size range changed. *size := the size range; `row` (1-based) is
 * highlighted when it is not 0. */
QZ_API void C_fkdm1_dmfitp_setpop(int mode, const ElementPointer* dim, int* size, int row);
/* Writes the fit of class `cls` of the sub-table in use with the record's
 * deviations into the dimension text: both empty removes the fit; an upper
 * deviation "&v" gives the class, "(", the plus-minus form of v (height
 * mode C_utdim_gttoleht(0)) and ")" in the two-byte form; otherwise the
 * class, "(", the stacked pair (mode C_utdim_gttoleht(1)) and ")" in the
 * text's own form; no parentheses while the held class text has an at
 * sign. Result 0 written; 100 the model is full (the old text kept); 1 the
 * dimension has no text. */
QZ_API int C_fkdm1_setfits(const ElementPointer* dim, const char* record, int cls);

QZ_END_DECLS

#endif
