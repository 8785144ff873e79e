// Fuzz target of the limits-and-fits table reader: each input is written as
// the table file on the scratch drive, named in QZFILE and read. The counts
// must stay within the table, every stored text must end inside its field,
// and the result must be one of the three the reader gives.
//
// Workload: inputs of a few kilobytes; one read per input.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "QZDM/internal/fit_table.h"
#include "fuzz_files.h"
#include "qzincl_qzfile.h"

namespace {

template <std::size_t N>
void ends_inside(const std::array<char, N>& field) {
  if (std::memchr(field.data(), 0, N) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fits = qz::dm::fits;
  const std::string path = qz::fuzz::write_file("FITS.TBL", data, size);
  qz::qzfile::set_fits_table_path(path);
  const int r = C_read_table();
  if (r < 0 || r > 1) std::abort();
  const fits::Table& t = fits::table();
  for (std::size_t s = 0; s < 2; ++s) {
    if (t.dim_cnt[s] < 0 || t.dim_cnt[s] > fits::kSizes) std::abort();
    if (t.tol_cnt[s] < -1 || t.tol_cnt[s] >= fits::kClasses) std::abort();
    for (const auto& row : t.sub[s].cells) {
      for (const fits::Cell& c : row) {
        ends_inside(c.upper);
        ends_inside(c.lower);
      }
    }
    for (const auto& n : t.sub[s].names) ends_inside(n);
    for (const auto& b : t.sub[s].bounds) ends_inside(b);
  }
  return 0;
}
