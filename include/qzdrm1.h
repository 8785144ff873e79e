/* QZDRM1: drawing resource management. Exported functions. */
#ifndef QZDRM1_H
#define QZDRM1_H

#include "qzexport.h"
#include "qztypes.h"

QZ_BEGIN_DECLS

/* ---- drm: drawing life cycle ---- */

/* Closes the drawing model `model`: makes the active model (MD word 3)
 * current, then closes `model` in the table of open models. 0 closed; 1
 * when the table refuses (the model is not open). */
QZ_API int C_drm_flclose(int model);

/* Callbacks of the drawing life cycle. Mode 1 reports the final code (0
 * success; the answer is not read), mode 2 (call) asks for the password of
 * a drawing that has one (0 goes on, any other answer stops), mode 0
 * (filing) asks what to do about a drawing already stored (0 check again
 * with the name the callback put in the 21-byte name buffer, 1 stop, 2
 * overwrite, others overwrite after the drawing-count check). The password
 * field holds the stored 8-byte password (9 bytes, zero-filled). A null
 * callback skips the reports and stops at every question. */
typedef int (*QzCallCallback)(int mode, int volume, const char* group, const char* user, const char* name,
                              int code, char* password);
typedef int (*QzFileCallback)(int mode, int model, int volume, const char* group, const char* user, char* name,
                              int code, char* password);

/* Starts a new drawing `name` (up to 20 characters) of the place volume,
 * group (4), user or directory (255) in a new model (*model; on entry the
 * model number the start check exit is told). Option bits: 0x1 large model,
 * 0x2 colour set-up, 0x4 parameter reset, 0x8 drawing parameters, 0x10
 * symbol set-up, 0x20 selection reset, 0x80 leave the new model active
 * only, 0x100 set list reset, 0x200 overlay tables reset, 0x800 keep the
 * parts model, 0x1000 hide the active view's axis, 0x10000 privilege check,
 * 0x80000 start exits (not on counterpart volumes). 0 and the new model,
 * marked unchanged, without time stamp, current (with 0x80 active only,
 * the model current at entry staying current); else no
 * model is left open and *model is 0: 52 an operating-system-directory
 * volume while the file options' model type is not 3, 60 host or path part
 * missing, 81 the check exit vetoed or its program could not be started,
 * 90 no privilege, the reader's codes. Nothing is reported; an after exit
 * whose program cannot be started queues warning 82 (C_errut_warning_set)
 * and the start keeps its result. A null model pointer gives 60. */
QZ_API int C_drm_flstart(int volume, const char* group, const char* user, const char* name, int options,
                         int32_t* model);
/* Calls the stored drawing `name` into a new model (*model; on entry the
 * model number the call check exit is told). Option bits as the start's
 * 0x1, 0x4, 0x8, 0x10, 0x20, 0x80, 0x200, 0x800, 0x10000 and: 0x2 default
 * colour table and colour set-up, 0x40 symbol set-up, 0x2000 refuse an
 * overlay drawing (55), 0x8000 keep the parts data as read, 0x20000
 * directory check (20, 60, 99), 0x80000 call exits (the check exit not on
 * counterpart volumes), 0x400000 no connection check. A counterpart
 * drawing is converted into a work drawing first, loaded and the work
 * drawing deleted. Each failure but 60 (host, path part or connection),
 * 80 (the password question refused, or no callback to ask) and 81 (a
 * check exit's veto, or a check exit whose program cannot be started) is
 * reported in mode 1; a drawing without password reports 0 before its
 * model is prepared, one with a password is asked in mode 2 instead. 0 and
 * the new model, with the stored drawing's time stamp (when it cannot be
 * read, six values of -1, which no stored stamp equals, so that filing
 * asks the time-stamp question) and its password moved into the model
 * table; else no model is left open and *model is 0. An after exit whose
 * program cannot be started queues warning 82. A null model pointer gives
 * 60. */
QZ_API int C_drm_flcall(int volume, const char* group, const char* user, const char* name, int options,
                        QzCallCallback callback, int32_t* model);
/* Files the drawing of `model` as `name` (room for 20 bytes: a new name the
 * callback gave is copied back after a successful store) on the place.
 * Option bits: 0x100 set list reset, 0x4000 refuse a current-type model on
 * counterpart (592) and access-mode-1 native volumes (51), 0x10000
 * privilege values, 0x20000 directory check, 0x40000 verify (with QZPF2
 * word 27), 0x80000 file exits, 0x100000 compressed store, 0x400000 no
 * connection check. A stored drawing is asked about in mode 0 (flags 0x1
 * time stamps differ, 0x2 password missing or different, 0x8 / 0x10
 * security '3' / '4'); a failing existence check is reported and returned,
 * never taken for "not stored". The space check measures the filed model.
 * 0 filed and reported (the model then has the stored stamp, or six values
 * of -1 when it cannot be read, as after a call); 60 host or path part
 * missing, 80 stopped at the question (or no callback), 81 the check exit
 * vetoed or its program could not be started: not reported; every other
 * code reported: 20, 60, 99 directory, 51, 592, 593, 90, 110, 120, 130,
 * 131, 200, 70 verification, 901 raster data, the writer's and the
 * conversion's codes. An after exit whose program cannot be started queues
 * warning 82. The models current and active at entry are current and
 * active again on return. */
QZ_API int C_drm_flfile(int model, int volume, const char* group, const char* user, char* name, int options,
                        QzFileCallback callback);

/* ---- drm: user settings ----
 * The identity of the logged-in user and the default places of drawings,
 * one set per process, filled by the host after the login. The fields are
 * fixed-width and blank-padded by the setters (user ID 8, password 8, group
 * 4, subgroup 6, directory 255, extension 4 bytes), zero-filled by
 * C_drm_cfinit, all zero when the library is loaded. Setters take a
 * zero-terminated text (null: empty) and return 0. Each text getter returns
 * its own buffer, overwritten by its next call: copy the text before calling
 * the same getter again. A changed user ID or password (and C_drm_cfinit)
 * empties the cache of granted privilege checks. */

/* Zero-fills user ID, password, group, subgroup and directory, sets both
 * default volumes to 0 and copies the system flag word of QZFILE (byte
 * 1284) unchanged; the extension keeps its value. 0. */
QZ_API int C_drm_cfinit(void);
/* User ID and password: blank-filled, then the first min(length, 8)
 * characters. 0. */
QZ_API int C_drm_cfsuid(const char* text);
QZ_API int C_drm_cfspsw(const char* text);
/* System flag: 1 for value 1 (drawings in operating-system directories by
 * default), else 0. 0. */
QZ_API int C_drm_cfssys(int value);
/* Native default volume and default volume of operating-system directories
 * (volume ids, kept as one byte). 0. */
QZ_API int C_drm_cfsdrv(int volume);
QZ_API int C_drm_cfsdrv_os(int volume);
/* Group (4), subgroup (6), operating-system directory (255) and file
 * extension of drawing files (4, with its dot, e.g. ".DRW"): blank-filled,
 * then the first min(length, width) characters. 0. */
QZ_API int C_drm_cfsgrp(const char* text);
QZ_API int C_drm_cfssgp(const char* text);
QZ_API int C_drm_cfsdir_os(const char* text);
QZ_API int C_drm_cfsext_os(const char* text);
/* The 8 bytes of the user ID / password and a zero byte, trailing blanks
 * included (empty after C_drm_cfinit). The password is handed out for the
 * logins of the storage service only; nothing of this library shows or
 * logs it. */
QZ_API const char* C_drm_cfguid(void);
QZ_API const char* C_drm_cfgpsw(void);
/* The system flag. */
QZ_API int C_drm_cfgsys(void);
/* The default volume ids. */
QZ_API int C_drm_cfgdrv(void);
QZ_API int C_drm_cfgdrv_os(void);
/* Group, subgroup, directory, extension: the field up to its first blank
 * (an inner blank ends it too), zero-filled behind. */
QZ_API const char* C_drm_cfggrp(void);
QZ_API const char* C_drm_cfgsgp(void);
QZ_API const char* C_drm_cfgdir_os(void);
QZ_API const char* C_drm_cfgext_os(void);

/* ---- drm: volumes ----
 * A volume is a one-byte id of the directory service's volume table. Kinds
 * 8 and 16 are counterpart volumes; any other kind with access mode 4 an
 * operating-system-directory volume; the rest native volumes. */

/* Connects a volume: counterpart kinds by C_drm_volchk_jv, all others by
 * C_drm_volchk_qz. 0 connected; 1 connected but not usable (native: its
 * directory is missing on the host; counterpart: no login registered); 2
 * cannot connect. */
