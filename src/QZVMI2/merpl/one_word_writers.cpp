// Type-checked one-word writers of element payloads: each writes one word
// (a header index or a value) through the data-record replacement when the
// element has the required type, and returns 1 without writing otherwise.
// Also the wiggle-line real and the 13 raster words. Workload: one call per
// change of a detail, part or curve reference.
#include <initializer_list>

#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

// A null element matches no type, so the writers that start with this check return 1 for it before
// any other query touches it.
bool type_in(const ElementPointer* e, std::initializer_list<int> types) {
  if (e == nullptr) return false;
  const int t = C_mgqry_getgt(e);
  for (int x : types)
    if (t == x) return true;
  return false;
}

// The 0 says only that the write was issued: the outcome of the replacement is not passed on.
int write_word(const ElementPointer* e, int word, std::int32_t value) {
  C_mgrpl_replce_l(e, 1, word, &value);
  return 0;
}

int write_if(const ElementPointer* e, std::initializer_list<int> types, int word, std::int32_t value) {
  if (!type_in(e, types)) return 1;
  return write_word(e, word, value);
}

// Only the header index is kept and the model of p is dropped; a null p gives 0, which clears the
// reference.
std::int32_t index_of(const ElementPointer* p) { return p == nullptr ? 0 : p->index; }

}  // namespace

// Word 11 is what the detail recount in C_merpl_mdlrecvr reads. The count in word 26 of the named
// element does not follow this change; C_merpl_chgdtcnt writes it separately.
QZ_EXTERN_C QZ_API int C_merpl_chgdthdr(const ElementPointer* e, const ElementPointer* p) {
  return write_if(e, {2001}, 11, index_of(p));
}
QZ_EXTERN_C QZ_API int C_merpl_chgpahdr(const ElementPointer* e, const ElementPointer* p) {
  return write_if(e, {2003}, 11, index_of(p));
}
QZ_EXTERN_C QZ_API int C_merpl_chgpvtpt(const ElementPointer* e, const ElementPointer* p) {
  return write_if(e, {3007, 3099, 3410}, 24, index_of(p));
}
QZ_EXTERN_C QZ_API int C_merpl_chglvrpt(const ElementPointer* e, const ElementPointer* p) {
  return write_if(e, {3007, 3099}, 25, index_of(p));
}
QZ_EXTERN_C QZ_API int C_merpl_chgdtcnt(const ElementPointer* e, int value) { return write_if(e, {3007}, 26, value); }
QZ_EXTERN_C QZ_API int C_merpl_chgpacnt(const ElementPointer* e, int value) { return write_if(e, {3410}, 26, value); }
QZ_EXTERN_C QZ_API int C_merpl_chgpaptr(const ElementPointer* e, const ElementPointer* p) {
  return write_if(e, {3410}, 30, index_of(p));
}
// The type check comes first, so the subtype is asked only of a non-null element of type 15.
QZ_EXTERN_C QZ_API int C_merpl_chgparsp(const ElementPointer* e, const ElementPointer* p) {
  if (!type_in(e, {15}) || C_mgqry_getsgt(e) != 2) return 1;
  return write_word(e, 10, index_of(p));
}
QZ_EXTERN_C QZ_API int C_merpl_chgmirr(const ElementPointer* e, int value) { return write_word(e, 10, value); }
// Takes any element type, so the caller must know that word 11 holds the 1-based symbol number
// C_merpl_adscnt reads. Use counts stay as they are.
QZ_EXTERN_C QZ_API int C_merpl_chsymidx(const ElementPointer* e, int value) { return write_word(e, 11, value); }

QZ_EXTERN_C QZ_API int C_merpl_chgoffsp(const ElementPointer* e, int first, int second) {
  if (!type_in(e, {15})) return 1;
  const int subtype = C_mgqry_getsgt(e);
  if (subtype == 2 || subtype == 3) return 1;
  const int n = C_mgqry_getdleng(e);
  // Keeps the offset n - 2 from going negative; with n = 12 the pair lands in words 10 and 11.
  if (n < 2) return 1;
  const std::int32_t words[2] = {first, second};
  C_mgrpl_replce_l(e, 2, n - 2, words);
  return 0;
}

QZ_EXTERN_C QZ_API int C_merpl_rplwiggl(const ElementPointer* e, double value) {
  if (!type_in(e, {25})) return 1;
  C_mgrpl_replce(e, 1, 0, &value);
  return 0;
}

QZ_EXTERN_C QZ_API int C_merpl_rstrrplc(const ElementPointer* e, RasterWords words) {
  if (!type_in(e, {2006})) return 1;
  C_mgrpl_replce_l(e, 13, 0, words.words);
  return 0;
}
