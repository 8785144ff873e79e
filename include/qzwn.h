/* QZWN: the window functions. Exported functions.
 *
 * The host enters the function through C_fkwn1_mainwn (menu and message
 * block 22); other modules call the window services. Every service works on
 * the current drawing window's model-information record of the
 * drawing-window manager (words 70 model, 74 page, 75 expose value, 76 draw
 * argument, 78-85 centre x, centre y, rotation and scale as doubles): it
 * reads the record, changes some words and writes it back whole. Writers
 * keep the scale between 0.001 and 9999, and a scale the record holds
 * outside them is read held to them (below 0.001: 0.001; above 9999:
 * 9999; no number: 1.0); likewise a centre coordinate beyond the model's
 * range (+-1e9) is read as the limit (no number: 0) and a rotation that is
 * no number as 0; C_fkwn1_mainwn writes a window so held back once when it
 * starts. A window whose centre lies beyond the model's range or whose
 * rotation is no number (keyed, indicated, computed or saved) is refused
 * by every writer: nothing is written and the window stays as it was.
 * Points are two doubles in model
 * coordinates unless said otherwise; angles are radians. All functions run
 * on the host's thread. */
#ifndef QZWN_H
#define QZWN_H

#include "qzexport.h"
#include "qztypes.h"

QZ_BEGIN_DECLS

/* ---- fkwn1: function entry and menu ---- */

/* The module entry, called by the host with no arguments: opens block 22,
 * saves and sets the traversal, greys the items that cannot run (window to
 * plot frame without plot data, a type-3300 element with a positive first
 * word or with a detail active; view in a parts model or with a detail
 * active; window to group unless the temporary list's first element lies in
 * the current view and part), runs the menu loop until the user ends the
 * function, restores the traversal and the current model, enables the three
 * items again and closes the blocks. Column 1 items 1 to 6 are modes that
 * run again whenever nothing else is pending; column 4 fits the window to
 * the temporary group (1), the plot frame (2) or all elements (3). A
 * failed redraw shows message 1. Always returns 1. */
QZ_API int C_fkwn1_mainwn(void);
/* Shows the model size: message 31 of the open block with the two
 * integers of display code 1 (model type 3 with V2V3MD byte 24036 set),
 * else message 30 with those of code 2 (type 3), 3 (another type with the
 * application list check answering 10000) or 4. */
QZ_API void C_fkwn1_mdlsiz(void);

/* ---- fkwn1: window utilities ---- */

/* Fits the window to a rectangle of `size` (width, height) around
 * `centre`, showing the model direction `direction` along the window's
 * horizontal axis (rotation := -direction); mode not 0 adds a 10 % margin.
 * When the needed scale lies outside 0.001 to 9999 the limiting scale is
 * taken and the centre is left as it was. Writes the record and redraws;
 * returns the redraw's result (0 failed; also 0, with nothing changed, for
 * a null argument, a centre beyond the model's range or a direction that
 * is no number). No message is shown. */
QZ_API int C_fkwn1_winrct(int mode, const double centre[2], double direction, const double size[2]);
/* *factor := the factor by which `scale` must be multiplied for the
 * current window to show a rectangle of `size`: height / window height when
 * the rectangle is relatively taller than the window, else width / window
 * width; limited so that factor x scale stays in 0.001 to 9999. Result 1
 * within the limits, 0 when limited (or for a window of no size or a null
 * argument: factor 1). */
QZ_API int C_fkwn1_fillscl(const double size[2], double scale, double* factor);
/* The box of corners p1 and p2 along the axes of a window of `rotation`:
 * centre := the middle, size := width and height along the window's
 * horizontal and vertical axes (both >= 0). */
QZ_API void C_fkwn1_calbox(const double p1[2], const double p2[2], double rotation, double centre[2],
                           double size[2]);
/* Window to all elements of the active view that the traversal classes 1
 * to 6 admit, with a 10 % margin and rotation 0; the traversal is saved and
 * restored around the extent query. Returns 0 when there is no extent or the
 * redraw failed, else the redraw's result. */
QZ_API int C_fkwn1_winall(void);
/* C_fkwn1_winrct(0, centre, direction, {width, height}) and the status
 * message refresh; returns the redraw's result. */
QZ_API int C_fkwn1_winrect(const double centre[2], double direction, double width, double height);
/* Moves the window centre by `offset` and redraws; returns the redraw's
 * result (0 for a null offset or a centre beyond the model's range,
 * nothing changed). */
QZ_API int C_fkwn1_winofst(const double offset[2]);
/* Zooms by `factor` (scale x factor, limited) about `point`, given in
 * device coordinates: the model point shown there before is shown there
 * after. Redraws and refreshes the status message. A null point, a factor
 * that is no positive number, or a zoom that would centre the window
 * beyond the model's range changes nothing. */