QZ_API int C_drm_volchk(int volume);
/* Native and operating-system-directory volumes: host and path part must
 * be there; the host's server must not be older than the storage
 * interface (majors, then the tens of the minors); the login of the user
 * settings opens or reuses the connection; a drive-style native volume
 * gets its control mode (drive letter, access mode digit; '0' for an access
 * mode outside 1 to 3); then the volume's directory is checked (drive
 * style: the path part of a directory volume, else "x:\" of its drive;
 * slash style: the path part of a directory volume, else "/" and the path
 * part): missing gives 1. Results as C_drm_volchk. */
QZ_API int C_drm_volchk_qz(int volume);
/* Counterpart volumes: socket item 2 opens a socket (2 when it cannot be
 * opened); 1 when no counterpart login is registered, else 0. */
QZ_API int C_drm_volchk_jv(int volume);
/* Disconnects a volume: counterpart kinds by C_drm_volcut_jv, others by
 * C_drm_volcut_qz (nothing to do, 0). */
QZ_API int C_drm_volcut(int volume);
QZ_API int C_drm_volcut_qz(int volume);
/* Socket item 2 closes the socket C_drm_volchk_jv opened: 0 closed, 2 when
 * none could be closed; other items 0. */
QZ_API int C_drm_volcut_jv(int volume);

/* Room of each text output of C_drm_dcgethv modes 0 and 1 (texts are cut
 * to fit with their zero byte). */
#define QZ_DRM_TEXT_OUT 256
/* Volume items for other functions. An undefined volume (kind 0), or a
 * non-counterpart volume with access mode 0, gives 0 at once. Modes:
 *  0, 1: out1 = host, out2 = path part ("" for counterpart kinds; untouched
 *        when missing); 0, or 1 (outputs untouched) without a host.
 *  2: volume class: kind 1 3 (12 directory volume), kind 2 2 (12), kind 4 6
 *     (12), kinds 8 and 16 4, others 0. Mode 5 as 2 but kind 1 directory
 *     13, kind 4 directory 16, kind 16 7.
 *  3: counterpart kinds (bit 8 or 16) with a registered login: out1 the
 *     login ID, out2 the password, 8 blank-padded bytes each; 1. Else 0 and
 *     nothing written. The password is for the caller's login only.
 *  4: as 3 with the counterpart group (4 bytes) and user (6 bytes).
 *  other: 0. */
QZ_API int C_drm_dcgethv(int mode, int volume, char* out1, char* out2);

/* ---- drm: privilege checks ----
 * Privilege codes (0 passed): -2 counterpart host unreachable; -4
 * counterpart login ID not found; -6 group not found; -7 user or directory
 * not found; -8 counterpart user without the privilege; -9 volume unusable;
 * -10 no counterpart login registered; -11 to -13 and -14 to -17 of
 * C_drm_chkprv2; 2 directory check failed otherwise; positive: the native
 * privilege lookup's own result (60 host unreachable). Native volumes ask
 * the privilege volume (QZFILE byte 10) when one is set, else their own
 * host; counterpart volumes ask with their registered login, the others
 * with the user settings. */

/* The twelve privilege values (2 granted) of the user for a volume, group
 * and user into values. Native: the lookup's values and result; counterpart:
 * all 2 when the user is found (0), all 0 and the lookup's result when not,
 * -2 (values untouched) when the host is unreachable; directory volumes:
 * all 2, 0, no lookup. -9 volume unusable, -10 no counterpart login, 1 for
 * a null values (values untouched on every failure not named). */
QZ_API int C_drm_getprv(int volume, const char* group, const char* user, int32_t* values);
/* One privilege kind on one place: kind 0 asks whether user ID, group and
 * user (or directory) are known, kinds 1 to 4 are judged by the lookup. A
 * grant is cached (100 entries, oldest dropped) and answers its repeats
 * without a connection or a lookup. Codes above. */
QZ_API int C_drm_chkprv1(int kind, int volume, const char* group, const char* name);
/* Empties the cache of granted checks. 0. */
QZ_API int C_drm_chkprv1_term(void);
/* An operation from a source place to a target place. Two native volumes:
 * one lookup judges both (-14 a volume or the privilege volume unusable, -15
 * the target host missing). Otherwise the source needs kind 1 (operations
 * 6, 7) or 4, the target kind 2 (operations 6, 8) or 3: -14 / -15 source /
 * target volume unusable, -16 / -17 no counterpart login, the target's -6
 * to -8 as -11 to -13; other codes unchanged. */
QZ_API int C_drm_chkprv2(int operation, int source, const char* source_group, const char* source_user,
                         int target, const char* target_group, const char* target_user);

/* ---- drm: directory check ---- */

/* Whether the directory of a place exists: the user directory of a group on
 * a native volume, the host directory on a directory volume (counterpart
 * volumes always pass). A directory name holding "/" on a drive-style
 * directory volume, or ":" or "\" on a slash-style one, gives 4 without a
 * host question. Found directories are cached (100 entries, oldest
 * dropped) until C_drm_dirchk_term. 0 exists; 1 root missing, 2 "QZHOME"
 * missing, 3 group missing, 4 user or directory missing or refused; 60
 * volume or host unusable; 99 other failures. */
QZ_API int C_drm_dirchk(int volume, const char* group, const char* name);
/* Empties the directory cache. 0. */
QZ_API int C_drm_dirchk_term(void);

/* ---- drm: store checks and queries ----
 * Every check finds the volume's host (and a native volume's path part;
 * others an empty one): a missing text gives 60. Places are a group (up to
 * 4 characters) and a user, or on directory volumes a directory (up to
 * 255); names up to 20 characters. None reports to a callback. */
/* Whether drawing `name` is stored, and its stored security. Mode 0 checks
 * the volume (C_drm_volchk, 60), privilege kind 1 (-6 or -7 give 20, other
 * refusals 90) and the directory (C_drm_dirchk: 60 and 99 stay, others
 * 20); mode 30 none of them; any other mode the volume and the directory.
 * *flags: 0x1 security byte '2' (a password), 0x8 '3', 0x10 '4', 0x20 '5',
 * 0x40 '1', 0x80 'A', 0x100 'M', 0x200 'P', 0x2 attribute byte 'O', 0x4
 * the byte after it 'N' or 'M'. password (room 9): 8 blanks and a zero,
 * with security '2' the stored password, except in mode 30, which checks
 * nothing and so hands out no password. 0 stored; 1 not stored; 20, 60,
 * 65, 90. */
QZ_API int C_drm_drmchk(int mode, int volume, const char* group, const char* user, const char* name,
                        int32_t* flags, char* password);
/* Verifies a stored drawing after filing: volume (60), directory (99 gives
 * 65, 60 stays, others 20), then C_dwio_verify of the volume's kind (0, or
 * any other result 70). */
QZ_API int C_drm_drmvrf(int volume, const char* group, const char* user, const char* name);
/* Creates a directory (native: the user directory of the group; directory
 * volumes: the host directory; counterpart volumes: nothing). The cache of
 * C_drm_dirchk is not touched. 0 created or already there; 60; 99. */
QZ_API int C_drm_dircrt(int volume, const char* group, const char* name);
/* Stored time stamp of a drawing (six int32 into stamp; untouched on
 * failure); counterpart volumes: six zeros. Mode 1 connects the volume
 * first (60). 0; 1 not stored or the directory is missing; 60; 90 any
 * other failure. */
QZ_API int C_drm_drmgtm(int mode, int volume, const char* group, const char* user, const char* name,
                        int32_t* stamp);
/* Drawing-count limit of a directory (counterpart volumes pass): 0 when no
 * limit (0 or less, or none configured) or fewer drawings than the limit
 * are stored; 110 the limit is reached; 60 the count failed or (mode 1)
 * the volume cannot be connected. Directory volumes count the files
 * matching "*" and the configured extension. */
QZ_API int C_drm_drmflm(int mode, int volume, const char* group, const char* user);
/* Free space of a directory against the current model's need (64-bit):
 * 4 (data end - 1) + 4 (header end - 1) + the parameter length and
 * reserved word of its size record + 24 + 16,000 bytes. 0 enough (and on
 * counterpart volumes); 120 not enough; 60 the free space cannot be asked
 * or (mode 1) the volume cannot be connected. */
QZ_API int C_drm_drmfsp(int mode, int volume, const char* group, const char* user);

/* ---- drm: list walks ----
 * Each walk keeps one list of the directory service open between calls
 * (the four are independent; two walks of one kind cannot interleave).
 * Mode 0 starts a new list (closing an open one) and gives its first
 * entry, 3 closes the list (0), any other mode gives the next entry. The
 * name out-argument is emptied first; at the end of a list the list is
 * closed and its memory freed, and further calls give the end code again.
 * Every failing start frees what it allocated. */
/* Groups of a volume into group (room 5: up to 4 characters and a zero).
 * 0 a group; 20 no (more) groups or the list failed; 60 volume. */
