/* QZOVL: overlay management. Exported functions.
 *
 * An overlay drawing lists up to 200 member drawings (members 1 to 200);
 * every loaded member is a model of its own, and exactly one member is
 * active once an overlay is open. The state lives in the common blocks OVLY
 * (member table, qz::OvMemberTable), FKOVY2 and FKOVY3 (named fields in
 * qzincl_ovly.h), which the other libraries read in place and only this
 * library writes. The services below read and change the tables without
 * opening or closing member models (except C_ovut2_ovclear, which closes
 * them all). */
#ifndef QZOVL_H
#define QZOVL_H

#include "qzexport.h"
#include "qztypes.h"

/* One row of a status-set table (a table has 200 rows, row i for member
 * i + 1): six int16 fields. */
typedef struct OvStatusTableEntry {
  int16_t status;   /* member status as in OvMemberEntry; 9 free */
  int16_t priority; /* 1 to 200 */
  int16_t colour;   /* overlay colour */
  int16_t show;     /* 1 shown */
  int16_t plot;     /* 1 plotted */
  int16_t spare;    /* 0 */
} OvStatusTableEntry;

/* One row of a packed status set: four int16 values. */
typedef struct OvStatusRow {
  int16_t member;   /* 1 to 200 */
  int16_t priority; /* 1 to 200 */
  int16_t flags;    /* status << 4, + 3 shown, + 4 plotted */
  int16_t zero;     /* 0 */
} OvStatusRow;

/* A packed status set (1,604 bytes): which member is active and which are
 * shown and plotted, with their priorities. */
typedef struct OvStatusSet {
  int16_t count;          /* rows used, 0 to 200 */
  int16_t reserved;       /* 0 */
  OvStatusRow rows[200];  /* rows 0 .. count - 1 */
} OvStatusSet;

QZ_BEGIN_DECLS

/* ---- ovut2: overlay tables and member queries ---- */

/* Initialises all three blocks: FKOVY2 word 0 = 200, words 1, 2, 3, 4, 6
 * and 488 = 0, word 5 = 1; for entries 0 to 200 load state, not-allocated
 * flag and model word 0 (entry 0's model word is word 7, the overlay
 * drawing's) and the OVLY entry status 9, priority 0, colour 0, show 1,
 * plot 1, spare 0, a blank name and zero reserved bytes; word 690 = the
 * colour mode to start with (C_ovut2_ckovcolr); FKOVY3 bytes 36-37 two
 * blanks, words 10 and 0 = 0. */
QZ_API void C_ovut2_ovinitia(void);
/* Closes the overlay: makes the overlay drawing's model active, closes the
 * model of every loaded member (status not 9 and model word not 0) with
 * C_drm_flclose, then C_ovut2_ovinitia. Members that are not loaded have no
 * model and are not closed; the overlay drawing itself stays open. */
QZ_API void C_ovut2_ovclear(void);
/* Clears a status-set table of 200 rows: every field 0, every status 9. A
 * null table is ignored. */
QZ_API void C_ovut2_ovtblclr(OvStatusTableEntry* table);
/* Writes into *member the first member 1 to 200 whose OVLY status is 1
 * (active), 0 when none is. A null pointer is ignored. */
QZ_API void C_ovut2_getact(int* member);
/* Writes into *model the model number of the active member (FKOVY2 word
 * 7 + n), or the overlay drawing's (word 7) when no member is active. A null
 * pointer is ignored. */
QZ_API void C_ovut2_ovactmno(int* model);
/* Writes the model number of the overlay drawing (FKOVY2 word 7) into
 * *model. No result; cannot fail (a null pointer is ignored). */
QZ_API void C_ovut2_ovparmno(int* model);
/* The model numbers of the members 1 to last used (word 4) whose load state
 * is 1, in member order, into models[0 .. *count - 1]; models must hold 200
 * (it may be null when only the count is wanted). */
QZ_API void C_ovut2_ovflmno(int* count, int* models);
/* Name by model: searches the overlay drawing (word 7) and members 1 to last
 * used for `model`. The overlay drawing gives its 20-character name and its
 * terminator, a member its 20-character name and the zero byte after it (21
 * bytes into name). 0 found; 1 when no loaded model of the overlay is
 * `model` (also for a model number of 0 or below) or name is null, name
 * untouched. */
QZ_API int C_ovut2_gtovpnfn(int model, char* name);
/* Rename by model: the same search; stores the 20 characters of name as the
 * overlay drawing's or the member's name. 0 stored; 1 not found (nothing
 * changed). */
