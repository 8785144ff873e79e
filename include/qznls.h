/* QZNLS: national language support. Exported functions.
 *
 * Languages: 1 Japanese (Shift-JIS), 2 Chinese (Big5), 3 Korean (KS), 0 any
 * other. Codes travel as 16-bit values in the low half of an int, first byte
 * in the high byte. Text subtypes below 10 are single-byte texts; from 10 on:
 * plain text 10 (Shift-JIS form), 12 (common-code form), 14 (other native
 * form, Big5 or KS); dimension text 11, 13, 15; other text 20, 22, 24. */
#ifndef QZNLS_H
#define QZNLS_H

#include <stdint.h>
#include "qzexport.h"
#include "qztypes.h"

QZ_BEGIN_DECLS

/* ---- module: nls ---- */

/* -- geometric tolerance symbols in texts --
 * A symbol cell is two bytes: 2, then the symbol number 1 to 29. Cells of a
 * text are taken at offsets 0, 2, 4 ... below the length rounded down to
 * even. */

/* Symbol number (the second byte) when the first byte of the cell is 2,
 * else 0 (also for a null cell). */
QZ_API int NLS_geotl_gtolchk(const short* cell);
/* The same for a cell in the stored byte order: the number (first byte)
 * when the second byte is 2, else 0. */
QZ_API int NLS_geotl_gtolchk2(const char* cell);
/* 1 when some cell of the text is a symbol cell with a number above 0,
 * else 0. */
QZ_API int NLS_geotl_gtolschk(const char* text, int length);
/* Scale pair (width, height relative to the character cell) of a symbol.
 * Result 0, or -1 for a symbol outside 1 to 29 (scale untouched). */
QZ_API int NLS_geotl_gtolscl(int symbol, double scale[2]);
/* Adjustment pair of a symbol (whole numbers, as doubles). Result 0, or -1
 * outside 1 to 29. */
QZ_API int NLS_geotl_gtoladj(int symbol, double adjust[2]);
/* The two fixed modification factors 0.007288425419785272 and 253/26 (either
 * pointer may be null). Result 0, or -1 outside 1 to 29. */
QZ_API int NLS_geotl_gtolmods(int symbol, double* first, double* second);
/* Size of a symbol inside a double-byte text: the first factor divided by
 * the larger scale value; adjust is the symbol's adjustment pair with its
 * first value replaced by 26.0. Result 0, or -1 outside 1 to 29. */
QZ_API int NLS_geotl_gtolknjs(int symbol, double* size, double adjust[2]);
/* Largest scale values (from 0.0) and adjustment values (from -9999.0) of
 * the symbols of a text. Result 1 when a symbol cell with a number above 0
 * was found (a number above 29 counts but changes nothing), else 0. */
QZ_API int NLS_geotl_gtolsmax(const char* text, int length, double scale[2], double adjust[2]);

/* -- stroke fonts --
 * Characters travel in the low 16 bits of an int with the first byte in the
 * low byte and the second byte in the high byte (their order in memory); a
 * single-byte character has first byte 0 and its code in the second byte
 * (the letter A is 0x4100). */

/* Most points NLS_strk_GetStrokeData writes (the caller's array holds as
 * many); characters of the system, indexed and segmented fonts with more
 * points are refused. The offset font gives at most 256, a symbol at most
 * NLS_SYMBOL_POINTS_MAX. */
#define NLS_STROKE_POINTS_MAX 1000
#define NLS_OFFSET_POINTS_MAX 256
#define NLS_SYMBOL_POINTS_MAX 257

/* One point of a character: x and y relative to the character cell (0 to 1
 * inside it), z always 0.0, pen 1.0 to draw to the point or 0.0 to move. */
typedef struct NlsStrokePoint {
  double x;
  double y;
  double z;
  double pen;
} NlsStrokePoint;
/* One point of the built-in ASCII table: x and y from 0 to 15. */
typedef struct NlsAsciiPoint {
  int32_t x;
  int32_t y;
} NlsAsciiPoint;
/* One point of a tolerance symbol: pen (1.0 draw, 0.0 move), x and y in the
 * symbol font's units. */
typedef struct NlsSymbolPoint {
  double pen;
  double x;
  double y;
} NlsSymbolPoint;

