// Stores n colour entries of the second form from payload word `at` (27 or
// more) of the active model's colour table, growing the table at its end
// when they reach past it. The table keeps at most 1,030 payload words; a
// longer one is refused.
#include <cstdlib>
#include <memory>

#include "QZVMI2/internal/mdlh.h"
#include "qzincl.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {
constexpr int kFirstSecondForm = 27;
constexpr int kMaxPayload = 1030;
struct Free {
  void operator()(void* p) const { std::free(p); }
};
}  // namespace

QZ_EXTERN_C QZ_API void C_merpl_stcolr2(int n, int at, const int32_t* entries, ElementPointer* table, int* status) {
  int local = 0;
  int& s = status != nullptr ? *status : local;
  s = 1;
  if (!qz::vmi2::make_active_current() || at < kFirstSecondForm || n < 0 || n > kMaxPayload ||
      (n > 0 && entries == nullptr))
    return;
  ElementPointer t{};
  if (C_meqry_getmdlh(3100, &t) != 0) return;
  const int length = C_mgqry_getdleng(&t);
  if (length > kMaxPayload) return;
  if (length < n + at) {
    std::unique_ptr<std::int32_t, Free> saved(
        static_cast<std::int32_t*>(C_subcore_malloc(sizeof(std::int32_t) * static_cast<std::size_t>(length > 0 ? length : 1))));
    if (!saved) return;
    if (length > 0 && C_mgqry_retrve_l(&t, length, 0, saved.get()) != 0) return;
    int index = 0;
    if (C_mgcrt_expdata(2, &t, n + at - length, length, &index) != 0) {
      s = QZ_STORE_FULL;
      if (table != nullptr) *table = {MD.active(), 0};
      return;
    }
    C_mgrpl_replce_l(&t, length, 0, saved.get());
  }
  C_mgrpl_replce_l(&t, n, at, entries);
  if (table != nullptr) *table = t;
  s = 0;
}
