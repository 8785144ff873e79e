// Takes one element out of its holder's view chain (before an attribute
// element goes, and for callers that relink an element). The element's own
// view, up and down pointers stay; the caller erases or relinks it.
//
// Workload: a few word writes; the triple searches look at eight triples.
#include "QZVMI2/internal/chains.h"
#include "common/storage.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzvmi2.h"

namespace store = qz::store;
using qz::vmi2::kFirst;
using qz::vmi2::kLast;
using qz::vmi2::kMark;

QZ_EXTERN_C QZ_API void C_mgrpl_updown(const ElementPointer* e) {
  if (e == nullptr || e->index < 1) return;
  if (C_parts_modelm(e) == 0 || C_mltmi_micrnt(MD.active()) != 0) return;
  const std::int32_t h = e->index;
  const std::int32_t v = store::header_word(std::int64_t{h} + store::kHwView);
  const std::int32_t u = store::header_word(std::int64_t{h} + store::kHwUp);
  const std::int32_t w = store::header_word(std::int64_t{h} + store::kHwDown);
  // A holder that is no live element with a record is left alone; so is a
  // holder whose triples do not name the element where its pointers say.
  const auto holder = qz::vmi2::holder_at(v);
  const qz::vmi2::Holder* hp = holder ? &*holder : nullptr;
  if (u == v) {
    const int c = hp ? qz::vmi2::find_triple(*hp, kFirst, h) : -1;
    if (c >= 0) qz::vmi2::set_triple_word(*hp, c, kFirst, w);
    if (w == v) {
      if (c >= 0) {
        qz::vmi2::set_triple_word(*hp, c, kLast, v);
        qz::vmi2::set_triple_word(*hp, c, kMark, v);
      }
      return;
    }
    if (qz::vmi2::header_slot(w)) store::put_header_word(std::int64_t{w} + store::kHwUp, v);
  } else if (qz::vmi2::header_slot(u)) {
    store::put_header_word(std::int64_t{u} + store::kHwDown, w);
  }
  if (w == v) {
    qz::vmi2::replace_in_triples(hp, kLast, h, u);
    if (qz::vmi2::header_slot(u)) store::put_header_word(std::int64_t{u} + store::kHwDown, v);
  } else if (qz::vmi2::header_slot(w)) {
    store::put_header_word(std::int64_t{w} + store::kHwUp, u);
  }
  qz::vmi2::replace_in_triples(hp, kMark, h, u);
}