QZ_API int C_ovut2_stovpnfn(int model, const char* name);
/* Reads the stored member list of the overlay drawing: makes its model
 * current, reads at most 200 entries (C_meqry_getovly), makes the model
 * current again that was current before. Result: that of the read (0 read;
 * non-zero nothing read). entries must hold 200. */
QZ_API int C_ovut2_ovlyget(int* count, OvMemberEntry* entries);
/* Stores entries[0 .. count - 1] as the member list of the overlay drawing:
 * makes its model active, stores the list (C_merpl_putovly), makes the
 * active member's model active again. Result: that of the store (0 stored,
 * 1 the model did not become current, 100 model memory full); 1 also for a
 * count outside 0 to 200, nothing stored. */
QZ_API int C_ovut2_ovlyput(int count, const OvMemberEntry* entries);
/* Normalises the stored member list of the current model: an inactive entry
 * (status 0) with a blank name becomes free (9), a purge mark (3) becomes 0,
 * the list is cut after its last entry that is not free and written back.
 * *status: the result of the read when it failed, else of the write. */
QZ_API void C_ovut2_ovchng(int* status);
/* *shown = 0 when the stored list's entry of the member has show 0, else 1
 * (also when the list cannot be read or does not reach the member). */
QZ_API void C_ovut2_ovchksho(int member, int* shown);
/* Checks of member n, tested in this order; the first failing gives the
 * reason: 0x1 n outside 1 to 200: 3; 0x2 a free slot (model 0, status 9):
 * 2; 0x4 not allocated and load state not 2: 1; 0x8 the active member: 4;
 * 0x10 load state 2: 6; otherwise 0. A number outside 1 to 200 gives 3 for
 * any of the table checks 0x2 to 0x10 too, whose tables it lies outside. */
QZ_API int C_ovut2_ovchkdrw(int checks, int member);
/* 0 when the low 16 bits of colour are 0 to 120, -120 to -1 or -1000; else
 * 3. */
QZ_API int C_ovut2_chkclno(int colour);
/* 0 when the low 16 bits of priority are 1 to 200; else 3. */
QZ_API int C_ovut2_chkprty(int priority);
/* 0 for a status-set number 1 to 20; else 1. */
QZ_API int C_ovut2_chksetno(int set);
/* Whether an overlay function can run: 1 when a detail is active
 * (C_meqry_getvdt); else 2 when the model of the active view is a parts
 * model (C_parts_ckpartmd(2, ...)); else 0. */
QZ_API int C_ovut2_chkovin(void);
/* 1 when the model (0: the model of the current drawing window, word 70 of
 * its model-information record) has a parent model (model attribute 2), so
 * is part of an overlay; else 0. */
QZ_API int C_ovut2_chkovmd(int model);
/* The colour mode 0 to 2 to start an overlay with. At the first call the
 * host's FKOVY2 word 690 is taken; when it was 10, 11 or 12 the word is
 * taken again at every call (the mode last chosen carries over), otherwise
 * the first value stays while the library is loaded. Result: the value when
 * 0 to 2, the value - 10 when 10 to 12, else 0. */
QZ_API int C_ovut2_ckovcolr(void);
/* Test hook, never called by the host: puts the private state of
 * C_ovut2_ckovcolr back to its load-time values, so that its next call is a
 * first call again. */
QZ_API void C_ovut2_ckovcolr_reset(void);
/* Gives the model its effective colour (model attribute 4) from colour c:
 * first |c| > 120 (not -1000) is limited to 120 or -120; then by the colour
 * mode (word 690): mode 1 negates c for the active member's model when
 * c > 0 and for another member's when c < 0 (-1000 turning into 0), and
 * gives the active member's colour 0 as -1000; mode 2 gives the active
 * member's model 1 and switches another member's negative colour on; mode 0
 * keeps c. Result: that of C_mltmi_miattr (0 set, 1 the model is not
 * open). */
QZ_API int C_ovut2_ovcolr(int model, int colour);
/* Stores a member's colour (low 16 bits) and, when the member is loaded,
 * applies it to its model (C_ovut2_ovcolr). 0 done; 3 for an invalid colour
 * or member number, nothing changed. */
QZ_API int C_ovut2_chgcolr(int member, int colour);
/* Stores a member's plot flag (low 16 bits); a member number outside 1 to
 * 200 is ignored. */
QZ_API void C_ovut2_chgplot(int member, int plot);
/* Stores a member's priority and, when the member is loaded, passes it to
 * its model (model attribute 5). 0 done; 3 for an invalid priority or
 * member number, nothing changed. */
