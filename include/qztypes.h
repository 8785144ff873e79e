/* Types that travel between the libraries of the system and the host. */
#ifndef QZTYPES_H
#define QZTYPES_H

#include <stdint.h>

/* An element of a drawing model: the model number and the 1-based header
 * index of the element's header (12k + 1; 0 means none or the end of a
 * walk). Always passed by address. */
typedef struct ElementPointer {
  int32_t model; /* model number */
  int32_t index; /* header index, 12k + 1, or 0 for none */
} ElementPointer;

/* The header of an element read or written whole: type, subtype, shown flag,
 * line style, line width, colour, line-end mark of the start and of the end;
 * callers pass an int32_t array of QZ_HEADER_VALUES. */
enum { QZ_HEADER_VALUES = 11 };

/* The 86-word model-information record that the drawing-window manager
 * takes by value in its page operations: word 70 the model number, word 74
 * the detail number (1 to the number of details for a detail page, 0 for
 * the main page); the other words belong to the window manager. */
typedef struct DwmModelInfo {
  int32_t w[86];
} DwmModelInfo;

/* One entry of the overlay member table OVLY (52 bytes, byte exact: the
 * other libraries read the table in place). Member n is entry n, 1 to 200;
 * entry 0 is never a member. The stored member list of an overlay drawing
 * keeps the same layout, 13 words per entry. */
typedef struct OvMemberEntry {
  int16_t status;              /* bytes 0-1: 9 free slot, 0 inactive, 1 active, 3 purge (stored lists only) */
  int16_t priority;            /* bytes 2-3: 1 to 200; 0 in a free slot */
  int16_t colour;              /* bytes 4-5: overlay colour 0 to 120; negative: switched off (-1000 for 0) */
  int16_t show;                /* bytes 6-7: 1 shown, 0 not shown */
  int16_t plot;                /* bytes 8-9: 1 plotted, 0 not plotted */
  int16_t spare;               /* bytes 10-11: always 0 */
  char name[20];               /* bytes 12-31: drawing name, blank-padded, no terminator */
  unsigned char reserved[20];  /* bytes 32-51: zero; byte 32 ends the name when it is copied with 21 bytes */
} OvMemberEntry;

/* Status of every store and copy of the model interface. */
enum { QZ_STORE_OK = 0, QZ_STORE_FULL = 100 };

/* The fourteen parameters exchanged by the text services: reals 0 to 4 as
 * 32-bit floats (real 0 the text height), then integers 0 to 8 (integer 0
 * the angle in tenths of a degree, 5 the justification, 6 the leader
 * style). */
typedef struct TextParameters {
  float reals[5];   /* words 0 to 4 */
  int32_t ints[9];  /* words 5 to 13 */
} TextParameters;

/* One entry of a model's width table as callers exchange it: the use
 * count, then the width. A width of exactly 0.0 marks a free entry. */
typedef struct WidthTableEntry {
  int32_t count; /* use count */
  double width;  /* width value */
} WidthTableEntry;

/* Two widths are the same width when they differ by less than this. Every
 * search of a width table uses it. */
#define QZ_WIDTH_TOLERANCE 0.0009

/* One drawing window of a drawing's window queue, as the drawing-window
 * manager hands it out (DWM_mwh_GetQueueData) and the window-queue service
 * opens it (C_queue_openwdw): 72 bytes, byte exact. A window whose width or
 * height is 0 takes no place in a layout of windows. */
typedef struct WindowQueueEntry {
  int32_t page;      /* bytes 0-3: page shown, 0 the main page, n detail page n */
  int32_t unused;    /* bytes 4-7: not set or read by the window functions */
  double x;          /* bytes 8-15: x of the window's position */
  double y;          /* bytes 16-23: y of the window's position */
  double width;      /* bytes 24-31 */
  double height;     /* bytes 32-39 */
  double centre_x;   /* bytes 40-47: window centre x (model coordinates) */
  double centre_y;   /* bytes 48-55: window centre y */
  double rotation;   /* bytes 56-63: window rotation, radians */
  double scale;      /* bytes 64-71: window scale */
} WindowQueueEntry;

#ifdef __cplusplus
#include <cstddef>
static_assert(sizeof(WindowQueueEntry) == 72, "a queue entry is 72 bytes");
static_assert(offsetof(WindowQueueEntry, x) == 8 && offsetof(WindowQueueEntry, width) == 24 &&
                  offsetof(WindowQueueEntry, centre_x) == 40 && offsetof(WindowQueueEntry, scale) == 64,
              "queue entry fields at their bytes");
#endif

#endif
