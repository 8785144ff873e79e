/* QZWN: the window functions. Exported functions.
 *
 * The host enters the function through C_fkwn1_mainwn (menu and message
 * block 22); other modules call the window services. Every service works on
 * the current drawing window's model-information record of the
 * drawing-window manager (words 70 model, 74 page, 75 expose value, 76 draw
 * argument, 78-85 centre x, centre y, rotation and scale as doubles): it
 * reads the record, changes some words and writes it back whole. Writers
 * keep the scale between 0.001 and 9999. Points are two doubles in model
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
 * returns the redraw's result (0 failed; also 0 for a null argument, with
 * nothing changed). No message is shown. */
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
 * result (0 for a null offset, nothing changed). */
QZ_API int C_fkwn1_winofst(const double offset[2]);
/* Zooms by `factor` (scale x factor, limited) about `point`, given in
 * device coordinates: the model point shown there before is shown there
 * after. Redraws and refreshes the status message. A null point or a factor
 * that is no positive number changes nothing. */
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
 * the previous window back. The outline is erased on every path. Returns 3
 * when the user ended the function (window put back), else 0. */
QZ_API int C_fkwn1_radar(void);

QZ_END_DECLS

#endif
