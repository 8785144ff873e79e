// The filling of the pop-up fit table: the radio button of the sub-table in
// use, the size range of the dimension as a label, and one row per class
// with its name and its upper and lower deviation for that range.
//
// Workload: at most 50 rows of 46 characters per build.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "QZDM/internal/fit_table.h"
#include "QZDM/internal/tolerance_text.h"
#include "qzdm.h"
#include "qznls.h"
#include "qzpop1.h"
#include "qzvmi1.h"

namespace {

namespace fits = qz::dm::fits;

// Columns of a row (0-based): the class name, the upper deviation, the
// lower deviation 17 columns after it, the end 11 columns after that.
constexpr std::size_t kNameColumn = 7;
constexpr std::size_t kUpperColumn = 18;
constexpr std::size_t kLowerColumn = kUpperColumn + 17;
constexpr std::size_t kRowEnd = kLowerColumn + 11;
constexpr std::size_t kShownChars = 10;

std::string_view cell_text(const std::array<char, fits::kTextBytes>& t) {
  return {t.data(), strnlen(t.data(), t.size())};
}

// A deviation as the list shows it: a quoted one without its quotes; an
// upper deviation "&v" as the plus-minus sign and v (the two-byte sign in
// Japanese, Chinese and Korean, else a plus and a minus); cut to 10.
std::string shown_deviation(std::string_view t, bool upper) {
  if (!t.empty() && t[0] == '"') {
    t.remove_prefix(1);
    t = t.substr(0, t.find('"'));
  }
  std::string s(t);
  if (upper && !s.empty() && s[0] == '&') {
    const int lang = NLS_code_QuerySystemLang();
    s = (lang >= 1 && lang <= 3 ? std::string("\x81\x7d") : std::string("+-")) + s.substr(1);
  }
  return s.substr(0, kShownChars);
}

// Writes s over the row's blanks from column `at`, never past its end.
void place_in_row(std::string& row, std::size_t at, std::string_view s) {
  if (at >= row.size()) return;
  std::copy_n(s.begin(), std::min(s.size(), row.size() - at), row.begin() + static_cast<std::ptrdiff_t>(at));
}

// The label of range k: "lower-upper", the lower bound 0 for the first
// range, else the bound before it (further back past bounds that are
// smaller than the one before them).
std::string range_label(int sub, int k) {
  const auto& bounds = fits::table().sub[static_cast<std::size_t>(sub)].bounds;
  const auto bound = [&](int j) {
    const auto& b = bounds[static_cast<std::size_t>(j)];
    return std::string(b.data(), strnlen(b.data(), b.size()));
  };
  if (k < 0 || k >= fits::kSizes) return {};
  std::string lower = "0";
  if (k > 0) {
    int j = k - 1;
    while (j > 0 && fits::bound_value(sub, j) < fits::bound_value(sub, j - 1)) --j;
    lower = bound(j);
  }
  return lower + "-" + bound(k);
}

void fill_table(int sub, int k) {
  DLM_pop_SetButtonFlag(fits::kWindow, sub == 0 ? fits::kHoleButton : fits::kShaftButton, 1);
  const std::string label = range_label(sub, k);
  DLM_pop_SetLabel(fits::kWindow, fits::kRangeLabel, label.c_str());
  const fits::Table& t = fits::table();
  const int last = std::clamp(t.tol_cnt[static_cast<std::size_t>(sub)], -1, fits::kClasses - 1);
  for (int c = 0; c <= last; ++c) {
    std::string row(kRowEnd, ' ');
    place_in_row(row, kNameColumn, fits::class_name(sub, c));
    if (k >= 0 && k < fits::kSizes) {
      const fits::Cell& cell = t.sub[static_cast<std::size_t>(sub)].cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)];
      place_in_row(row, kUpperColumn, shown_deviation(cell_text(cell.upper), true));
      place_in_row(row, kLowerColumn, shown_deviation(cell_text(cell.lower), false));
    }
    int status = 0;
    DLM_pop_AddListItem(fits::kWindow, fits::kList, 1, row.c_str(), 2, &status);
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_dmfitp_setpop(int mode, const ElementPointer* dim, int* size, int row) {
  if (dim == nullptr) return;
  fits::CommandState& st = fits::state();
  double v = 0.0;
  C_meqry_getsdt(dim, 1, 0, &v);
  const int k = fits::size_index(st.mode, v);
  if (size != nullptr) *size = k;
  if (mode != 1) {
    fill_table(st.mode, k);
  } else if (k != st.last_size) {
    DLM_pop_DelListItem(fits::kWindow, fits::kList, 0, nullptr);
    fill_table(st.mode, k);
  }
  st.last_size = k;
  if (row != 0) {
    int r[2] = {row, 1};
    DLM_pop_SetListHighlight(fits::kWindow, fits::kList, 1, r);
  }
}