/* The 344 bytes of default settings a font type copies into its context. */
typedef struct NlsFontSettings {
  int32_t kind;          /* 0 system, 1 not offered, 2 indexed, 3 offset, 4 segmented point, 5 segmented curve */
  int32_t reserved;      /* 0 */
  double cell_width;     /* character cell in font units: 127 system, 23 indexed, 15 offset, 31 and 255 segmented */
  double cell_height;
  double stroke[8];      /* stroke parameters, overridden by the switched host parameters */
  char file_name[256];   /* default font file or directory (drive path, zero-terminated) */
} NlsFontSettings;

/* A font context (400 bytes): context 0 the system font, 1 the user's font. */
typedef struct NlsFontContext {
  int32_t state;             /* 0 never opened; 1 system font; 2 to 5 the open user font type; -1 closed */
  int32_t size;              /* size value 1 to 3 */
  NlsFontSettings settings;  /* kind, cell, stroke parameters and file name */
  void* handle[2];           /* the open font's reader (library-owned) */
  unsigned char reserved[32];
} NlsFontContext;

/* Initialises national language support once at start-up: opens the system
 * font (path at byte 1288 of NLSFIL, then drive NLSFL2 byte 4 with
 * "\QZNLS\QZSYSFNT.FNT"), in Japanese the user's font of the font setting
 * (NLSFIL byte 49, falling back once to the default type and file), reads the
 * code tables, the user code files, the tolerance symbol font, and selects
 * the default code. Messages of block 25: 14 system font missing (error, or
 * a warning for the user font), 15 user-area file missing, 16 symbol font
 * missing or damaged, 17 no memory (warnings), 18 code table missing (error
 * for table 0, warning for the current language's table); each names the
 * file. Result 0; -1 no system font; -2000 table 0 missing, -2001 the table
 * of the current language missing (both reset the font state: context 0
 * current and closed). */
QZ_API int NLS_ninit_SystemInitialize(void);
/* Copies the switched stroke parameters of NLSSPM into the contexts (words
 * 52 to 55 and 64 to 67 to the user's context, 77 to 80 to the system's).
 * Result 0. */
QZ_API int NLS_ninit_InitialParm(void);
/* Selects the text subtype and conversion code of stroke output: the
 * native subtypes 10, 11, 20, 14, 15, 24 select the default; otherwise code
 * 0 stands for the current language, and the user's font becomes current
 * when the code is 1 and that font is open, else the system font. Result 0. */
QZ_API int NLS_strk_setcode(int subtype, int code);
/* Default selection: code minus the current language, subtype 10 in
 * Japanese, else 14; the user's font current in Japanese when it is open,
 * else the system font. */
QZ_API void NLS_strk_setdflt(void);
/* The selected text subtype. */
QZ_API int NLS_code_qrcursgt(void);
/* The code under which the current font keeps the strokes of a character
 * (memory order, as characters travel), 0 for a blank. `unused` is not
 * read. */
QZ_API int NLS_code_cvtcode(int unused, int character);
/* Strokes of a character in the current font into points (room for
 * NLS_STROKE_POINTS_MAX). Result: the number of points; -12 the current
 * font is closed; -1003 a font kind not offered; -1004 no stroke code, no
 * strokes, or a damaged or oversized record; 0 an unknown kind. */
QZ_API int NLS_strk_GetStrokeData(int character, NlsStrokePoint* points);
/* Strokes of a printable ASCII character 33 to 105 from the built-in table
 * (room for 22 points). Result: the number of points, 0 outside 33 to 105. */
QZ_API int NLS_strk_GetStrokeAscii(int character, NlsAsciiPoint* points);
/* Strokes of a tolerance symbol from the symbol font (room for
 * NLS_SYMBOL_POINTS_MAX). `symbol` is the symbol cell as it lies in memory
 * ((number << 8) | 2); its bytes exchanged give the code in the font.
 * Result: the number of points, 0 when the font is not loaded, has no
 * strokes for the code or the strokes are damaged. */
QZ_API int NLS_strk_GetStrokeGeotol(int symbol, NlsSymbolPoint* points);
/* The current font context. */
QZ_API NlsFontContext* NLS_strk_GetFontPointer(void);

