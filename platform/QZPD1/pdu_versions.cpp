// Protection data across drawing formats: recording stand-ins.
#include "qz_outside.h"
#include "qzpd1.h"

extern "C" void C_pdu_cvtpdset(void) { qz::outside::call("C_pdu_cvtpdset", {}, 0); }
extern "C" int C_pdu_chkver(void) { return qz::outside::call("C_pdu_chkver", {}, 0); }
extern "C" void C_pdu_filver(int mode) { qz::outside::call("C_pdu_filver", {mode}, 0); }