QZ_API int C_ovut2_chgprty(int member, int priority);
/* Defaults of a new entry for member n (-1: the first free slot): FKOVY2
 * word 1 = n; priority = the largest priority of members 1 to last used,
 * limited to 1 to 199, plus 1; colour = the installation's proposal
 * (CLM_mltcl_QueryOverlayColor(n)) when it is 1 to 120, else n mod 120 with
 * 0 as 120; show 1, plot 1, spare 0. Status and name are the caller's.
 * Nothing happens for -1 without a free slot or n outside 1 to 200. */
QZ_API void C_ovut2_savovy(int member);
/* Every member 1 to last used with status 1 gets status 0; then the member
 * of word 1 (when it is 1 to 200) gets status 1. */
QZ_API void C_ovut2_setact(void);
/* Word 5 = the lowest and word 4 = the highest member whose status is not
 * 9; both stay when there is none. */
QZ_API void C_ovut2_setcur(void);
/* Saves (op 1) or restores (op 2) the active view of the active model
 * around a member switch. *status: first that of making the active model
 * current; op 1: 1 in a detail, else 0 when the active view's identifier was
 * saved (FKOVY3 bytes 36-37, word 10 = 1); op 2: 1 when nothing is saved,
 * else 0 when the saved view, or "PV" when it is missing, was made active
 * (the axis view selected again when the model interface asks for it;
 * word 10 = 0), non-zero when neither exists. A non-zero status clears word
 * 10. */
QZ_API void C_ovut2_ovchkvu(int op, int* status);
/* Full redisplay: clears the drawing windows, resets the display
 * parameters (C_qzprst(2, ...)) and draws the whole model. */
QZ_API void C_ovut2_ovdisp(void);

/* ---- ovut1: overlay completion at drawing call, temporary member ---- */

/* Completes the call of an overlay drawing (the active model, just called):
 * reads its stored member list, calls the shown members (with `callback`,
 * a call callback of the drawing life cycle), picks the active member and
 * writes the list back. Mode bits: 0x1 interactive (messages of block 23,
 * interruption check on counterpart volumes), 0x4 choose no active member,
 * 0x8 members called with life-cycle option 0x80000; the drawing calls use
 * 1, 2 (1 without messages), 9 and 10. 0 complete, nothing changed; 1
 * complete, something changed; 2 no member can be made active (not
 * complete); 3 the member list cannot be read; 80 interrupted by the user
 * (the overlay drawing closed and the overlay state cleared); any other
 * value the code of writing the list back. */
QZ_API int C_ovut1_ovgetpar(int mode, int volume, const char* group, const char* user,
                            int (*callback)(int mode, int volume, const char* group, const char* user,
                                            const char* name, int code, char* password));
/* Adds the temporary member "TEMP" (a new, empty member drawing, started
 * with life-cycle option 0x80000 when the mode has 0x8) in the first free
 * slot or the slot of a member already named "TEMP", makes it active and
 * completes the overlay; *active := the active member. 0 added; 1 not
 * added: the overlay drawing is closed and the overlay tables initialised. */
QZ_API int C_ovut1_tempmem(int mode, int* active);

/* Picks a member when no member is active: calls, in member order, the
 * first member (1 to last used) that exists but is not loaded and not
 * flagged not allocated, and makes it active and shown (the old active one
 * inactive). Mode bits as C_ovut1_ovgetpar (0x1 messages, 0x8 exits).
 * *active := that member, 0 for none. 0 a member was made active; 1 none. */
QZ_API int C_ovut1_purtoact(int mode,
                            int (*callback)(int mode, int volume, const char* group, const char* user,
                                            const char* name, int code, char* password),
                            int* active);

/* ---- ovut2: member model services ---- */

/* Calls member drawing `name` as a model without a window of its own
 * (C_dwgut_dwgcall with window options 0); options get 0x40 added when the
 * symbol interpretation mode is 1 or 3. member is not read. Result: that of
 * the call, 0 loaded (*model set). */
QZ_API int C_ovut2_ovmicall(int member, int drive, const char* group, const char* subgroup, const char* name,
                            int options,
                            int (*callback)(int mode, int volume, const char* group, const char* user,
                                            const char* name, int code, char* password),
                            int32_t* model);
/* Starts a new member drawing `name` without a window (C_dwgut_dwgstart,
 * window options 0). member is not read. Result: that of the start. */
QZ_API int C_ovut2_ovmistrt(int member, int drive, const char* group, const char* subgroup, const char* name,
                            int options, int32_t* model);