/* -- indexed font files --
 * A set of files in one directory: per file set a header (128 bytes) and an
 * index, and up to seven data files, named "<directory>\N<nn><K|S><part>"
 * with nn the open number, K for kind 1 (double-byte) and S for kind 0
 * (single-byte), and part "H<ff>.FNH" (header of file number ff), "I<ff>.FNI"
 * (index) or "D<ff>.FND" (data file ff). File sets (bit values): 1 the
 * single-byte set (file number style + 16), 2 the double-byte set (1), 4 the
 * user area (15). Every file is opened read-only. Errors: -1 bad parameter
 * or block; -2 a file cannot be opened; -3 cannot be read; -4 cannot be
 * closed; -6 the key has no entry; -7 the segment's data file is empty; -8
 * buffer too small (or a damaged index or record); -9 no memory; -10 the
 * block is in a write mode; -11 key outside every segment or the style;
 * -103 a file could not be rewound on close. */

typedef struct NlsIxIndex {
  void* file;            /* open index file (FILE*), null when none */
  unsigned char* data;   /* the index file read whole */
  int32_t size;          /* its length in bytes */
  int32_t reserved;
} NlsIxIndex;
typedef struct NlsIxData {
  unsigned char* data;   /* loaded data file, null when not loaded */
  int32_t size;          /* its length in bytes */
  int32_t reserved;
} NlsIxData;
/* The control block (1,024 bytes). */
typedef struct NlsIxBlock {
  char tag[4];               /* "QZIX" in a valid block */
  int32_t sets, mode, style; /* open parameters */
  char path[160];            /* directory, separator and prefix of the set's file names */
  void* chain;               /* allocated buffers, each beginning with the next and its size */
  unsigned char* header[2];  /* 128-byte headers: single-byte set, double-byte set or user area */
  NlsIxIndex index[3];       /* standard index, user-area index, extra (single-byte) index */
  NlsIxData data[17];        /* per data file number 1 to 16 (entry 0 unused) */
  void* data_file[16];       /* open data files (FILE*) by number - 1, read on demand */
  char full_path[260];       /* path of the file last opened */
  int32_t owned;             /* 1 when NLS_strk_ixopen allocated the block itself */
  unsigned char pad[88];
} NlsIxBlock;

/* Checks open parameters: number 0 or above, kind 0 or 1, sets 1 to 7,
 * mode 0 to 2, style 0 to 4 when the single-byte set is asked for, a
 * directory of at most 152 characters. Result 0 or -1. */
QZ_API int NLS_strk_ixcheck(const int* number, const int* kind, const int* sets, const int* mode, const int* style,
                            const char* directory);
/* Opens a file set: makes a block, reads the headers and indexes of the
 * sets asked for. Result 0 with *block the new block, or an error (*block
 * null). */
QZ_API int NLS_strk_ixopen(NlsIxBlock** block, const int* number, const int* kind, const int* sets, const int* mode,
                           const int* style, const char* directory);
/* Makes a block in the caller's 1,024 bytes: zero-filled, tag, path and
 * parameters (checked as NLS_strk_ixcheck). Result 0 or -1. */
QZ_API int NLS_strk_ixmake(NlsIxBlock* block, const int* number, const int* kind, const int* sets, const int* mode,
                           const int* style, const char* directory);
/* Loads data files into memory: selection bits 0 to 4 files 1 to 5
 * (double-byte set open), bit 5 file 15 (user area), bit 6 file 16
 * (single-byte set); x 0 or 1; into the caller's buffer of *size bytes, or
 * without one (size 0) into a buffer of the library's. Files already loaded
 * are skipped. Result the bytes used (sizes rounded up to 1,024), or an
 * error. */
QZ_API int NLS_strk_ixattach(NlsIxBlock** block, const int* selection, const int* x, void* buffer, const int* size);
/* Reads the record of a key (kind 0 a single-byte code, kind 1 a VKX code)
 * into out (*out_size bytes: at least 8, or 136 with the header first when
 * *with_header is 1); the rest of out is zero-filled when the record is read
 * from its file. Result the bytes written, or an error. */
QZ_API int NLS_strk_ixread(NlsIxBlock** block, const int* kind, const int* key, const int* x, void* out,
                           const int* out_size, const int* with_header);