QZ_API void C_fkwn1_winsize(const double point[2], double factor);
/* The window as an axis record: centre x, centre y, cos and sin of the
 * negated rotation, scale. */
QZ_API void C_fkwn1_getwax(double axis[5]);
/* The update question of the offset function: message box 29 of block 22;
 * button 1 keeps the new elements (C_mgqry_update(1)), button 2 takes them
 * back (C_mgqry_update(0)), any other changes nothing. Returns the button
 * code. */
QZ_API int C_fkwn1_wndoff(void);
/* The rubber-band callback of a dragged box (armed with
 * DLM_smart_rubber(2, C_fkwn1_rbdspwin, first corner)): for event 2 it
 * stores into outlines[0] the frame of the window the box would give and
 * into outlines[1] the box itself along the window's axes (temporary type-21
 * elements) and returns 2; when a store fails it erases what it stored and
 * returns 10000 (nothing named). Any other event, a null argument or a
 * window of no size: 0, nothing stored. Reads the record, never writes it. */
QZ_API int C_fkwn1_rbdspwin(int event, void* first_corner, ElementPointer* outlines);
/* The overview window: fits the window to all elements keeping its
 * rotation, outlines the previous window and opens pop window 5; a pick
 * centres the window there, an indication and a second one fit the window
 * exactly to the dragged box (rubber band meanwhile); anything else puts
 * the previous window back (a pick beyond the model's range too). The
 * outline is erased on every path. Returns 3 when the user ended the
 * function (window put back), else 0. */
QZ_API int C_fkwn1_radar(void);

/* ---- fkwn1: window commands (menu column 1) ----
 *
 * Each command prompts, then waits in a loop (mask 15: picks, indications,
 * key-ins, confirmations; the view command 13, without indications) and
 * changes the window after each action, until a menu selection (5) or the
 * end of the function (6) arrives, which it returns. A change is written
 * into the record and redrawn (message 1 when the redraw fails); scales
 * stay within 0.001 and 9999; a change that would centre the window beyond
 * the model's range is refused (window as it was, nothing redrawn, no
 * message). */

/* Move: a pick centres the window on the point the pick stands for, an
 * indication on the indicated point (message 6), a key-in sets keyed
 * window values, a confirmation centres on the active view's origin. */
QZ_API int C_fkwn1_wnmove(void);
/* Size: message 2 shows the scale before each wait. A pick centres the
 * window; an indication at offset d above the centre along the window's
 * vertical axis (half height h) gives scale 9999 for d >= h, s h/(h - d)
 * above the centre, s (h + d)/h at or below it; a key-in sets keyed window
 * values; a confirmation scale 1.0. */
QZ_API int C_fkwn1_wnsize(void);
/* Box: two indications (a rubber band between them) fit the window
 * exactly to the box along its axes, keeping the rotation, and keep the
 * window before as the previous one; a confirmation then swaps the window
 * and the previous one (prompt 9 while one is held), else sets scale 1.0.
 * A pick centres, a key-in sets keyed window values; both forget the
 * previous window. Any event but an indication in the wait for the second
 * corner ends the command with that event. */
QZ_API int C_fkwn1_wnbox(void);
/* Zoom: a pick centres the window on the picked element's rectangle at
 * the zoom factor (WNCOM words 16-17), or fits it with a 10 % margin and
 * rotation 0 while the fit flag (word 18) is set; no rectangle: message
 * 27, window unchanged. Message 18 shows the zoom factor as the zoom takes
 * it (held to 0.001-9999, no number 1.0). An indication centres there at the zoom factor (1.0
 * with fit). A key-in sets the window (1 value the scale, 2 the centre, 3
 * both). A confirmation opens the zoom setting: then a key-in sets the zoom
 * factor (clamped; fit off; nothing redrawn) and a confirmation turns fit
 * on. */
QZ_API int C_fkwn1_wnzoom(void);
/* Turn: the rotation is set so that the given direction runs along the
 * window's horizontal axis: a picked straight line (fourth pick value 2,
 * the line the element under the pick; picked again: half a turn more, and
 * the window is centred on the line's displayed part), the direction from
 * the centre to another pick or to an indication, a keyed angle (degrees;
 * above 180 taken as negative; message 21 with degrees, minutes and
 * seconds) or, on a confirmation, the active view's direction. */
QZ_API int C_fkwn1_wnturn(void);
/* View: fits the window (10 % margin, rotation 0) to all elements of a
 * view: a picked element's view, a keyed identifier of up to two
 * characters (upper-cased, blank-padded; unknown: message 23) or, on a
 * confirmation, the active view; in overlay mode a picked or keyed view
 * the overlay refuses shows message 28. Saves and restores the traversal.
 * Returns 0 when the view has no extent. */