/* Shows (show != 0) or hides (0) member n, compared in the low 16 bits.
 * Showing a member that is not loaded or not allocated calls it (0x32000,
 * 0xb2000 with flags bit 8) and gives it parent, colour and priority; the
 * tables are unchanged when that fails. 0 done (also when nothing changes);
 * 4 the active member cannot be hidden (or n is no member); 991 the drawing
 * failed to load (60, 65, 300, 991); another load result as it comes. */
QZ_API int C_ovut2_chgsho(int member, int show,
                          int (*callback)(int mode, int volume, const char* group, const char* user,
                                          const char* name, int code, char* password),
                          int flags);
/* Closes member n's model (C_dwgut_dwgclose); on 0 its load state becomes 2
 * and its model word 0. Result: that of the close (1 for no member). */
QZ_API int C_ovut2_purge(int member);

/* Makes member n the active member: the active model's view is saved,
 * n is shown (called when needed, as C_ovut2_chgsho), becomes active in the
 * tables and its model active and current (checked when it came from an
 * older format; selection lists rebuilt), and the view is restored. With a
 * colour mode other than 0 the colours of the old and the new active
 * member follow the switch (the old one's is put back when the switch
 * fails). 0 switched, or n already active (nothing loaded); 4 n is no
 * member, the view could not be saved or restored (the switch itself
 * stands after a failed restore) or the call failed with 991, 40 or 90;
 * another call result as it comes (the old member stays active). */
QZ_API int C_ovut2_chgact(int member,
                          int (*callback)(int mode, int volume, const char* group, const char* user,
                                          const char* name, int code, char* password),
                          int flags);
/* Reloads a loaded member from its drawing file into a new model that
 * takes the old one's place (the old closed; made active or current again
 * when it was). The target is `active` in mode 0 and `member` in mode 1,
 * where nothing is reloaded when the model's and the file's time stamps are
 * equal. Call options 0xb2000. 0 done or not needed; 10, 80, 1, 200 from the
 * call; 991 any other failure (also a target that is not loaded), the old
 * model kept. */
QZ_API int C_ovut2_ovrecall(int mode, int active, int member,
                            int (*callback)(int mode, int volume, const char* group, const char* user,
                                            const char* name, int code, char* password));
/* Replaces member n's drawing by the drawing `name` (up to 20 characters,
 * blank-padded): mode 0 starts a new drawing under the name, mode 1 calls the
 * existing one. An active member keeps its view and stays active with the new
 * model. 0 replaced; 3 a member already has the name; 1 (mode 1) no such
 * drawing or directory; 90 no privilege; 55 the drawing is an overlay
 * drawing; 6 any other failure of the check or the view, or a load failure
 * 60, 65 or 991; else the load's code. */
QZ_API int C_ovut2_replmem(int mode, int member, const char* name,
                           int (*callback)(int mode, int volume, const char* group, const char* user,
                                           const char* name, int code, char* password),
                           int flags);
/* The replacement itself (no name or existence check): a member that is not
 * loaded or not allocated only gets the name; otherwise the drawing is
 * started (mode 0, options 0x11000) or called (mode 1, 0x32000), 0x80000
 * added for flags bit 8, the old model closed, and a free slot becomes an
 * inactive, shown member. The first member of an overlay (word 4 = 0) gives
 * the overlay drawing its view number, grid and units. 0 done; 6 load
 * failure 60, 65 or 991 (member unchanged); else the load's code. */
QZ_API int C_ovut2_replmdl(int mode, int member, const char* name,
                           int (*callback)(int mode, int volume, const char* group, const char* user,
                                           const char* name, int code, char* password),
                           int flags);
/* Deletes member n: its model is closed and its slot freed. The active
 * member first hands the active status to the first loaded shown member,
 * else the first loaded one, else the first one whose drawing exists
 * (called with 0x32000, 0xb2000 with flags bit 8; started anew with 0x11000
 * or 0x91000 when the call finds no drawing, 1 or 20). 0 deleted; 5 n is
 * the last real member (or no member), no successor could be loaded or made
 * active (a call refused for want of privilege, 90, is such a failure);
 * 200 out of memory while loading the successor. */
QZ_API int C_ovut2_delmem(int member,
                          int (*callback)(int mode, int volume, const char* group, const char* user,
                                          const char* name, int code, char* password),
                          int flags);

/* ---- ovut2 / ovut1: overlay status sets ----
 * Up to 20 sets live in item 5003 of the additional data of the overlay
 * drawing's member-list element (type 3200): word 0 the number of set
 * slots N; per slot a head word (row count, reserved field in bits 16-31)
 * and one word per row (member, priority, flags, 0 in bytes 0 to 3). */