/* Copies the 128 header bytes of the kind's file set into out. Result 128,
 * or -1 for a bad block or kind or a header not read. */
QZ_API int NLS_strk_ixheader(const NlsIxBlock* block, const int* kind, const void* unused, void* out);
/* Closes every file, frees the buffers and (for a block of NLS_strk_ixopen)
 * the block; *block becomes null. Result 0, -4 when a close failed, -103 when a rewind failed, -1 for a bad
 * block. */
QZ_API int NLS_strk_ixclose(NlsIxBlock** block, const void* unused);
/* Frees the buffer chain of a block. Result 0 (-1 for a bad block). */
QZ_API int NLS_strk_ixfree(NlsIxBlock* block);

/* -- language and character classes -- */

/* Language number of the installation, from the system language value
 * (10/11 Japanese, 20/21 Chinese, 30/31 Korean, else 0). A non-zero answer
 * is kept for the life of the process; 0 is asked again at every call. */
QZ_API int NLS_code_getlang(void);
/* The same as NLS_code_getlang, with a cache of its own. */
QZ_API int NLS_code_QuerySystemLang(void);
/* 1 when the low byte of `byte` is a first byte of a double-byte character
 * in the current language (Japanese 0x81-0x9F and 0xE0-0xFC, Chinese
 * 0x81-0xFC, Korean 0x81-0xBF, other languages 0x80-0xFF), else 0. */
QZ_API int NLS_code_sjischk(int byte);
/* 1 when the low byte of `byte` is a valid second byte (0x40-0x7E or
 * 0x80-0xFC), else 0. */
QZ_API int NLS_code_sjischk2(int byte);
/* 1 when the low byte is a single-byte character of the set (set 1:
 * 0x00-0x7F; set 0: 0x20-0x7E); otherwise 2 for a half-width character of
 * the language (Japanese 0xA1-0xDF, Korean 0xC1-0xFC), else 0. Any other
 * set gives 0. */
QZ_API int NLS_code_sbcschk(int set, int byte);
/* JIS code of a Shift-JIS code, 0 when the code is no double-byte
 * Shift-JIS character. */
QZ_API int NLS_code_SJIStoJIS(int code);
/* Kanji code VKX of a JIS code: the exception table's entry where there is
 * one, else code + 0x0180 for rows from 0x7F, code + 0x8080 otherwise (also
 * for codes outside the JIS rows and cells); 16 bits. */
QZ_API int NLS_code_JIStoVKX(int code);
/* VKX code of a Shift-JIS code: 0x8140 gives 0x4040, any other code goes
 * through NLS_code_SJIStoJIS and NLS_code_JIStoVKX. */
QZ_API int NLS_code_SJIStoVKX(int code);
/* 10 for the plain-text subtypes 10, 12, 14; else 0. */
QZ_API int NLS_code_aspstxch(int subtype);
/* 11 for the dimension-text subtypes 11, 13, 15; else 0. */
QZ_API int NLS_code_aspstxdm(int subtype);
/* 20 for the other-text subtypes 20, 22, 24; else 0. */
QZ_API int NLS_code_aspstxiu(int subtype);
/* 11 for the subtypes 3, 11, 13, 15; else 0. */
QZ_API int NLS_code_CheckStringDimension(int subtype);
/* 1 when the subtype belongs to the class: 10, 11 or 20 as the three tests
 * above, 0 any of the nine double-byte text subtypes; other classes 0. */
QZ_API int NLS_code_aspcksgt(int text_class, int subtype);
/* The subtype in the native form of the current language: Japanese 12, 14
 * give 10, 13, 15 give 11, 22, 24 give 20; other languages 10, 12 give 14,
 * 11, 13 give 15, 20, 22 give 24; every other subtype unchanged. */
QZ_API int NLS_code_asptxsgt(int subtype);
/* The subtype moved to the form of `form` (10/11/20 Shift-JIS form,
 * 12/13/22 common-code form, 14/15/24 other native form); a subtype or form
 * outside the nine text subtypes returns the subtype unchanged. */
