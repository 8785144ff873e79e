// The generator's own copies of two national-language services: the language
// of the installation and the kind of a single byte.
//
// Workload: one call per byte of every name the reader checks.
#pragma once

namespace prvnls {

// Language of the installation: 1 Japanese, 2 traditional Chinese, 3 Korean,
// 0 other. A non-zero answer is kept for later calls; 0 is asked again.
int NLS_code_getlang();

// Kind of a single byte. Mode 1: 1 for bytes 0 to 127. Mode 0: 1 for the
// printable bytes 32 to 126. Otherwise (bytes from 128) 2 for single-byte
// katakana in Japanese (161 to 223) or the Korean single-byte range (193 to
// 252), else 0. Any other mode gives 0.
int NLS_code_sbcschk(int mode, int byte);

// Forgets the kept language (tests change the installation's language).
void NLS_code_reset();

}  // namespace prvnls