QZ_API int C_drm_nextgrp(int mode, int volume, char* group);
/* Users of a group into user (room 7). 0; 20; 60. */
QZ_API int C_drm_nextusr(int mode, int volume, const char* group, char* user);
/* Drawings of a group and user into name (room 21). 0; 1 none (more) or
 * the list failed; 60. */
QZ_API int C_drm_nextdwg(int mode, int volume, const char* group, const char* user, char* name);
/* Drawing files ("*" and the configured extension) of a directory, as
 * drawing names (C_dwio_exosnm mode 2, room 21); a file whose drawing name
 * would be longer than 20 characters is skipped. 0; 1; 60. */
QZ_API int C_drm_nextfile(int mode, int volume, const char* directory, char* name);

/* ---- flut: retained selection settings ----
 * One selection descriptor (QZ_WILD_SETTINGS_BYTES) and one display option
 * block (QZ_OPT_SETTINGS_BYTES native, QZ_OPT_SETTINGS_OS_BYTES for
 * operating-system directories) per selection kind for the whole run.
 * Results 0 ok, 1 failure. */
#define QZ_WILD_SETTINGS_BYTES 200
#define QZ_OPT_SETTINGS_BYTES 60
#define QZ_OPT_SETTINGS_OS_BYTES 56

/* Adds a record for kind 0. */
QZ_API int C_flut_wildinit(void);
/* Copies the kind's descriptor with the saved flag bit (bit 0) of the
 * native (_os: directory) view ORed into word 0 and the saved wildcard name
 * of that view in its name field. A kind without a record gets a new one
 * (name "*", sort and date fields from the run-wide values, both date
 * words today as year x 1000 + day of the year); 1 only when memory runs
 * out or out is null. */
QZ_API int C_flut_wildrtrv(int kind, void* descriptor);
QZ_API int C_flut_wildrtrv_os(int kind, void* descriptor);
/* Stores a descriptor: the view's saved flag bit is bit 0 of word 0 (kept
 * cleared in the stored copy), its saved wildcard name the name field cut
 * to 47 (_os: 43) characters. 1 when the kind has no record. */
QZ_API int C_flut_wildrplc(int kind, const void* descriptor);
QZ_API int C_flut_wildrplc_os(int kind, const void* descriptor);
/* Frees every record. */
QZ_API int C_flut_wildterm(void);
/* Sort mode 1 to 6 (others: 1) is kept at once; with 1 <= start <= end <=
 * 20 start and end are kept and every record's sort fields recomputed (0),
 * else 1. */
QZ_API int C_flut_wildsort(int mode, int start, int end);
/* Date mode 1 or 2, written into every record; 1 for other values. */
QZ_API int C_flut_wilddate(int mode);
/* Puts a drawing name or wildcard (at most 47 characters) into the kind's
 * descriptor, sets its flag bit 0 and stores it back; 1 when the name does
 * not fit or the descriptor cannot be had. */
QZ_API int C_flut_drwwld(int kind, const char* name);
QZ_API int C_flut_drwwld_os(int kind, const char* name);
/* Set (0) and get a mode value kept for the selection dialogs. */
QZ_API int C_flut_drwwldst(int mode);
QZ_API int C_flut_drwwldgt(void);

/* Add a record for kind 0 (native / directory list). */
QZ_API int C_flut_optinit(void);
QZ_API int C_flut_optinit_os(void);
/* Copy the kind's block, making a record when there is none (native: words
 * 4 to 6 1, word 8 255; directory: word 4 1 and bytes 48 to 55 the
 * configured extension; both: words 0, 2, 3 the run-wide options). */
QZ_API int C_flut_optrtrv(int kind, void* block);
QZ_API int C_flut_optrtrv_os(int kind, void* block);
/* Store a block; 1 when the kind has no record. */
QZ_API int C_flut_optrplc(int kind, const void* block);
QZ_API int C_flut_optrplc_os(int kind, const void* block);
/* Free every record of the list. */
QZ_API int C_flut_optterm(void);
QZ_API int C_flut_optterm_os(void);
/* Value 0 or 1 becomes the run-wide image (word 0), text (word 2) or
 * preview (word 3) option and is written into every block of the list; 1
 * for other values. */
QZ_API int C_flut_optimage(int value);
QZ_API int C_flut_opttext(int value);
QZ_API int C_flut_optprev(int value);
QZ_API int C_flut_optimage_os(int value);
QZ_API int C_flut_opttext_os(int value);
QZ_API int C_flut_optprev_os(int value);

/* ---- flut: file options ---- */

/* Drawing system flag: get / set (0). */
QZ_API int C_flut_cfgsys(void);
QZ_API int C_flut_cfssys(int flag);
/* Model type of new drawings (1, 2 older formats, 3 current): get / set. */
QZ_API int C_flut_qrymtype(void);
/* Gives the active model the default colour table when it has no
 * colour-table element (type 3100): the element with its first and second
 * tables and the 131 words of additional data item 5004. 0. */
QZ_API int C_flut_coltbut(void);
/* *compressed := 1 when the stored drawing is in the compressed variant
 * (header array end 1), else 0 (also for older formats and counterpart
 * drawings, which are converted to find out, their work drawing deleted).
 * The format version is asked on native volumes only; a drawing of an
 * operating-system-directory volume is read for its header at once. 0; 60
 * host or path part missing, volume unusable; the conversion's codes; 1,
 * 20, 31, 40, 50, 60, 65, 99 storage results (20, 40 and 50 from the
 * version query). */
QZ_API int C_flut_orcmprs(int volume, const char* group, const char* user, const char* name, int32_t* compressed);
QZ_API int C_flut_chgmdtyp(int type);
/* Compress flag, PROFILE word 0 (1: store drawings compressed). */
QZ_API int C_flut_gtcomprs(void);
QZ_API int C_flut_stcomprs(int flag);
/* Model selection type; setting it also sets menu-bar item 94 to 1 for a
 * non-zero type, else 0. */
QZ_API int C_flut_gtmdlsel(void);
QZ_API int C_flut_stmdlsel(int type);
/* Before a drawing call: keeps the current model slot and sets the model
 * type to 3 when the drawing system flag is set, else to the model type of
 * new drawings. 0. */
QZ_API int C_flut_stflopt_pre(void);
/* After a drawing call: sets the model type from the current model and
 * gives the window manager back the window data of the kept slot and of
 * the current one (each by its parent model when it has one), making the
 * kept slot current for its own part and the called one current again. 0. */
QZ_API int C_flut_stflopt_post(void);

/* ---- osut: operating-system path utilities ----
 * Drawings of operating-system-directory volumes are files in host
 * directories. Host style: kind 1 separates with '/', other kinds with '\';
 * counterpart volumes are refused (1) by every function that takes a
 * volume. The rules of names, extensions and fitted texts are those of the
 * path utility library (qzcfu.h). */

/* Longest path of C_osut_mkpath2 and C_osut_make_full_path (out holds one
 * byte more). */
#define QZ_DRM_PATH_MAX 512
/* The name with / without the configured extension of drawing files; 1
 * when none is configured, else the path library's result. */
QZ_API int C_osut_addext(const char* name, char* out);
QZ_API int C_osut_delext(const char* name, char* out);
/* 0 when the name is a valid file name. */
QZ_API int C_osut_ckname(const char* name);
/* A text made into a file name (path library's rule). */
QZ_API int C_osut_cvname(const char* in, char* out);
/* Host, directory and name joined in a host style (1 '\', 2 '/'). */
QZ_API int C_osut_mkpath(int style, const char* host, const char* directory, const char* name, char* out);
/* The volume's host fitted to width characters (out: width + 1 bytes). */
QZ_API int C_osut_cvthst(int volume, int width, char* out);
/* The directory fitted to width characters in the volume's host style
 * (out: width + 1 bytes); 1 for a counterpart volume. */
QZ_API int C_osut_cvtdir(int volume, const char* directory, int width, char* out);
/* The operating-system-directory volume of a host, 0 none. */
QZ_API int C_osut_getdrv(const char* host);
/* The host name of a host text. */
QZ_API int C_osut_clnhost(const char* in, char* out);
/* Directory path of a directory volume: mode 1 leads with the host fitted
 * to 8 characters and ':'; then the directory fitted to 14; a non-empty
 * name follows exactly one separator (one ending the directory is not
 * doubled). Directory and name end at their first blank. 0; 1 for a volume
 * that is no directory volume, a name that is no valid file name (it would
 * leave the directory), or a host or directory that cannot be fitted. out:
 * QZ_DRM_PATH_MAX + 1 bytes. */
QZ_API int C_osut_mkpath2(int mode, int volume, const char* directory, const char* name, char* out);
/* Display path of a drawing file of a directory volume: the cleaned host,
 * ':', the directory, one separator (not doubled), and for a non-empty
 * name the name and the configured extension; each text ends at its first
 * blank; the second argument is not used. 0; 1 for a volume that is no
 * directory volume, a volume without a host, a name that is no valid file
 * name (it would leave the directory), or a path longer than
 * QZ_DRM_PATH_MAX (out then empty). */
