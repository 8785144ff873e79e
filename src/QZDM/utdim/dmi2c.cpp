// The digits of an integer for the value texts.
#include "qzdm.h"
#include "qzut3_numtext.h"

QZ_EXTERN_C QZ_API int C_utdim_dmi2c(int value, char* text) { return C_func1_i2chr(value, text); }