QZ_API int NLS_code_aspcpsgt(int subtype, int form);
/* Always 0. */
QZ_API int NLS_code_aspckssr(void);
/* Font letter of the current language ("C" Chinese, "H" Korean, "K"
 * otherwise) in a field of *length (1 or 2) characters, filled with blanks
 * first; *length becomes 1. Result 0, or -1 for another length or a null
 * argument (the field is left alone). */
QZ_API int NLS_code_aspckfnt(int* length, char* field);
/* 0 when the text element may be edited in the current language, 1 when
 * not: types other than 1000 and 1010 give 1, subtypes up to 9 give 0, the
 * native forms of the language (10, 11, 20 Japanese; 14, 15, 24 otherwise)
 * give 0, every other subtype 1. */
QZ_API int NLS_code_chkedit(const ElementPointer* element);

/* -- code conversion between native codes and the common code -- */

/* What a double-byte text can hold. A text of a double-byte code set
 * (subtype 10 and above) is converted cell by cell (two bytes at offsets 0,
 * 2, 4 ...) to the common code before a save and back after a load. Its
 * double-byte characters always come back unchanged, and so do its
 * single-byte characters where they share a cell with a blank, a digit or
 * another byte below 0x40, stand in a cell of their own (0x00 c, as the
 * dimension texts hold them), or form a pair that names no common-code
 * character ("AB": the row of first byte 0x41 holds the full-width blank
 * alone). Every other pair of single-byte characters names a character of
 * the common code, whose code points use the same byte values ("EA",
 * 0x4541, is the ideograph for one; on a Korean installation "@@", 0x4040,
 * is the blank), and no conversion of a cell can tell the two apart: a
 * double-byte text cannot hold such a pair. The text services
 * (C_cptxt_maktxt, C_cptxt_modtxt and the wrappers below) refuse, with
 * status 1, a text whose cells as stored (a lone last byte completed by the
 * code set's blank) would not come back through the common code unchanged:
 * Shift-JIS texts through the Shift-JIS tables (a drawing written on a
 * Japanese installation holds them as they are; a Chinese or Korean
 * installation converts them), other native texts through the tables of
 * the installation's language, common-code texts through the native code of
 * the installation's language. Texts already in a drawing are converted as
 * they are. */

/* Converts `length` bytes of `source` into `target` (the same buffer is
 * allowed). Codes: -1 Shift-JIS, -2 Big5, -3 KS; 1, 2, 3 the common code
 * bound to the native table of language 1, 2, 3; 0 the current language as
 * a positive code; 4 to 7 and -4 to -7 copy. Between two native codes the
 * conversion takes two steps through the common code. Result 0, or -1 (and
 * nothing written) for a code outside -7 to 7, for two different common-code
 * bindings and for the common code to the native code of another language.
 * Never reads or writes a byte beyond `length`; a lone last byte of an odd
 * length is copied unchanged. */
QZ_API int NLS_code_cvtall(int from, const unsigned char* source, int to, unsigned char* target, int length);
/* Table conversions of `length` bytes, cell by cell (source and target may
 * be the same buffer; a lone last byte is copied unchanged). The Shift-JIS
 * and Big5 routines return the length rounded up to even (0 for a length
 * below 1), the KS routines the length as given. */
QZ_API int NLS_code_sjisccs(const unsigned char* source, unsigned char* target, int length);
QZ_API int NLS_code_big5ccs(const unsigned char* source, unsigned char* target, int length);
QZ_API int NLS_code_ksccs(const unsigned char* source, unsigned char* target, int length);
QZ_API int NLS_code_ccssjis(const unsigned char* source, unsigned char* target, int length);
QZ_API int NLS_code_ccsbig5(const unsigned char* source, unsigned char* target, int length);
QZ_API int NLS_code_ccsks(const unsigned char* source, unsigned char* target, int length);
/* The six tables (65,536 entries, index first byte x 256 + second byte,
 * entry the converted character with its first byte high); constant data. */
QZ_API const uint16_t* NLS_code_ccssjist(void);
QZ_API const uint16_t* NLS_code_ccsbig5t(void);
QZ_API const uint16_t* NLS_code_ccskst(void);
QZ_API const uint16_t* NLS_code_sjisccst(void);
QZ_API const uint16_t* NLS_code_big5ccst(void);
QZ_API const uint16_t* NLS_code_ksccst(void);
/* The two-byte Shift-JIS character in the code of the subtype (the common
 * code for 12, 13 and 22, the native code of the current language
 * otherwise), in a process-wide buffer that the next call overwrites. Where
 * no conversion is offered (an installation of language 0) the buffer holds
 * the character unchanged; a null character gives two zero bytes. */