QZ_API int C_osut_make_full_path(int volume, const char* unused, const char* directory, const char* name,
                                 char* out);

/* ---- flut: drawing path names ----
 * Place texts name a volume, group and user ("A:GRP1,USER01"), host
 * directory texts a host and a directory ("SRV:D:\DATA", "SRV:/usr/dwg";
 * without a host the local machine, "QZLOCAL"). A drawing name is 20
 * characters that a group divides into up to eight fields (its field
 * layout), typed as a comma-separated list. Nothing here is shown to the
 * user; every function answers by its result. */
#define QZ_FLUT_GROUP_MAX 4   /* group characters */
#define QZ_FLUT_USER_MAX 6    /* user characters */
#define QZ_FLUT_HOST_MAX 64   /* host characters of a host directory text */
#define QZ_FLUT_DIR_MAX 255   /* directory characters */
#define QZ_FLUT_FIELD_TEXT 28 /* room of a field list text: 27 characters and a zero */

/* The field layout of a group: lengths[8] (those above 0 in use, adding up
 * to 20) and codes[16] (two characters a field). Native volumes are
 * answered by the privilege volume (QZFILE byte 10) when one is set;
 * operating-system-directory volumes have the one field 20 "PN". Layouts
 * are cached per answering volume and group (100 entries, the oldest
 * dropped) until C_flut_ptnflds_term; a failed lookup caches nothing. 0; 20
 * no such group; 60 the volume cannot be connected or its host reached; 90
 * the lookup refused (login, privilege file, no counterpart login, null
 * outputs). */
QZ_API int C_flut_ptnflds(int volume, const char* group, int32_t lengths[8], char codes[16]);
/* Empties the layout cache. 0. */
QZ_API int C_flut_ptnflds_term(void);
/* text (at most 27 characters, room for QZ_FLUT_FIELD_TEXT bytes): a field
 * list of the group's layout becomes the 20-character name and a zero byte,
 * written back into text. An empty field keeps the same field of current
 * (20 characters, blank-padded); a text ending with ',' blanks the fields
 * after its last comma; a text without a comma is field 0. 0; 1 no layout;
 * 2 bad text (too long, more fields than the layout, a field too long, a
 * layout that does not make 20). */
QZ_API int C_flut_pnfnlex(int volume, const char* group, const char* current, char* text);
/* token := the text before the first occurrence of delimiter (all of it
 * without one; token needs room for it and a zero byte); its length. */
QZ_API int C_flut_token(const char* text, const char* delimiter, char* token);
/* text (QZ_FLUT_FIELD_TEXT bytes) := the fields of name (at most 20
 * characters, blank-padded to 20) at their full widths, joined by ','. 0;
 * 1 no layout; 2 name longer than 20. */
QZ_API int C_flut_pnfndiv(int volume, const char* group, const char* name, char* text);
/* A place text: [volume character ':'] group [',' user]. volume (2 bytes),
 * group (5) and user (7) are zero-terminated, empty when not given. 0; 1
 * more than one ':' or ','; 2 more than one character before ':'; 3 group
 * longer than 4; 4 empty user after ',' or user longer than 6; 5 nothing
 * given (a lone ':' or an empty text). */
QZ_API int C_flut_exgrpusr(const char* text, char* volume, char* group, char* user);
/* A host directory text: exactly one of '\' (drive form: "X:\dir" or
 * "HOST:X:\dir") and '/' (slash form: "/dir" or "HOST:/dir"). host
 * (QZ_FLUT_HOST_MAX + 1 bytes) and directory (QZ_FLUT_DIR_MAX + 1, cleaned
 * by C_tool2_clndir). 0; 1 neither or both separators (or a null
 * argument); 2 a '.' in the text; 3 a bad host or drive part (or a host
 * longer than QZ_FLUT_HOST_MAX); otherwise the directory clean-up's
 * result. */
QZ_API int C_flut_exhstdir(const char* text, char* host, char* directory);
/* A drawing name the user typed (length characters of text): at least one,
 * none below 0x20 or a double-byte lead byte; on operating-system-directory
 * volumes a valid file name (cut to 20), on the others a field list of the
 * group's layout over current. name (21 bytes) := the name's own characters
 * upper-cased, blank-filled to 20, and a zero byte. 0; 1 refused (also a
 * name of blanks). */
QZ_API int C_flut_chkpnfn(int length, const char* text, int volume, const char* group, const char* current,
                          char* name);
/* 0 a wildcard name ('*' or '?' among the length characters): name (length
 * + 1 bytes) := the text, upper-cased but on operating-system-directory
 * volumes, and a zero byte; 1 no wildcard name; 2 refused (the character
 * checks of C_flut_chkpnfn). */
QZ_API int C_flut_wildck(int length, const char* text, int volume, const char* group, char* name);
/* A place text checked (upper-cased in place): the parts it leaves out take
 * volume (a volume name, 2 bytes), group (5) and user (7), which receive the
 * result. 0; 1 bad text, unknown volume or a volume that cannot be
 * connected; 2 the user may not use the place. */
QZ_API int C_flut_pathck(char* text, char* volume, char* group, char* user);
/* The same for a host directory text: host (QZ_FLUT_HOST_MAX + 1 bytes) and
 * directory (QZ_FLUT_DIR_MAX + 1); the volume is the host's
 * operating-system-directory volume. */
QZ_API int C_flut_pathck_os(const char* text, char* host, char* directory);
/* path (QZ_DRM_PATH_MAX + 1 bytes) := the display path of a drawing: on an
 * operating-system-directory volume C_osut_mkpath2 mode 1 (empty when that
 * refuses); else the volume's display name, ':', group, ',', user (each up
 * to its first blank) and, for a name, '/' (kind 1) or '\' and the name
 * (up to 20 characters); cut to QZ_DRM_PATH_MAX. 0. */
QZ_API int C_flut_get_path(int volume, const char* group, const char* user, const char* name, char* path);
/* 1 for an operating-system-directory volume, else 0. */
QZ_API int C_flut_getosqz(int volume);

/* ---- flut: passwords and standard callbacks ----
 * A drawing password is 8 bytes, upper case, blank-padded; a keyed text of
 * 1 to 8 characters matches when, upper-cased and blank-filled to 8, it
 * equals them. The password dialog (pop window 26, message block 25) asks
 * until the keyed password matches (0) or the user presses the cancelling
 * button (1); a wrong one shows message 14 and empties the field. No
 * password, stored or keyed, is shown, reported or logged.
 *
 * The callbacks take the arguments of the life cycle (its callback
 * protocol): call callbacks (mode, volume,
 * group, user or directory, name, code, password field), file callbacks
 * (mode, model, volume, group, user or directory, 21-byte name buffer, code
 * or question flags, password field). Reports go to C_errut_dwgio_errut,
 * kind 0 for calls and 3 for filing. */

/* The password dialog for the drawing: 0 the keyed password matches stored
 * (8 bytes); 1 cancelled, or the window cannot be made (message 32 shown,
 * one wait for the acknowledgement). */
QZ_API int C_flut_passwd(int volume, const char* group, const char* user, const char* name, const char* stored);
/* Mode 1 reports code, 0. Mode 2 runs the password dialog and reports code
 * when it ends by a match or the cancelling button: 0 match, 1 otherwise (a
 * window that cannot be made, displayed or read answers 1 without a
 * message). Mode 3: C_flut_jvovlcal's answer. Other modes: 0. */
QZ_API int C_flut_call_cb(int mode, int volume, const char* group, const char* user, const char* name, int code,
                          char* password);
/* Mode 2 as C_flut_call_cb without any report; every other mode 0 at once. */
QZ_API int C_flut_passwd_only_cb(int mode, int volume, const char* group, const char* user, const char* name,
                                 int code, char* password);
/* Mode 1 reports code, 0. Mode 0 (flags: 0x1 time stamps differ, 0x2 the
 * stored drawing's password is not the model's): the duplicate-save
 * dialog, then with 0x1 the time-stamp dialog, then with 0x2 the password
 * dialog. 1 when a dialog was cancelled or the password not given, 0 as soon
 * as a dialog changed the name in name (check again), else 2 (overwrite).
 * Other modes: 0. */
QZ_API int C_flut_file_cb(int mode, int model, int volume, const char* group, const char* user, char* name,
                          int flags, char* password);
/* For member and status-set filing: mode 1 as C_flut_file_cb; mode 0 shows
 * no duplicate-save dialog: with 0x1 the time-stamp dialog, with 0x2 the
 * password dialog, answered as in C_flut_file_cb (2 when neither flag is
 * set, nothing shown). Other modes: 0. */
