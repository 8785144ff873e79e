// Renumbers the active model's symbol table before filing: the symbols in
// use (use count above 0) move down to close the gaps, in increasing order,
// the entries behind them are cleared and cut off (their words become a free
// record), and every symbol reference (type 2002, subtypes 0 and 1) follows
// the new numbers; a reference to a dropped symbol, or to no entry of the
// table at all, becomes 0. Workload: tables of up to 1,500 symbols and one
// pass over the header array.
#include <vector>

#include "QZVMI2/internal/mdlh.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace vmi2 = qz::vmi2;

QZ_EXTERN_C QZ_API void C_meers_erases2(int* status) {
  constexpr int kMaxPayload = 6000;
  int local = 0;
  int& s = status != nullptr ? *status : local;
  s = 1;
  if (SYDTA.word(26) != 0 || C_mltmi_micrnt(MD.active()) != 0) return;
  const ElementPointer table{MD.current(), SYDTA.word(16)};
  int check = 1;
  C_mgqry_ptrchk(&table, &check);
  if (check != 0 || C_mgqry_getgt(&table) != 3004) return;
  const int length = C_mgqry_getdleng(&table);
  if (length < 1 || length > kMaxPayload) return;
  const std::vector<std::int32_t> words = vmi2::read_payload(table);
  if (words.size() != static_cast<std::size_t>(length)) return;

  const int n = length / 4;
  std::vector<int> renumber(static_cast<std::size_t>(n), 0);
  int k = 1;
  for (int i = 0; i < n; ++i)
    if (words[4 * static_cast<std::size_t>(i) + 3] > 0) renumber[static_cast<std::size_t>(i)] = k++;
  const int live = k - 1;

  for (int i = 0; i < n; ++i) {
    const int to = renumber[static_cast<std::size_t>(i)];
    if (to != 0 && to != i + 1) C_mgrpl_replce_l(&table, 4, 4 * (to - 1), &words[4 * static_cast<std::size_t>(i)]);
  }
  const std::int32_t zero[4] = {0, 0, 0, 0};
  for (int i = live; i < n; ++i) C_mgrpl_replce_l(&table, 4, 4 * i, zero);
  vmi2::shorten_record(C_mgqry_getdtptr(&table), length, 4 * std::int64_t{live});

  for (std::int32_t h = 1; h < MODEL.word(4); h += 12) {
    const ElementPointer e{MD.current(), h};
    int alive = 1;
    C_mgqry_ptrchk(&e, &alive);
    if (alive != 0 || C_mgqry_getdtptr(&e) == 0 || C_mgqry_getgt(&e) != 2002) continue;
    const int subtype = C_mgqry_getsgt(&e);
    if (subtype != 0 && subtype != 1) continue;
    const int j = C_meqry_gtsymidx(&e) - 1;
    C_merpl_chsymidx(&e, (j >= 0 && j < n) ? renumber[static_cast<std::size_t>(j)] : 0);
  }
  SYDTA.word(3) = live + 1;
  SYDTA.word(1) = live;
  SYDTA.word(17) = 4 * live + 2;
  s = 0;
}
