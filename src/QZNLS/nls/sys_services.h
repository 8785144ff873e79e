// The services of the system services layer that this library calls.
#pragma once

extern "C" {
// Writes the language of the installation by the OEM code page into
// *language (10 for 932, 20 for 950, 30 for 949, 0 otherwise); returns its
// argument.
int* SYS_code_xlang(int* language);
}