QZ_API int C_flut_file_cb2(int mode, int model, int volume, const char* group, const char* user, char* name,
                           int flags, char* password);
/* The counterpart question (message 46 of block 25, style 20): 0 go on when
 * the button code has bit 0x4, else 80. The arguments are not used. */
QZ_API int C_flut_jvovlcal(int volume, const char* group, const char* user, const char* name);

/* ---- flut: duplicate-save, time-stamp and rename dialogs ----
 * Each dialog shows where the drawing is filed and its name divided into
 * fields, and waits until a valid name is confirmed (the drawing is renamed
 * at once, C_flut_utrenam) or the user cancels. Messages of the block that
 * is current: 44 the window cannot be made, 45 not a valid drawing name, 8
 * the drawing cannot be renamed. */

/* The duplicate-save dialog (pop window 22). 0 a name was accepted: name
 * (21 bytes) := the accepted name (unchanged when the shown name was
 * confirmed); 80 cancelled or the window cannot be made. */
QZ_API int C_flut_dupsave(int model, int volume, const char* group, const char* user, char* name);
/* The time-stamp dialog (pop window 14): the same; the key-in field shows
 * the current name again after every event that is no pop-up event. */
QZ_API int C_flut_timestmp(int model, int volume, const char* group, const char* user, char* name);
/* Renames the drawing of model (member 1: the model is a member of an
 * overlay) to the place and name (20 characters): its drawing name, no
 * password and no time stamp, marked changed; for flag 0 also its window's
 * name, the drawing administration and, for an overlay drawing, the
 * passwords and time stamps of every loaded member and the overlay's name.
 * 0 renamed, or the window already names that drawing (nothing changed);
 * 99 the flag does not fit the model; 400 another window shows a drawing of
 * that name. */
QZ_API int C_flut_utrenam(int member, int model, int volume, const char* group, const char* user,
                          const char* name);

/* ---- flut: file and directory windows ----
 * Windows of their own over the local disk (directory listings, drive
 * letters): hidden entries are never listed. Results 5 and 6: the window
 * was left because a menu selection is pending (5) or the function ended
 * (6). */

/* Preview callback of the file window: (window 15, object 8, the full path
 * of the selected file, or null to clear the preview); its result is not
 * used. */
typedef int (*QzPreviewCallback)(int window, int object, const char* path);
/* The file window (pop window 15) from directory, listing the files that
 * match pattern. 0 a file was confirmed, -2 confirmed with none selected
 * (on both: pattern_out (513 bytes) := the pattern, path_out (QZ_DRM_PATH_MAX
 * + 1) := directory "\" file); -1 cancelled; 5, 6. The preview button's
 * state is kept for the next use. */
QZ_API int C_flut_fsraster(const char* directory, const char* pattern, char* pattern_out, char* path_out,
                           QzPreviewCallback preview);
/* The directory window (pop window 16): 0 confirmed (directory_out
 * (QZ_DRM_PATH_MAX + 1 bytes) := the current directory), -1 cancelled, 5,
 * 6. */
QZ_API int C_flut_fsaccess(const char* directory, char* directory_out);

/* ---- uexit: user exits ----
 * A site names its own programs in a definition file (the path at QZFILE
 * byte 849): eight exits around drawing start, call and filing, the
 * information item list ("DATA="), the information output file ("OUTPUT=")
 * and how it is written ("MODE="). The definition file and the item list
 * decide which programs run for every user: keep both writable by
 * administrators only. */

/* The drawing an exit concerns, passed by value (288 bytes). */
typedef struct UserExitDrawing {
  int32_t model;      /* model number of the drawing in the model table */
  char volume;        /* volume id */
  char group[5];      /* group: 4 characters and a terminator */
  char user[256];     /* user (6 characters), or the OS directory on
                         operating-system-directory volumes; zero-terminated */
  char name[22];      /* drawing name: 20 characters blank-filled, a
                         terminator (and one spare byte) */
} UserExitDrawing;

/* Reads the definition file into the definition store; an item already
 * defined keeps its value. Lines: a "*" starts a comment, every blank is
 * removed, the key (any case) begins the line. 0 read and closed; 1 no
 * definition file configured; 2 it cannot be opened; 3 closing it failed. */
QZ_API int C_uexit_uexitfl(void);
/* The definition store. op 1 defines item 1..11 (item 2, "MODE=", from
 * *number; the others copy the text *text); an item already defined stays
 * as it is: 0 (also when already defined), 5 no memory, 6 bad item. op 2
 * queries: 1 defined (value through *number or *text), 0 not (item 2 then
 * stores 2 through *number); 6 bad item. Other ops: 6. */
QZ_API int C_uexit_common(int op, int item, int* number, char** text);
/* Reads the information item list named by "DATA=" into the selection
 * store (cleared first). 0 read and closed; 7 "DATA=" undefined; 2 the list
 * cannot be opened; 3 closing it failed. */
QZ_API int C_uexit_outinffl(void);
/* The item selection store. op 1 selects item 1..15, 21..35, 41..47, or a
 * group 16, 36, 48: 0, else 6. op 2 gives the flag (0 or 1) of items
 * 1..15, 21..35, 41..47, else 6. op 3 clears all: 0. Other ops: 6. */
QZ_API int C_uexit_common2(int op, int item);
/* Information output mode: op 1 on, 4 off, 2 gives the mode (0 or 1); other
 * ops do nothing. 0 except for op 2. */
QZ_API int C_uexit_memoutmd(int op);
/* Writes the drawing information file of `drawing` and copies the path it
 * opened into file_name (at least 257 bytes; untouched when nothing was
 * opened). 0 written and closed; 9 "OUTPUT=" undefined, longer than 256
 * characters (252 in numbered mode) or holding a "." in numbered mode; 2
 * the file cannot be opened; 3 closing failed; 4 the header or a parts line
 * could not be written; the write service's result when another line could
 * not be written. */
QZ_API int C_uexit_outputfl(UserExitDrawing drawing, char* file_name);
/* Runs the exit of `kind` (1..8) for the drawing: the command of its
 * definition is started without a shell, the drawing's texts passed as
 * separate arguments (command, user id, then volume name, group, user and
 * drawing name, or host and path on operating-system-directory volumes;
 * kind 8 adds the information file's path when it was written). Kinds 1,
 * 2, 4, 5 and 7 are waited for with every other running child, and the
 * exit-code word gets the exit code of this exit's own program; kinds 3, 6
 * and 8 store 0 and return at once. Before any program starts, the
 * programs of kinds 3, 6 and 8 started earlier that have ended are
 * collected from the system layer's table of children, by their handles
 * (children the caller started itself are left alone), so that ended after
 * exits never fill the table. 0 started; 6 bad kind; 10 no command
 * defined; 8 cannot be started. On a result other than 0 the exit-code word
 * is not written. */
QZ_API int C_uexit_execute(int kind, UserExitDrawing drawing, int* exit_code_word);

/* ---- dwio: drawing files, new drawing, application-data and pv records ----
 * Volume kind (first argument): 0 native volume (storage calls with host,
 * path part, group, user and the 20-character blank-padded drawing name),
 * 1 counterpart volume (the drawing is already in a local work file, read
 * by the older-format loader), 2 operating-system-directory volume (the
 * _c_ storage calls with host, the directory in the user argument, and the
 * file name C_dwio_exosnm mode 1 makes of the name).
 *
 * Drawing file: a 20-byte header of five 32-bit words (total length,
 * parameter length 400, header array end, data array end, reserved), the
 * 400-byte DrawingParameterBlock, the model word, the header words 1 to
 * end - 1 and the data words 1 to end - 1; big-endian unless bit 0x80 of
 * byte 0 is set (then every number but the total length is little-endian).
 * An array end of 1 means the array lies in application-data record 5001
 * (header) or 5002 (data). */
#define QZ_DWIO_FILE_NAME 25   /* room of a file name made by C_dwio_exosnm mode 1 */
#define QZ_DWIO_HEADER_BYTES 20
#define QZ_DWIO_BLOCK_BYTES 400
#define QZ_DWIO_MAX_WORDS 16777216 /* most words of one array */
/* Name conversion of operating-system-directory volumes. Mode 1: file :=
 * the 20-byte name without its trailing blanks (a name of blanks only keeps
 * them) followed by the configured extension (room QZ_DWIO_FILE_NAME).
 * Mode 2: name := the zero-terminated file name without a trailing
 * extension that equals the configured one (case-sensitive, exactly 4
 * characters with its '.'), blank-padded to 20 characters; at most 20
 * characters and a terminator are written (room 21). Other modes and null
 * arguments do nothing. Result 0. */
QZ_API int C_dwio_exosnm(int mode, char* name, char* file);
/* Creates the empty model of a new drawing named name (20 bytes): sizes
 * from MIMG1 words 1005 and 1006, or QZ_DWIO_MAX_WORDS each when large is
 * non-zero; element 1, the view "PV" made active, the drawing records of a
 * new drawing, the model type of the file options. kind, host, path, group
 * and user are not used. The current and active models are as before.
 * 0 and *model; 100 the model table is full (MD word 1 is 999 or more);
 * 200 no model could be opened. */