QZ_API int C_fkwn1_wnview(void);
/* Keyed window values into *record: up to three reals, 1 the scale, 2 the
 * centre (messages 3 and 4; converted from the active view's axis system
 * to model coordinates), 3 the centre and the scale; the scale is clamped.
 * A keyed centre beyond the model's range is written as keyed; every
 * window writer then refuses the record, so the key-in leaves the window
 * as it was. A null record is ignored. */
QZ_API void C_fkwn1_wnmovex(DwmModelInfo* record);
/* *point := the point a pick of `element` stands for: a point (type 1) or
 * type 2005 its first two reals (messages 3 and 4 with them), a straight
 * line (2) the middle of its displayed part; any other element leaves the
 * point. Null arguments are ignored. */
QZ_API void C_fkwn1_fkwnsel(const ElementPointer* element, double point[2]);

/* ---- fkwn1: saved windows and screens ----
 *
 * The drawing's work-station element (model-header type 3017; payload in
 * reals: windows 1 to 7 at real 4(n - 1) as centre x, centre y, rotation,
 * scale, a scale of 0 or less undefined; screens 1 to 4 at real
 * 28 + 23(n - 1) as layout code, fractions a and b times 100 and four
 * viewports of page and window state). In overlay mode the target drawing
 * is made active around the work; the active model is restored. */

/* Define: message 24, then a menu selection saves the window into slot
 * `item` (column 2) or the arrangement of the drawing windows into screen
 * `item` (column 3; restored at once in its exact layout), message 25 when
 * saved. 0 after a save or a refused save; 100 without a work-station
 * element; 6 when the user ends the function; 5 for a selection outside
 * columns 2 and 3. */
QZ_API int C_fkwn1_defwst(void);
/* Applies saved window `slot` (1 to 7; any other value refused: nothing
 * changed, 0): an undefined window gives centre (0, 0), rotation 0, scale
 * 1.0; exposes the window again. A saved window centred beyond the
 * model's range or whose rotation is no number is refused: nothing
 * changed, 0. 0; without a work-station element the
 * event of a wait for a menu selection or the end. */
QZ_API int C_fkwn1_aplwst(int slot);
/* Restores saved screen `slot` (any value outside 1 to 4 means 1) with
 * C_fkwn1_rstvport; its result, 100 without a work-station element. */
QZ_API int C_fkwn1_aplsrn(int slot);

/* ---- fkwn1: screen restore and viewport layout ----
 *
 * Layout space is the unit square; a rectangle is (x0, x1, y0, y1), y
 * growing downwards (upper means smaller y). Layout codes 1 (one window),
 * 2 (two side by side, a the left share), 3 (two stacked, b the upper
 * share), 4 to 7 (three: a column of two left of a full-height window, a
 * full-height window left of a column of two, a row of two above and
 * below a full-width window), 8 (2 x 2). */

/* Reads saved screen `screen` (1 to 4) of the work-station element: the
 * viewport count and, per viewport, page (int32[4]), rectangle (4 x 4
 * doubles) and window state (4 x 4 doubles); viewports with a negative page
 * are left out. 0 read; 300 screen outside 1 to 4 or no type-3017
 * element; 4 no screens held (56 words or fewer, or a record too short for
 * the screen), code 0 or 9 to 11, a split fraction the code uses (saved
 * real 1 or 2 / 100) that is no number strictly between 0 and 1 (a damaged
 * screen), or every viewport left out; 600 a code below 0, above 11 or no
 * number. A viewport whose saved window state holds a value that is no
 * finite number, or a scale outside 0.001 to 9999, gets the default state.
 * Unread places keep the defaults (page 0, the whole square, centre (0, 0),
 * rotation 0, scale 1.0). */
QZ_API int C_fkwn1_getvpdat(const ElementPointer* element, int screen, int32_t pages[4], int* count,
                            double rectangles[16], double windows[16]);
/* Restores saved screen `screen`: closes the drawing's other windows and
 * detail pages, reopens one window per viewport in its rectangle (the main
 * page's first) and the page that was active, with no size, when the
 * screen does not show it, and makes that page active again (the main
 * page when it is gone). This contract holds for every caller, also the
 * drawing-window call of a drawing (screen 1). 0 restored; the non-zero
 * result of C_fkwn1_getvpdat (nothing changed); 1 when the window-queue
 * service refused the windows. */
QZ_API int C_fkwn1_rstvport(const ElementPointer* element, int screen);
/* The layout code that best describes n window rectangles (n 1 to 4; 0
 * otherwise, nothing filled), the split fractions (a, b) as area shares
 * within 0.23 and 0.77, and per window its layout position (int32[n]).
 * Three windows are read as rows (codes 6, 7) when one of them spans the
 * whole width of the three, else as columns (codes 4, 5). */
QZ_API int C_fkwn1_vpcalc(int n, const double rectangles[], double fractions[2], int32_t positions[]);

QZ_END_DECLS

#endif