/* Mode 1 packs the table into the record: the rows whose status is not 9,
 * in member order, until the rows reach the member count (FKOVY2 word 2);
 * count := the rows packed. Mode 2 unpacks the record into the table: the
 * table is cleared, and each of the record's rows (count limited to 0 to
 * 200) whose member is 1 to 200 gives that member's row its priority,
 * colour -9999 (none recorded), status flags >> 4, show 1 when flags & 3 is
 * 3, plot 1 when flags & 4; rows naming another member are skipped. 0
 * done; 1 for another mode or a null argument. */
QZ_API int C_ovut2_sbovlydt(int mode, OvStatusTableEntry* table, OvStatusSet* record);
/* Reads set `set` (1 to 20) of the current model, which must be the
 * overlay drawing's, into *record (cleared first). 0 found; 1 not stored
 * (no item, fewer slots, an empty slot, no additional data); 2 a bad set
 * number, no type-3200 element, or a damaged item: a slot up to `set` of
 * more than 200 rows or running past the item; 200 out of memory. */
QZ_API int C_ovut2_retsbov(int set, OvStatusSet* record);
/* Writes *record as set `set` of the current model (the overlay drawing's):
 * the other slots keep their words; a set beyond the stored ones adds empty
 * slots in between; an element without the item gets a new one. 0 stored;
 * 1 not stored (bad number, count 0 or above 200, no element, a damaged
 * old item, a write failure); 100 model memory full; 200 out of memory. */
QZ_API int C_ovut2_rplsbov(int set, const OvStatusSet* record);
/* Applies an unpacked set: makes the member of its first row with status 1
 * active (when it is another member and its slot is not free), then for
 * members 1 to 200, until `count` rows with a status other than 9 have been
 * seen, shows or hides each member whose slot is not free and sets its
 * plot flag and priority; colours and statuses are left alone. *failed :=
 * the member that failed, 0 when none. 0 applied; the switch's result; a
 * show change's result when 1, 10, 80 or 200, else 4. */
QZ_API int C_ovut1_chgstat(const OvStatusTableEntry* table, int count, int* failed);

/* Stores the overlay's state (status, priority, show and plot of members
 * 1 to 200) as set `set` in the overlay drawing, then, with the store
 * option (FKOVY3 word 4) 1, files the overlay drawing (message 35 when
 * filed; a missing directory asks with message 42 and a confirm to create
 * it and files again, 48 when it cannot be made; no space: message 44).
 * The active member's model is active again on return. 0 stored; 10
 * stored, filing failed; 1 not stored; 100 model memory full and 200 out
 * of memory, after the model-full wait. *event: the event of the last
 * wait. */
QZ_API int C_fkov1_statkeep(int set, int* event);
/* Restores set `set`: applies it (C_ovut1_chgstat), stores the member list,
 * redisplays the member list when open and the whole overlay. The active
 * member's model is active again on every return. *failed := the member
 * that failed. 0 restored; 2 the set is not stored or empty; 4 it cannot
 * be read; 200 out of memory; else the result of applying it. */
QZ_API int C_fkov1_statrstr(int set, int* failed);

/* The status-set command (function 6 of menu 2): menu 4 line 1, value 1
 * selects store mode, values 2 to 21 set 1 to 20 (stored in store mode,
 * which then returns to restore mode; restored in restore mode: message 84,
 * or 123 and 84 for a set never stored, or 116 with the failed member and
 * for 4 or 80 message 119). Confirm in store mode switches the store
 * option (prompts 114 and 115). A menu event of another line or any other
 * event ends the command; *event holds it. */
QZ_API void C_fkov1_ovstatus(int* event);

/* ---- ovut1: member changes of show, priority, plot and colour ----
 * Each worker stores the member list into the overlay drawing after its
 * change (the priority worker only when the priority was taken). Member
 * checks are those of C_ovut2_ovchkdrw; a member failing them is skipped.
 * A null member array is taken as no members. */

/* Shows each member passing checks 15 (called with the password-only
 * callback when not loaded). *failed := 1 when a show failed, else 0.
 * Result: that of the last show tried (0 when none). */
QZ_API int C_ovut1_utsho(int count, const int* members, int* failed);
/* Hides each member passing checks 15 (so never the active member). */
QZ_API void C_ovut1_utnsho(int count, const int* members);
/* Files (file = 1) member n's drawing with C_flut_file_cb2, then purges it
 * (purge = 1: its model closed, load state 2). The purge waits for a
 * successful filing: after a failed one the member keeps its model and its
 * unsaved changes. 0 done; 20 (directory missing), 120 (no space) or 200
 * (out of memory) from filing, nothing purged; 992 another filing failure
 * (nothing purged) or n no member. */
