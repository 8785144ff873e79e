/* Layout constants and the byte scramble of the privilege file PRPRPRPR.PR4.
 *
 * Shared by the writer (the console tool qzprvgen) and by every reader of the
 * file (the privilege lookup of the drawing storage service and our dump
 * tool). Every byte of the file, header included, is stored scrambled: the
 * bits of each byte are moved by one fixed permutation of the 8 bit
 * positions, the same for every byte and every file. The scramble has no key;
 * it only keeps the file from being read as plain text. The file's protection
 * is its file permissions.
 *
 * Workload: a few hundred kilobytes per file at most; the routines are
 * byte-by-byte and table-free. */
#ifndef QZPRVFILE_H
#define QZPRVFILE_H

#include <stddef.h>

/* Header: 128 bytes. */
#define QZPRV_HEADER_SIZE 128
#define QZPRV_MAGIC "QZ/V PRIVILEGE TABLE"
#define QZPRV_MAGIC_LEN 20
#define QZPRV_OFF_MODE 20      /* '1' no logon, '2' logon with user-ID and password */
#define QZPRV_OFF_NUSERS 24    /* 4 bytes, most significant first */
#define QZPRV_OFF_WSID 28      /* 32 blanks */
#define QZPRV_OFF_DEFMASK 60   /* 4 bytes */
#define QZPRV_OFF_VERSION 64   /* "V4.00   ", or 8 zero bytes in the old style */
#define QZPRV_VERSION "V4.00   "

/* Records: length (4) user-ID (8) password (8) kind (1) zero (1) groups (2). */
#define QZPRV_RECORD_HEAD 24
#define QZPRV_GROUP_HEAD 38    /* name (4), eight fields (32), user count (2) */
#define QZPRV_USER_ENTRY 10    /* user name (6), privilege mask (4) */
#define QZPRV_KIND_MASTER 'A'
#define QZPRV_KIND_USER 'D'

/* Bit i of a stored byte holds bit QZPRV_SCRAMBLE_FROM[i] of the plain byte. */
static const unsigned char QZPRV_SCRAMBLE_FROM[8] = {2, 7, 4, 1, 6, 3, 0, 5};

/* Scrambles one plain byte for storage. */
static inline unsigned char qzprv_scramble_byte(unsigned char plain)
{
    unsigned char out = 0;
    for (int i = 0; i < 8; ++i)
        out = (unsigned char)(out | (((plain >> QZPRV_SCRAMBLE_FROM[i]) & 1u) << i));
    return out;
}

/* Undoes qzprv_scramble_byte for one stored byte. */
static inline unsigned char qzprv_unscramble_byte(unsigned char stored)
{
    unsigned char out = 0;
    for (int i = 0; i < 8; ++i)
        out = (unsigned char)(out | (((stored >> i) & 1u) << QZPRV_SCRAMBLE_FROM[i]));
    return out;
}

/* Scrambles n bytes in place. */
static inline void qzprv_scramble(unsigned char *bytes, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        bytes[i] = qzprv_scramble_byte(bytes[i]);
}

/* Undoes the scramble of n bytes in place. */
static inline void qzprv_unscramble(unsigned char *bytes, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        bytes[i] = qzprv_unscramble_byte(bytes[i]);
}

#endif