QZ_API const unsigned char* NLS_code_object(int subtype, const unsigned char* character);
/* The two-byte Shift-JIS character in the native code of the current
 * language (unchanged in Japanese and where no conversion is offered), in a
 * process-wide buffer of its own; a null character gives two zero bytes. */
QZ_API const unsigned char* NLS_code_native(const unsigned char* character);
/* Length of the text without its trailing blanks: single-byte blanks for
 * every subtype but the dimension texts 11, 13 and 15; for those, whole
 * two-byte cells equal to the two-byte blank of the subtype's code or to
 * 0x00 0x20. An odd length is rounded up to a whole cell, which stays
 * (its second byte lies beyond the length and is never read), so the result
 * is length + 1. A length below 1 gives 0. */
QZ_API int NLS_code_txtlen(int subtype, const char* text, int length);

/* -- conversion flags and conversion of a model's texts -- */

/* Writes the language part of a conversion flag (flag modulo 256, sign
 * kept; stored as a byte) into the conversion language of a text element
 * when flag is not 0; the subtype part is not written. The header writer's
 * edit gate applies. Result 0, or -1 when the element is not of type 1000. */
QZ_API int NLS_code_ptcnvflg(const ElementPointer* element, int flag);
/* Finds the text member of a text element or note (the element itself for
 * type 1000, else its first member of type 1000) into *text and reads its
 * flag. Both start at 0. Result 0, or -1 when C_cptxt_brktxt(3) refuses the
 * element, no text member is found or the flag cannot be read. */
QZ_API int NLS_code_bkcnvflg(const ElementPointer* element, ElementPointer* text, int* flag);
/* Sets the flag of the element's text member when it differs. Result 0, or
 * -1 when the member is not found or its language was not written (read
 * back: a write the edit gate skipped is a failure). */
QZ_API int NLS_code_mdcnvflg(const ElementPointer* element, int flag);
/* The text services with the conversion flag. Arguments as those of
 * C_cptxt_brktxt, C_cptxt_maktxt and C_cptxt_modtxt (no conversion of the
 * text itself). Result: the service's status; -13 when it succeeded but the
 * flag could not be read (brktx) or set (maktx for a length above 0; modtx
 * for modes 0, 3, 4 and a length above 0). */
QZ_API int NLS_code_aspbrktx(int mode, const ElementPointer* element, int* kind, double* geometry,
                             TextParameters* parameters, int* length, char* text, int* flag);
QZ_API int NLS_code_aspmaktx(int mode, const int* kind, const double* geometry, TextParameters* parameters,
                             int length, char* text, int flag, ElementPointer* made);
QZ_API int NLS_code_aspmodtx(int mode, const ElementPointer* element, int* kind, const double* geometry,
                             TextParameters* parameters, int length, char* text, int flag);

/* Conversion flag of a text element: subtype x 256 + language, the language
 * being the current language for subtypes 0, 3, 4, 5, the stored conversion
 * language for 12, 13, 22 and 0 otherwise. Result 0, or -1 when the element
 * is not of type 1000 or flag is null (flag untouched). */
QZ_API int NLS_code_gtcnvflg(const ElementPointer* element, int* flag);
/* 2 when the subtype is above 9, the language is Chinese and the user
 * conversion tables are loaded (word 1 of the user code block); else 0. */
QZ_API int NLS_code_txcnvflg(int subtype);
/* Converts all texts (types 1000 and 3008) of `model`: direction 1 native
 * texts to the common code in the stored byte order (before a save),
 * direction 0 back (after a load or a save). Writes skip the edit gate and
 * do not mark the model changed; a failed allocation raises the memory-full
 * flag and skips that write. The active and current models are put back as
 * found. Result 0, or -1 when the model cannot be made active and current
 * (nothing changed), or when the kept models cannot be restored. */
QZ_API int NLS_code_cnvmain(int direction, int model);

QZ_END_DECLS

#endif
