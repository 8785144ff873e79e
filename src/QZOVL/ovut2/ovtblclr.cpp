// Clearing a status-set table: every row zero with status 9 (free).
#include <algorithm>
#include <span>

#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

QZ_EXTERN_C QZ_API void C_ovut2_ovtblclr(OvStatusTableEntry* table) {
  if (table == nullptr) return;
  OvStatusTableEntry row{};
  row.status = qz::ovl::kFree;
  std::ranges::fill(std::span(table, qz::ovl::kMembers), row);
}