QZ_API int C_dwio_mistart(int kind, int large, const char* host, const char* path, const char* group,
                          const char* user, const char* name, int32_t* model);
/* Reads a stored drawing into a new model (see the file layout above).
 * 0 and *model; 1 not stored; 10 larger than the configured sizes (MIMG1
 * words 1005 and 1006, both positive, unless large) or an older-format check
 * failed; 31, 60, 65 storage results; 40 a compatibility pair of the file
 * marks it unreadable, or a refused model type change; 50 a type code of
 * another program; 99 any other storage failure and every damaged file (a
 * parameter length other than 400, an array end below 1 or above
 * QZ_DWIO_MAX_WORDS + 1, a model word that is no header index at or below
 * the header end, a record length that is no multiple of 4, a failed
 * record query, a short read, a total length or file size that disagrees
 * with the arrays, a compressed array's record that disagrees with its
 * end, and arrays, of any format, that hold no sound model, the reason
 * then going to the debug output); 100 the model table is full; 200 no model
 * could be opened or sized; 300 older-format loader result 5. On failure
 * no model is left open, *model is 0 and the current and active models are
 * as before; the drawing file is never left open. */
QZ_API int C_dwio_miload(int kind, int large, const char* host, const char* path, const char* group,
                         const char* user, const char* name, int32_t* model);
/* Writes open model `model` as the drawing `name` (20 bytes) on a volume of
 * the given kind: the model is made active and current, converted into its
 * stored form (C_cvt_vtmax(1), C_utdim_cvdimtyp(1), the texts into the
 * common code, the version text, C_cmpat_drmfldl's erase and pack), its
 * parameter block filled (name, update stamp from SYS_env_date and
 * C_drm_cfguid unless C_init1_flgfldat(2) / C_init1_flgfluid(2) keep the
 * previous ones; the creation stamp equal to it when the model's time stamp
 * is zero; type code MDINF2 word 1; compatibility attributes with the
 * creating level kept once set and the saving level always written; the
 * raster flag) and written big-endian: 20-byte header (total, 400, header
 * end, data end, 0), block, model word, arrays. compress non-zero puts the
 * arrays into records 5001 and 5002 (header ends 1, total as the plain
 * layout) inside one C_dwg_v4dwgbgn / C_dwg_v4dwgend bracket, whose end
 * counts like any other step. Models of an older type (1, 2) go to
 * C_V2_misave (warning 114 when it asks for it). On every exit after the
 * text conversion the texts are turned back, the model's four group words
 * in GPCOM and GPCOM2 word 9 restored (once saved) and the current and
 * active models made as they were; the dimension sets keep their specific
 * codes, the block keeps the new stamps. The store replaces the stored
 * drawing only when the write is complete, so a failure leaves it as it
 * was. Results: 0 stored; 1 model not open; 31, 60, 65 storage results;
 * 99 any other storage failure, an older-format writer failure, a model
 * whose ends do not fit its arrays, or a plain store of an empty array (an
 * end of 1 marks a compressed array; nothing is written); 592 a current-type model on a
 * counterpart volume (kind 1); 792 an older-type model on a directory
 * volume (kind 2). A successful write is remembered for C_dwio_verify. */
QZ_API int C_dwio_misave(int kind, int compress, int model, const char* host, const char* path,
                         const char* group, const char* user, const char* name);
/* Verifies the stored drawing `name` of the current model by reading it
 * back: the store's length, the header's total (byte-order mark cleared)
 * and the bytes that can be read (in pieces of 4,092) must all be the
 * expected length. Expected: what C_dwio_misave wrote for this model at
 * this place in this run; otherwise the model's ends and its size
 * record's parameter length and reserved word (+ 24). A compressed store
 * is a 424-byte file with ends 1 and records 5001 and 5002 of the two
 * arrays' lengths. Results: 0 verified; 70 not (also any storage failure);
 * 592 kind 1 with a current-type model; 792 kind 2 with an older-type
 * model; kind 1 otherwise 0 (not verified); older types through
 * C_V2_verify (non-zero gives 70). */
QZ_API int C_dwio_verify(int kind, const char* host, const char* path, const char* group, const char* user,
                         const char* name);
/* Reads application-data record 20000 of the drawing into model's pv item;
 * *found 1 when read. 0 (also when there is none); 99 a read failed or the
 * record is short; 200 the model table refused the pv item. Kind 1 and
 * other kinds: 0 without touching storage. */
QZ_API int C_dwio_pvread(int kind, int model, const char* host, const char* path, const char* group,
                         const char* user, const char* name, int32_t* found);
/* Writes model's pv item as record 20000 (36-byte head of sizes a, b, c,
 * setting byte d and four big-endian doubles, then the image); *written 1
 * when written. 0 (also without a pv item); 99 the record could not be
 * opened or written. Kind 1 and other kinds: 0 without touching storage. */
QZ_API int C_dwio_pvwrite(int kind, int model, const char* host, const char* path, const char* group,
                          const char* user, const char* name, int32_t* written);
/* Thin application-data record calls for the host: open record `record`
 * (access 1 read, 2 write `length` bytes), read up to *count bytes (*count
 * := the number read), write count bytes, close. 0, or 99 for any non-zero
 * storage result; kinds other than 0 and 2: 0 without touching storage. */
QZ_API int C_dwio_aplopen(int kind, int compress, int access, const char* host, const char* path,
                          const char* group, const char* user, const char* name, int record, int length,
                          int32_t* handle);
QZ_API int C_dwio_aplread(int kind, int32_t handle, int32_t* count, void* buffer);
QZ_API int C_dwio_aplwrite(int kind, int32_t handle, const void* buffer, int count);
QZ_API int C_dwio_aplclose(int kind, int32_t handle);

/* ---- drmdf: counterpart drawing conversion ----
 * The conversion front end converts counterpart drawings into local work
 * drawings of the older format and back. Its work files lie in "QZHOME" on
 * the drive whose letter is QZFILE byte 14. A batch parameter file carries
 * the counterpart login and password the front end takes its login from:
 * it is created new and owner-only and deleted, with the exchange file,
 * before every conversion returns. Codes: 60 volume unreachable, 90 no
 * privilege, 500 no counterpart login, 511 batch file (also a control
 * character in the group, user or drawing name), 512 exchange file, 513
 * work drawing, 520 to 560 the front end, 590 and 591 storage or front-end
 * errors (their own code kept for C_drmdf_dfgerrc). */
/* Loads the front end and starts its server on the stored port. 0; 540
 * when it cannot, after every counterpart volume was removed from the
 * volume table (a volume that cannot be removed is skipped). */
QZ_API int C_drmdf_dfinit(void);
/* Stops the server and frees the front end. 0; 60 when either fails. */
QZ_API int C_drmdf_dfterm(void);
/* Stores the front end's host and port texts, each cut to 121 characters
 * (in the caller's buffers as well; null: nothing stored). 0. */
QZ_API int C_drmdf_dfshost(char* host, char* port);
/* Copies the stored host and port (two empty texts while none is stored)
 * into buffers of at least 122 bytes. 0. */
QZ_API int C_drmdf_dfghost(char* host, char* port);
/* Stores and gives the last error code of the front end or the store. */
QZ_API int C_drmdf_dfserrc(int code);
QZ_API int C_drmdf_dfgerrc(void);
/* Work-file names: kinds 1, 2, 3 a new unique name with the extension
 * ".XXX", 4 "RNRSLT.LST", 5 "SNRSLT.LST", 6 "DFMSG.LST", 7 "DFMSG2.LST",
 * each in "QZHOME" of the conversion drive, into out (at least 260 bytes).
 * 0; 1 another kind or no name. */
QZ_API int C_drmdf_dfgfnm(int kind, char* out);
/* Fetches the counterpart drawing `name` of the place and converts it into
 * a new work drawing, whose path goes into work (at least 260 bytes); the
 * caller loads and deletes it. 0; 530 converted with counterpart-only data
 * left out (the work drawing is there); else the codes above, and no work
 * drawing is left. */
QZ_API int C_drmdf_dfjvqz(int volume, const char* group, const char* user, const char* name, char* work);
/* Converts the saved native drawing file `file` and sends it to the
 * counterpart place as `name`. 0, or the codes above. */
QZ_API int C_drmdf_dfqzjv(int volume, const char* group, const char* user, const char* name, const char* file);
/* Renews the login list of a counterpart volume's host: 0; 60 not a
 * counterpart volume of kind 16, unreachable or refused; 500 no login. */