QZ_API int C_ovut1_utflpur(int member, int file, int purge);
/* Sets member n's priority. 0 done; 3 priority outside 1 to 200 or n no
 * member, nothing changed. */
QZ_API int C_ovut1_utprty(int member, int priority);
/* Sets the plot flag of each member passing checks 7. */
QZ_API void C_ovut1_utplot(int count, const int* members, int plot);
/* Switches the colour of each member passing checks 7 on (off = 0: -1000
 * becomes 0, a negative c becomes -c) or off (off = 1: 0 becomes -1000, a
 * positive c becomes -c); a colour already so is left alone. */
QZ_API void C_ovut1_utclrmod(int count, const int* members, int off);
/* Gives member n colour c (0 to 120); when n's colour is switched off the
 * new one stays off: c is stored as -c, 0 as -1000. A colour the member
 * tables refuse (C_ovut2_chgcolr 3) changes nothing. */
QZ_API void C_ovut1_utchgclr(int member, int colour);

/* ---- fkov1 ---- */
/* Message 85 with member n's name, shown at once. */
QZ_API void C_fkov1_callmsg(int member);

/* ---- member list window (pop window 85) ----
 * One row per member, nine columns: number, name ("UNDEFINED" for a free
 * slot), state ("A" active, "K" loaded), "SHO"/"NO-SHO", "PLOT"/"NO-PLOT",
 * priority ("0" for the active member), colour magnitude (1000 as "0"),
 * "ON"/"OFF", "NOT ALLOC"; a free slot's cells after the name are empty.
 * Each row is tinted with its member's colour: 0 for a free slot; colour
 * mode 0 the colour when not negative, else 0; modes 1 and 2 the active
 * member 0 (mode 1) or 1 (mode 2), any other the colour's magnitude with
 * colour 0 switched off (-1000) as 0; a colour above 120 (a damaged stored
 * list) tints the row with 120. The row table (FKOVY3 word 10 + r,
 * rows 1 to 200, 0 after the last) names the member of each row: content
 * mode 0 (FKOVY3 word 3) row r for slot r, content mode 1 the shown members
 * that are not free slots, in member order. A member without a row is left
 * alone by every row function. Results of the pop-up calls are not
 * checked. */

/* Opens the window: form 0 from the overlay menu (rows of the content
 * mode; FKOVY2 word 6 := 1, menu-bar item 41 changed, line 2 of menu 2
 * greyed), any other form for another caller (rows of content mode 0).
 * The list colours come from the overlay drawing's colour table (the
 * current model is kept). 0 open; 1 the window could not be made (message
 * box 126 of block 23 shown). */
QZ_API int C_fkov1_ovlston(int form);
/* Closes the window; form 0 also sets FKOVY2 word 6 to 0, refreshes the
 * overlay indicator of the menu bar and enables line 2 of menu 2 again
 * (the menu shown is kept). */
QZ_API void C_fkov1_ovlstoff(int form);
/* Empties the list and fills it again for the current content mode. */
QZ_API void C_fkov1_ovdisplt(void);
/* Rebuilds the row table for content mode `mode` (1 the shown members,
 * any other value every slot); *count := its rows (null allowed). */
QZ_API void C_ovut1_ovlstmem(int mode, int* count);
/* Rebuilds the row table and fills every row: nine cells and the row
 * colour, each column handed to the list in one call. A work block that
 * cannot be had leaves the row table and the list as they are (memory-full
 * flag raised). */
QZ_API void C_ovut1_ovlstdat(int mode);
/* Rewrites the cells of member n's row named by the refresh bits, in bit
 * order: 0x1 column 2 (name) to 0x80 column 9 (not allocated); the row
 * colour is set again before columns 2, 3, 7 and 8. */
QZ_API void C_ovut1_rplovlst(int member, int bits);
/* Gives a member that has just become visible its row: content mode 1
 * rebuilds the table, recolours the rows from the member's new row down,
 * inserts the row there and fills columns 2 to 8; content mode 0 refreshes
 * columns 2 to 8 of its row. */
QZ_API void C_ovut1_addovlst(int member);
/* The row of a member that has left the list: content mode 0 refreshes
 * columns 2 to 9; content mode 1 removes the row (the rows below keep
 * their own members' colours) and rebuilds the table, unless the member
 * still belongs in the table (shown and not free), when nothing changes. */
QZ_API void C_ovut1_delovlst(int member);
/* Several rows may be picked (several != 0; objects 2 and 4 enabled) or
 * one (objects 2 and 4 disabled). */
