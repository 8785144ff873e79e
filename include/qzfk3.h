/* QZFK3: corner, chamfer and offset functions. Exported functions.
 *
 * Elements are offset in the current model; the new element is stored
 * through the model interface (it joins the work list, so the callers can
 * take it back). The switches of OFCM1 (words 6 copy attributes, 7 offset
 * function running, 8 inherit) and ELPUTL word 0 (similar ellipses) decide
 * how attributes are given and how ellipses are offset. */
#ifndef QZFK3_H
#define QZFK3_H

#include "qzexport.h"
#include "qztypes.h"

QZ_BEGIN_DECLS

/* Single-element offset. Makes a parallel copy of `element` (left
 * unchanged) and stores it in the current model.
 *   mode: 0 the side is that of points[0..1] (a point on the negative side
 *     negates *distance, which comes back signed); 1 the copy passes
 *     through points[0..1] (*distance := the distance found); 2, 3 the
 *     distance as given (lines along their normal, arcs outward, texts and
 *     curves to the left of their direction, multi-lines along the normal
 *     of the reference segment); 6 lines and arcs as 0, the others as 2.
 *   points: reals 0-1 the side or through point; reals 2-3 the pick point
 *     of a multi-line (its picked segment).
 *   Types: line 2, arc or circle 3, text 1000 (payload of at most 150
 *   words), curve 15 (not subtype 3; an ellipse of subtype 1 becomes a
 *   similar ellipse while ELPUTL word 0 is set, else an offset curve of
 *   subtype 2 on the first base curve with the summed offset, registered
 *   in the base's offset group), multi-line 21 (at most 400 points).
 *   *made := the new element.
 *   *status: 0 stored (and given its attributes as OFCM1 asks); 1 type
 *     not handled, offset curve without base, no multi-line segment at the
 *     pick point, text or multi-line beyond its limit, or (copy-attributes
 *     step) the source's width not read or the user style not written; 2
 *     no copy possible (radius not above 1e-6, no foot on the curve, ends
 *     not found, inward offset of a curve beyond its limit, element may
 *     not be changed, group registration refused, similar ellipse below
 *     the resolution); 3 the store failed (model full), the group
 *     registration reported 100, the inheritance failed (the copy erased
 *     again) or the user width was not written.
 *   Store-mode bracket 6 is opened around the store when OFCM1 word 7 is 0
 *   or (word 7 set, word 8 0, word 6 set), and closed on every return. */
QZ_API void C_fkof1_offutl(int mode, const ElementPointer* element, double* points, double* distance,
                           ElementPointer* made, int* status);

/* Inherited attributes of `made`, an element made from `source`, by the
 * inheritance switches (C_styl2_gtinhert 0 style, 1 width, 2 table width,
 * 3 colour, 4 attribute links) and the current MODAL and LWLS2 settings;
 * with OFCM1 word 7 at 0 the source's line-end marks too. *status 0 done;
 * otherwise the failing style, width or attribute-link step's status, and
 * `made` is erased again. */
QZ_API void C_fkof1_cpinhert(const ElementPointer* source, const ElementPointer* made, int* status);

/* The offset function entry, called by the host when the user chooses the
 * offset function. Opens menu and message block 10, sets the traversal
 * mode (again after every menu selection outside the function's menus),
 * reads menu 1 (column 1, item 1 selected when none is) and menu 2 (column
 * 1 normal or chain offset, 2 both sides, 3 continuous, 4 item 2 inherit
 * (column 5 greyed), 5 item 1 copy attributes) into OFCM1 and OFCM2, and
 * runs the normal or chain offset command until one ends the function.
 * OFCM1 word 7 is 1 and ELPUTL word 0 the similar-ellipse parameter only
 * while it runs. A keyed distance the model cannot hold (beyond +-1e9, as
 * keyed or once scaled) is refused with message 11 and the kept one stays;
 * an offset any copy of which would lie beyond the model's values (for a
 * line or an arc every real it stores, a line's distance from the origin
 * too) is refused with message 11 and every copy it made taken back. The
 * kept measure switch of the continuous offset (OFCM1 word 1) is read by
 * its parity, and its toggle at the first prompt gives 0 or 1. Returns 1. */
QZ_API int C_fkof1_mainof(void);

/* The corner function entry, called by the host when the user chooses the
 * corner function. Opens menu and message block 9, copies the settings of
 * the last use (CNCOM bytes 0-39: chamfer angle, 0.7853982 before the first
 * use; chamfer distance and fillet radius, 0.0 before it) into CNCOM, saves
 * the traversal selection and sets the function's own, then shows menu 1
 * and runs the command of its column-1 item (2 chamfer, 3 corner modify)
 * until one ends the function with event 6. With no item selected it shows
 * message 9 and waits for a menu selection or the end (mask 0). A keyed
 * fillet radius or chamfer distance the model cannot hold, as keyed or
 * once scaled by the view, is refused and the kept one stays. A corner
 * whose point, arc or trimmed line ends (a line's parameter there too)
 * would lie beyond the model's values is not made: the fillet and corner
 * modify show message 18, the chamfer and the slot corner message 19, and
 * the elements stay as they were. On the way out the settings go back into
 * the save area, the traversal selection is restored and both blocks are
 * closed. Returns 1. */
QZ_API int C_fkcn1_maincn(void);

QZ_END_DECLS

#endif