QZ_API int C_drmdf_dfplist(int volume);
/* Renews the drawing list of a counterpart user: 0, 60, 90, 500. */
QZ_API int C_drmdf_dfdlist(int volume, const char* group, const char* user);

/* ---- cmpat: model checks around filing ----
 * Compatibility attributes: the 16-byte field at block offset 68. Bytes 0
 * to 9 hold feature pairs (masks 0x80/0x40, 0x20/0x10, 0x08/0x04,
 * 0x02/0x01: feature present / reader must refuse); the first two pairs of
 * byte 0 are not tested. */
/* Clears bytes 0 to 9 of field and sets bit numbers 8 and 9 (plot size only:
 * plot integer 1 of the current model is 2) and 10 and 11 (the drawing
 * needs the newer format: raster data, a plot definition or protection data
 * that ask for it, unless QZPF3 word 71 is 1) with C_func2_zsetb. */
QZ_API void C_cmpat_drmfck(char* field);
/* 3 when the first two bytes of the 4-byte type code differ from MDINF2
 * word 1's; else 2 when a tested pair has both bits set; else 1 when a
 * tested pair has its first bit set; else 0. */
QZ_API int C_cmpat_drmfck2(const char* type, const char* field);
/* Model copy around filing: mode 1 keeps a copy of the current model (10
 * when it cannot), mode 2 puts it back (20 when it cannot) and rebuilds
 * the selection bitmaps, mode 3 packs the current model (0, 80 a failed
 * header compaction under QZPF2 word 46 = 2, 90 a failed model check).
 * Other modes: 0. */
QZ_API int C_cmpat_drmmdlut(int mode);
/* Erase step and pack of the active model before filing: the erase-step
 * flags in V2V3MD words 6014, 6015, 7522 (queried for an older model type
 * only) and 7523; the kind-5100 item of element 1, the symbol erase and
 * warnings 110 and 111 for older model types only; parts data, part-detail
 * data (warning 456), structure data (457), with QZPF3 word 68 = 1 broken
 * type-25 (487) and type-2003 (488) elements as flagged; group view mode
 * ended; raster data erased when QZPF3 word 71 is 1. Then the pack and,
 * when the compatibility field marks nothing, the header compaction and
 * model check (0, 80, 90 as C_cmpat_drmmdlut mode 3). */
QZ_API int C_cmpat_drmfldl(void);
/* The model copy for the host, under the caller's key: mode 1 keeps a copy
 * of the current model under key (*result 0; *model_key the current
 * model's key attribute 1 when kept, else 0) and remembers its show
 * attribute 3; mode 2 restores the model found under *model_key from the
 * copy, gives it the remembered show attribute and makes it active; mode 3
 * packs the current model (*result 40 when the pack fails), makes the copy
 * active and shown and hides the model found under *model_key. Null
 * pointers: nothing done. */
QZ_API void C_cmpat_drmmdlut_x(int mode, int key, int32_t* model_key, int32_t* result);
/* Sets the four erase-step flags as C_cmpat_drmfldl does (all 0 for the
 * current model type). */
QZ_API void C_cmpat_drmflck(void);
/* The erase step without looking at the flags, then C_cmpat_drmmdlut(3);
 * its result, also in *status. */
QZ_API int C_cmpat_drmfldlx(int32_t* status);

/* ---- dwgut: drawings in the windows of the drawing-window manager ----
 *
 * The overlay-aware call and the forms that show a started or called
 * drawing in a page of the drawing-window manager. Arguments: volume id,
 * group, user or directory and drawing name as C_drm_flcall takes them;
 * `options` the life-cycle options; `callback` a call callback. The out
 * model is 0 after every failure (no model of the form is left open).
 *
 * Window options (the first argument of the forms), each read only by the
 * forms named:
 *   0x1   dwgcall, dwgcall2, dwgstart: use the window protocol; without it
 *         the form is exactly C_drm_flcall or C_drm_flstart with the
 *         caller's arguments (the overlay status untouched)
 *   0x2   page and window call forms: re-select the axis view after the call
 *   0x4   page and window forms: switch the model type around the step
 *         (C_flut_stflopt_pre, C_flut_stflopt_post)
 *   0x8   page and window call forms: C_drm_flcall instead of the
 *         overlay-aware call
 *   0x10  page and window forms: call kind 2 for the pre-call (else 1)
 *   0x20  every form: no error report (C_errut_mwherrut, C_errut_pop_errut)
 *   0x40  page and window call forms: life-cycle option 0x200000 added for
 *         the overlay-aware call
 *   0x80  window forms: FK flag 2 for the window map, 1 at every exit
 *   0x200 dwgcalw: restore saved screen 1 of the called drawing
 * Page forms: dwgcall, dwgcall2, dwgstart; window forms: dwgcalw, dwgstaw;
 * dwgcalut and dwgstaut make no page. Results of the forms: 0; the code of
 * the life-cycle step or of the overlay-aware call; 400 the pre-call
 * refused with 103; 309 the page refused with 309; 200 any other failure of
 * the window manager (pre-call, post-call, page, map). After a failure past
 * the life-cycle step the drawing is closed again and the window data, and
 * for the page and window forms the current and active models, are back as
 * they were (a failed map gives the window data back only while the FK
 * flag is 2). */

/* Overlay-aware call: C_drm_flcall, then, for a drawing with attribute 'O',
 * the overlay completion (C_ovut1_ovgetpar mode 1, or 2 with option
 * 0x200000, plus 8 with 0x80000) and, when no member can be made active and
 * option 0x400 is not set, the temporary member (C_ovut1_tempmem). A
 * counterpart overlay drawing is first put to the callback in mode 3 (a
 * null callback refuses): a non-zero answer closes it (80). *status: 3 no
 * completion took place (call failed, no overlay, refused, or no overlay
 * completion in this process); else the completion's result, 2 becoming 1
 * when the temporary member was added. Results: the call's code; 80 refused,
 * interrupted, or (without 0x400) no active member; else 0 with the model's
 * changed mark cleared after a completion. After a completion the models
 * current and active before the call are so again, unless option 0x80 is
 * set and the status is neither 2 nor 80. A null status is allowed. */
QZ_API int C_dwgut_dwgcal(int volume, const char* group, const char* user, const char* name, int options,
                          QzCallCallback callback, int32_t* model, int32_t* status);
/* C_dwgut_dwgcal with `member_callback` for the member calls of the
 * completion. */
QZ_API int C_dwgut_dwgcal2(int volume, const char* group, const char* user, const char* name, int options,
                           QzCallCallback callback, QzCallCallback member_callback, int32_t* model,
                           int32_t* status);
/* Pre-call, C_dwgut_dwgcal, post-call; no page. Reports the result (400 or
 * 200) of a failed pre-call and 200 for a failed post-call. */
QZ_API int C_dwgut_dwgcalut(int window_options, int volume, const char* group, const char* user,
                            const char* name, int options, QzCallCallback callback, int32_t* model,
                            int32_t* status);
/* Pre-call, C_drm_flstart, post-call; no page. Reports as dwgcalut. */
QZ_API int C_dwgut_dwgstaut(int window_options, int volume, const char* group, const char* user,
                            const char* name, int options, int32_t* model);
/* With window option 0x1: pre-call, the call, post-call and a page; without
 * it: C_drm_flcall alone. */
QZ_API int C_dwgut_dwgcall(int window_options, int volume, const char* group, const char* user,
                           const char* name, int options, QzCallCallback callback, int32_t* model,
                           int32_t* status);
/* C_dwgut_dwgcall with C_dwgut_dwgcal2 and its member callback. */
QZ_API int C_dwgut_dwgcall2(int window_options, int volume, const char* group, const char* user,
                            const char* name, int options, QzCallCallback callback,
                            QzCallCallback member_callback, int32_t* model, int32_t* status);
/* With window option 0x1: pre-call, C_drm_flstart (options + 0x200),
 * post-call and a page; without it: C_drm_flstart alone. */
QZ_API int C_dwgut_dwgstart(int window_options, int volume, const char* group, const char* user,
                            const char* name, int options, int32_t* model);
/* Pre-call, the call, post-call, a page and the window map; with 0x200
 * saved screen 1 of a drawing with a work-station element is restored. */
QZ_API int C_dwgut_dwgcalw(int window_options, int volume, const char* group, const char* user,
                           const char* name, int options, QzCallCallback callback, int32_t* model,
                           int32_t* status);
/* Pre-call, C_drm_flstart (options + 0x200), post-call, a page and the
 * window map. */
QZ_API int C_dwgut_dwgstaw(int window_options, int volume, const char* group, const char* user,
                           const char* name, int options, int32_t* model);
/* Maps the window of a record the caller holds; a failed map with the FK
 * flag at 2 gives back the window data of the record's model (word 70).
 * The window manager's code. */
QZ_API int C_dwgut_MapWindow(DwmModelInfo record);

