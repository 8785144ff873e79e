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