QZ_API void C_ovut1_setovlst(int several);
/* The objects of a form: form 0 label 17 shown, objects 2, 4, 5, 6 hidden,
 * picking by FKOVY3 word 211, button 7 (content mode 0) or 8 on, window
 * mode 0; other forms label 17 hidden with text 1 (choose mode 0), text 2
 * (choose mode 2) or no text of text block 9, objects 2, 4, 5, 6 shown, one
 * row picked, window mode 1. */
QZ_API void C_ovut1_setlstmd(int form);
/* Scrolls member n's row into view and clears the highlight; with
 * highlight != 0 the row is highlighted. */
QZ_API void C_ovut1_setscrol(int member, int highlight);
/* members[i] := the member of the i-th highlighted row (in row order), for
 * i below count (at most 200); 0 past the highlighted rows. */
QZ_API void C_ovut1_gethino(int count, int* members);
/* Drawing selection for member names on the place drive, group, subgroup
 * (or directory on an operating-system-directory volume), with the
 * retained wildcard and options of selection kind `kind`; pick mode 1 lets
 * the user choose several drawings. Kind 16 lists drawings that can serve
 * as members and first asks whether the place has any (not asked on a
 * counterpart volume). On a choice names[0 .. *count - 1] := the chosen
 * names (21 bytes; directory volumes without the file extension), *count
 * lowered to the number chosen when that is smaller. 0 chosen; 1 nothing
 * chosen; 3 no drawing to choose from; 200 a null argument, or the list
 * memory or the retained settings failed. The list memory is freed on every
 * path. */
QZ_API int C_ovut1_mqzdgmdl(int kind, int pick_mode, unsigned char* drive, char* group, char* subgroup,
                            char names[][21], int* count);

/* ---- overlay function: entry, start, call and member commands ----
 * The commands run in menu and message block 23 and take the event word:
 * they loop on their own prompts and return with the event that ended
 * them in *event (5 a menu selection, 6 the end of the function, ...). */

/* The overlay function (host module entry). Refused in a detail (message
 * 91) or a parts model (102), each after a model-full wait. Enters with the
 * overlay tables initialised when the current drawing is no overlay
 * member (the state of an overlay open elsewhere is given up: one overlay
 * is open at a time), takes the overlay's place from the user settings,
 * offers menu 1 (start or call) until the drawing is a member, then runs
 * menu 2 (choose, add, replace, delete and the other member commands)
 * until the end of the function. Result 1. */
QZ_API int C_fkov1_mainov(void);
/* Starts a new overlay drawing under a keyed name; the current drawing
 * becomes its member 1. Refused: a name equal to the current drawing's
 * (message 87); a stored drawing's name asks for a confirm (86, 87). */
QZ_API void C_fkov1_ovstart(int* event);
/* Calls a stored overlay drawing (keyed name, wildcard or selection
 * dialog); the current drawing joins it as a member (its own slot when it
 * is listed, else the first free one). */
QZ_API void C_fkov1_ovcall(int* event);
/* Start worker: starts `overlay_name` (20 characters) as a new overlay
 * drawing whose member 1 is the current drawing `current_name`. 0 started;
 * else the drawing start's code, nothing changed. */
QZ_API int C_ovut1_utstart(const char* current_name, const char* overlay_name);
/* Call worker: calls the overlay drawing `name` and makes the current
 * drawing `current_name` its active member. 0 called; 1 called, some
 * members failed to load; 2 no free slot for the current drawing; 55 no
 * member list; 80 refused by the password callback; else the call's code
 * (the overlay drawing closed again for 2 and 55). */
QZ_API int C_ovut1_utcallov(const char* current_name, const char* name);
/* Colour mode from menu 2 line 3 (value 1 to 3 = mode 0 to 2): a change
 * gives every loaded member its effective colour anew and redraws. */
QZ_API void C_fkov1_ovmode(int value);
/* Looks the members up again (member list button 5): a known drawing that
 * is gone or has become an overlay drawing is flagged not allocated, a
 * flagged one that is back is unflagged. *changed := 1 when a flag
 * changed (message 95), else 0. */
QZ_API void C_fkov1_ovinit(int* changed);
/* Reports a code for a drawing: kind 0 code 991 message 119, else the file
 * error report; kind 1 (additions) 2 nothing, 3 and 6 messages 130 with the
 * name and 132 or 134, else the file error report and message 5. */
QZ_API void C_fkov1_errmsg(int kind, int drive, const char* group, const char* subgroup, const char* name,
                           int code);