/* Closes a drawing of the drawing windows; the model current before is
 * current again (unless it is the closed one). An overlay drawing (a model
 * with a type-3200 model-header element) that the window manager holds has
 * its members closed and the overlay tables initialised first, with its own
 * window data in force; the window data in force before are given back
 * after. A model the window manager holds no window for (104) is closed
 * alone, its members and the overlay state untouched. A model that cannot
 * be made current is left alone. Always 0. */
QZ_API int C_dwgut_dwgclose(int model);
/* As C_dwgut_dwgclose without the two checks: the model is always removed
 * from the window manager and every overlay drawing has its members closed.
 * Always 0. */
QZ_API int C_dwgut_popclose(int model);
/* As C_dwgut_dwgclose without the check of making current and without the
 * overlay step; the window manager holds the model unless its query answers
 * 106. Always 0. */
QZ_API int C_dwgut_dwgclos2(int model);
/* Close callback: (changed model, volume id, group, user or directory, each
 * cut at its first blank, the 20-character drawing name with its blanks);
 * 0 go on, 1 or 2 stop (31, 500), anything else stop (99). */
typedef int (*QzCloseCallback)(int model, int volume, const char* group, const char* directory,
                               const char* name);
/* Closes a drawing after offering each changed drawing of it (the drawing,
 * or an overlay drawing and its loaded members) to the callback (a null
 * callback stops at the first, 99). 0 closed (an overlay with its members);
 * 31, 500, 99 stopped: nothing closed, the overlay state untouched. The
 * model current before is current again. The window manager is not told. */
QZ_API int C_flut_dwgclose(int model, QzCloseCallback callback);
/* C_flut_dwgclose, then the removal from the window manager (mode 1: FK
 * flag 2 around it, 1 after). 11 stopped with 31 or 500, 4 stopped
 * otherwise; 0 removed, 3 the manager answered 106, 4 another failure (the
 * drawing closed in these three). */
QZ_API int C_dwgut_dwgclose_fl(int mode, int model, QzCloseCallback callback);
/* Starts the temporary drawing "TEMP" in the user's native drive, group and
 * subgroup (life-cycle options 0x201) between a pre-call of kind 2 and a
 * post-call, without a page; the window data in force before are given
 * back. Only window option 0x20 is read. 0 and *model; 400, 200 from the
 * window manager; the code of C_drm_flstart. */
QZ_API int C_dwgut_tempdraw_start(int window_options, int32_t* model);
/* Removes the temporary drawing from the window manager and closes its
 * model (C_mltmi_miclos); the current model is left alone. Always 0. */
QZ_API int C_dwgut_tempdraw_close(int model);

/* ---- dwgut: pop-up windows of the dialogs ---- */

/* Shows the pop-up window `window` (DLM_pop_DisplayWindow) and returns the
 * pop-up service's result unchanged: 0 shown, non-zero not shown (a window
 * that is not open, or one the service cannot show). Nothing else. */
QZ_API int C_dwgut_DisplayWindow(int window);

/* ---- flut: drawing, group and file selection windows ----
 *
 * Location fields, changed in place on a choice: the volume id byte, the
 * group (5 bytes with its terminator), the user (7 bytes) or, on an
 * operating-system directory volume, the directory (256 bytes), the drawing
 * name (21 bytes). A counterpart volume is served as a native one. */

/* Drawing selection of a selection kind (the key of the retained wildcard
 * and options, which are stored back whatever the window answers). 1 a
 * drawing was chosen: the fields hold the last entry chosen; 7 the location
 * check (C_drm_chkprv1 kind 0) failed, no window opened; 212 the retained
 * settings or the list memory could not be read, prepared or stored back
 * (null fields: 7); any other value the window's answer, the fields as
 * they were. Kind 19 keeps its first wildcard in IUEMQZD words 4 to 53
 * (word 54 set) and starts every later selection from it while IUEMQZD
 * word 3 is 0. */
QZ_API int C_flut_mqzdmdl(int kind, char* volume, char* group, char* directory, char* name);
/* Group and user selection (on an operating-system directory volume: the
 * directory). The window's answer; on 1 the fields are rewritten; 0 for
 * null fields (no window). */
QZ_API int C_flut_mqzdgpur(int kind, char* volume, char* group, char* directory);
/* File selection from a path of `capacity` bytes (volume id byte, ":",
 * the path on the volume): path kind 1 the path names a file, 2 a
 * directory (the file window then starts with `file_name`); selector mode
 * 0 opens the window in mode 1, anything else in mode 2. 0 chosen: the path
 * rewritten as volume id, ":", the chosen directory without its drive, "\"
 * and the chosen file; 1 path kind not 1 or 2; 2 the path or the chosen
 * drive names no known volume (also a path with no terminator within its
 * room); 3 nothing chosen, or the result with its
 * terminator does not fit `capacity` (the path as it was). */
QZ_API int C_flut_selfile(int selector_mode, int path_kind, char* path, int capacity, const char* file_name);

/* ---- dwgut: drawings of pop-up drawing areas ----
 *
 * Arguments as the window forms above take them; `call_kind` is word 71 of
 * the pre-call and post-call; (window, area) names a drawing area of a
 * pop-up window, `value1` and `value2` are passed to the pop-up service
 * unchanged. Window options read: 0x2 axis step (call forms), 0x4 model
 * type switch, 0x8 C_drm_flcall in place of the overlay-aware call, 0x20 no
 * error report, 0x40 life-cycle option 0x200000 added for the overlay-aware
 * call, 0x100 C_dwgut_mdlcopy_pre only. Results: 0; 400 the pre-call
 * refused with 103; 200 a failure of the window manager or the pop-up
 * service, or a failed model copy; else the code of the call or start.
 * After a failure past the call or start the drawing is closed again and
 * *model is 0. A successful form leaves the new model's window data in
 * force; the overlay call status is not passed on. */

/* Pre-call, call, post-call (word 72: 1 when the model is its own parent,
 * model attribute 2). A failed call or post-call gives back the window data
 * of the model of the current window. */
QZ_API int C_dwgut_popcal_pre(int window_options, int volume, const char* group, const char* user,
                              const char* name, int options, int call_kind, QzCallCallback callback,
                              int32_t* model);
/* Pre-call, C_drm_flstart with the options unchanged, post-call (word 72
 * 0); no axis step. */
QZ_API int C_dwgut_popsta_pre(int window_options, int volume, const char* group, const char* user,
                              const char* name, int options, int call_kind, int32_t* model);
/* The call or start, then the area allocated for the model; a refused area
 * closes the drawing (C_dwgut_popclose) and gives no window data back. The
 * w forms then show the pop-up window; a window that cannot be shown closes
 * the drawing (200). */
QZ_API int C_dwgut_popcalut(int window_options, int volume, const char* group, const char* user,
                            const char* name, int options, int call_kind, int window, int area, int value1,
                            int value2, QzCallCallback callback, int32_t* model);
QZ_API int C_dwgut_popcalw(int window_options, int volume, const char* group, const char* user,
                           const char* name, int options, int call_kind, int window, int area, int value1,
                           int value2, QzCallCallback callback, int32_t* model);
QZ_API int C_dwgut_popstaut(int window_options, int volume, const char* group, const char* user,
                            const char* name, int options, int call_kind, int window, int area, int value1,
                            int value2, int32_t* model);
QZ_API int C_dwgut_popstaw(int window_options, int volume, const char* group, const char* user,
                           const char* name, int options, int call_kind, int window, int area, int value1,
                           int value2, int32_t* model);
/* Allocates (Reallocate: resizes) the area for an open model. 0; 200 the
 * pop-up service refused: the model closed (C_dwgut_popclose) and, for a
 * resize, the window data of the current window's model on entry back in
 * force. */
QZ_API int C_dwgut_allocate_dwg(int window_options, int window, int area, int value1, int value2, int model);
QZ_API int C_dwgut_Reallocate_dwg(int window_options, int window, int area, int value1, int value2, int model);
/* Frees an area: 0; 200 refused (nothing else done). */
QZ_API int C_dwgut_FreeDrawArea(int window, int area);
/* A page for the record: 0; 200 refused (reported with operation 7 unless
 * 0x20; the model of word 70 closed). */
QZ_API int C_dwgut_make_dwgwin(int window_options, DwmModelInfo record);
/* Copies the source model into a new model and posts it with the current
 * window's record (word 70 the copy, word 72 0, word 71 2 with window
 * option 0x100, else as queried), the source's window data in force. 0 and
 * *copy; 200 the window data of the current window's model could not be
 * kept (reported with operation 5), the copy failed or the post-call was
 * refused (the copy closed); after the copy failure or the refused post-call
 * the window data kept are back in force. *copy is 0 after a failure. */
QZ_API int C_dwgut_mdlcopy_pre(int window_options, int source, int32_t* copy);

QZ_END_DECLS

#endif
