// Swapping the data of two elements of the same view and traversal class:
// type, subtype, data and additional data change places, and the records'
// owner words follow. Works in the elements' own model (both must lie in
// the active model).
#include "QZVMI2/internal/gate.h"
#include "common/storage.h"
#include "qzfk1.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;

namespace {
struct Side {
  int type, subtype, data, add_data;
};
Side read_side(const ElementPointer* e) {
  Side s{C_mgqry_getgt(e), C_mgqry_getsgt(e), C_mgqry_getdtptr(e), 0};
  int length = 0;
  if (C_mgqry_ptrck2(e, &s.add_data, &length) != 0) s.add_data = 0;
  return s;
}
void write_side(const ElementPointer* e, const Side& s) {
  C_mgrpl_chggt(e, s.type);
  C_mgrpl_chgsgt(e, s.subtype);
  C_mgrpl_chgdtptr(e, s.data);
  C_mgrpl_chgd2ptr(e, s.add_data);
}
}  // namespace

QZ_EXTERN_C QZ_API void C_mgrpl_swpdat(const ElementPointer* a, const ElementPointer* b, int* status) {
  int local = 0;
  int& s = status != nullptr ? *status : local;
  s = 1;
  if (a == nullptr || b == nullptr || a->model != b->model) return;
  const qz::vmi2::ElementModel in_model(a);
  if (!in_model.ok() || C_parts_modelm(a) == 0 || C_parts_modelm(b) == 0) return;
  if (C_mgqry_getvwptr(a) != C_mgqry_getvwptr(b)) return;
  if (C_fksp1_itrvs(C_mgqry_getgt(a)) != C_fksp1_itrvs(C_mgqry_getgt(b))) return;
  const Side sa = read_side(a);
  const Side sb = read_side(b);
  write_side(a, sb);
  write_side(b, sa);
  if (sb.data > 0) store::put_data_word(std::int64_t{sb.data} + 1, a->index);
  if (sa.data > 0) store::put_data_word(std::int64_t{sa.data} + 1, b->index);
  if (sb.add_data > 0) store::put_data_word(std::int64_t{sb.add_data} + 1, a->index);
  if (sa.add_data > 0) store::put_data_word(std::int64_t{sa.add_data} + 1, b->index);
  s = 0;
}