/* The wait of the overlay commands: DLM_attn_attn(mask | 0x40). Handles
 * itself the member list window's buttons (close, clear, re-check, content
 * mode) and menu 2 lines 2 (open the list) and 3 (colour mode) and waits
 * again; ends the wait on a list row (unless several rows may be picked),
 * list button 2, any event of the colour panel (window 55), a menu
 * selection of another line or menu, and every other event. *event := the
 * event that ended it. */
QZ_API void C_ovut1_ovattn(int mask, int* event);

/* Choose: makes a picked member active, filing (mode 0) or reloading (mode
 * 1) the old active member or neither (mode 2); confirm cycles the mode. */
QZ_API void C_fkov1_ovchoose(int* event);
/* Adds members by keyed name or from the selection dialog; a name that is
 * no stored drawing may be started new. */
QZ_API void C_fkov1_ovadd(int* event);
/* Replaces a picked member's drawing (or fills a free slot) by a keyed or
 * chosen name; a name that is no stored drawing may be started new. */
QZ_API void C_fkov1_ovrepl(int* event);
/* Deletes a picked member after a confirm, or the rows picked in the
 * member list at once. */
QZ_API void C_fkov1_ovdel(int* event);
/* Shows a keyed member (called first when not loaded), every loaded hidden
 * member on a confirm, or the picked list rows, and draws them. A failure
 * of the last member shown, keyed or on a confirm, is reported with its
 * error (20 as 1; 200 also ends after the model-full wait); any failure of
 * list rows, and a confirm's earlier failures when its last member showed,
 * are message 127. In the member list
 * window the rows of the members whose show changed are refreshed or
 * added; then rows picked from the list lose their highlight, otherwise
 * the first of those members is scrolled into view. */
QZ_API void C_fkov1_ovsho(int* event);
/* Hides a picked or keyed member (never the active one: message 75), every
 * shown inactive member on a confirm, or the picked list rows. A single
 * member is then filed and/or purged as menu 3 lines 1 and 2 ask (messages
 * 76, 77, 78); a failed filing purges nothing (message 119), a missing
 * directory is created on a confirm. */
QZ_API void C_fkov1_ovnosho(int* event);
/* Gives a picked, keyed or listed member a keyed priority 1 to 200
 * (message 26 otherwise, asked again); the active member's is refused
 * (message 94). */
QZ_API void C_fkov1_ovprty(int* event);
/* Sets the plot flag of menu 5 line 1 on a picked or keyed member, the
 * active member on a confirm, or the picked list rows; nothing is drawn. */
QZ_API void C_fkov1_ovplot(int* event);
/* Switches the colour of a picked or keyed member, the active member on a
 * confirm, or the picked list rows on (menu 6 line 1 value 1) or off, and
 * draws them again. */
QZ_API void C_fkov1_ovclrmod(int* event);
/* Gives a picked, keyed or listed member (the active one on a confirm) a
 * keyed colour 0 to 120 (message 34 otherwise) or one chosen in the colour
 * panel, which a confirm opens; the panel is closed and COLR word 0 put
 * back when the command ends. */
QZ_API void C_fkov1_ovchgclr(int* event);
/* Choose worker: makes member n active after filing (choose mode 0) or
 * reloading (1) the old active member. *old_status: 992 filing failed, 991
 * reload failed, 80 reload stopped, else 0; *new_status: the failure of
 * refreshing or switching to n (10, 80, 1 as they come, else 991), else 0.
 * 0 switched (list stored); 1 the switch failed; 20, 120, 200 from filing;
 * 200 from reloading. */
QZ_API int C_ovut1_utchoose(int member, int* old_status, int* new_status);
/* Add worker: adds names[0 .. count - 1] (21 bytes each) as members in the
 * first free slots, calling (mode 1) or starting (mode 0) each; stops at
 * the first failure (failed := its name; 2 no free slot, else the code of
 * C_ovut2_replmem). members[k] := the slot of the k-th added, *added := how
 * many; the list is stored. */
QZ_API int C_ovut1_utadd(int mode, int count, const char (*names)[21], char* failed, int* members, int* added);
/* Replace worker: C_ovut2_replmem(mode, member, name, ...); on 0 the list
 * is stored. Its result. */
QZ_API int C_ovut1_utrepl(int mode, int member, const char* name);
/* Delete worker: deletes each member that passes the member checks;
 * *active_deleted := 1 when the active member was among them. 0 all
 * deleted; 200 out of memory (kept once reported); 5 another failure
 * (later members are still tried). The list is stored. */
QZ_API int C_ovut1_utdel(int count, const int* members, int* active_deleted);

QZ_END_DECLS

#endif
