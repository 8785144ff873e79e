// Fuzz target of the records that services read from a loaded drawing: the
// grid element record (grid services of QZUT1), the line-width table (the
// line-width services) and the part-nesting data of part instances (the
// nesting services). Each input is a drawing the drawing reader loads; the
// record the input gives is written into it through the model interface
// (as a loaded drawing would carry it), and the service reads it.
//
// Oracle, after every service the model checker of the tests (a loaded
// drawing passes it, and so must what the services leave of it), and:
// - grid: the record's layout (halfword 1 the x count + 10, forty pitch
//   doubles from word 10, x pitches then y pitches, 0.0 behind; 1 to 20 a
//   direction, each positive and finite): the break-out gives exactly its
//   counts, origin and pitches, or refuses a record outside it (status 1),
//   and then snapping leaves points as they are; a grid written back from
//   its break-out reads back the same.
// - width table: entries of a use count and a width, at most 239 read:
//   a read of n entries writes no more than n, gives the table's count and
//   its entries, and 2 when the table holds more; the current width is the
//   first entry within the tolerance (2 when none, 9 for 0.0); a width that
//   no element uses is freed (its entry zeroed), one in use is kept (3).
// - part nesting: the nesting services hold no list afterwards and put the
//   parts-model mode back; a model sound before them is sound after.
//
// Input: byte 0 the service (low two bits: 0 grid, 1 width table, 2 part
// nesting, 3 counts as 0), bytes 1-2 the length of the service's part
// (little-endian, cut to what follows), that part, then a drawing input as
// fuzz_drawings.h gives it. The service's parts:
// - grid: the 90 record words, then up to eight points (two doubles each);
// - width table: the entry count (16 bits, at most 300), the entries (a
//   32-bit use count and a double each), then widths to ask for (doubles);
// - part nesting: steps of four bytes (operation, a, b, c), at most 24:
//   0 an instance of subtype {10, 11, 20, 21, 30, 12}[a % 6] in holder b;
//   1 a line in holder b; 2 payload word a % 31 of instance b set to c - 8
//   or, for c above 200, to the header index of holder c - 200; 3 a
//   marker element (type 2000) in holder b. Holders are the drawing's first
//   view, then the instances in the order made.
//
// Workload: drawings of a few kilobytes; one service run per input.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "fuzz_drawings.h"
#include "fuzz_input.h"
#include "parts1_nesting.h"
#include "qzin.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzparts2.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "support/qz_model.h"
#include "support/qz_nesting.h"

namespace {

using qz::fuzz::finding;
using Bytes = std::span<const std::uint8_t>;

bool sound(int model) { return qz::test::check_loaded_model(model).empty(); }

// ---- grid ----

struct Grid {
  bool usable = false;
  std::int32_t header[9] = {};
  double origin[2] = {}, x[20] = {}, y[20] = {};
};

// The break-out of a record by its layout.
Grid grid_of(const std::vector<std::int32_t>& r) {
  Grid g;
  double pitch[40];
  std::memcpy(pitch, &r[10], sizeof pitch);
  int total = 0;
  while (total < 40 && pitch[total] != 0.0) ++total;
  const int nx = static_cast<std::int16_t>(static_cast<std::uint32_t>(r[0]) >> 16) - 10, ny = total - nx;
  if (nx < 1 || nx > 20 || ny < 1 || ny > 20) return g;
  for (int i = 0; i < total; ++i)
    if (!std::isfinite(pitch[i]) || pitch[i] <= 0.0) return g;
  g.usable = true;
  g.header[1] = static_cast<std::int16_t>(r[1] & 0xFFFF);
  g.header[2] = static_cast<std::int16_t>(static_cast<std::uint32_t>(r[1]) >> 16);
  g.header[3] = nx;
  g.header[4] = ny;
  for (int k = 0; k < 4; ++k) g.header[5 + k] = r[static_cast<std::size_t>(2 + k)];
  std::memcpy(g.origin, &r[6], sizeof g.origin);
  std::copy_n(pitch, nx, g.x);
  std::copy_n(pitch + nx, ny, g.y);
  return g;
}

bool same(const Grid& a, const Grid& b) {
  return std::memcmp(a.header, b.header, sizeof a.header) == 0 && std::memcmp(a.origin, b.origin, sizeof a.origin) == 0 &&
         std::memcmp(a.x, b.x, sizeof(double) * static_cast<std::size_t>(a.header[3])) == 0 &&
         std::memcmp(a.y, b.y, sizeof(double) * static_cast<std::size_t>(a.header[4])) == 0;
}

Grid read_grid(int& status) {
  Grid g;
  ElementPointer e{};
  status = -1;
  C_grid_grdutl(1, &e, g.header, g.origin, g.x, g.y, &status);
  g.usable = status == 0;
  return g;
}

void grid(int model, Bytes part) {
  const std::uint8_t* p = part.data();
  const std::uint8_t* end = p + part.size();
  const std::vector<std::int32_t> record = qz::fuzz::read_words(p, end, 90);
  ElementPointer e{model, 0};
  C_meqry_grdptr(2, &e);
  int st = 0;
  if (e.index == 0) C_init1_grdint(&e, &st);
  if (st != 0 || e.index == 0) return;
  C_mgrpl_replce_l(&e, 90, 0, record.data());
  qz::fuzz::expect_sound(model, "the drawing with its grid record");

  const Grid expected = grid_of(record);
  int status = 0;
  const Grid got = read_grid(status);
  if (status != (expected.usable ? 0 : 1)) finding("grid break-out status %d for a %s record", status, expected.usable ? "sound" : "damaged");
  if (expected.usable && !same(got, expected)) finding("grid break-out differs from the record");
  for (int k = 0; k < 8 && end - p >= 16; ++k) {
    double point[2] = {qz::fuzz::read<double>(p, end), qz::fuzz::read<double>(p, end)};
    const double given[2] = {point[0], point[1]};
    double out[2] = {};
    C_grid_getgrdpt(1 + k % 2, &e, point, out);
    if (!expected.usable && (std::memcmp(point, given, sizeof point) != 0 || std::memcmp(out, given, sizeof out) != 0))
      finding("a refused grid moved point %d", k);
  }
  qz::fuzz::expect_sound(model, "the drawing after snapping");
  if (!expected.usable) return;
  // Written back from its break-out, the grid reads back the same.
  Grid copy = got;
  ElementPointer written{};
  C_grid_grdutl(2, &written, copy.header, copy.origin, copy.x, copy.y, &status);
  if (status != 0) finding("a grid broken out cannot be written back (%d)", status);
  const Grid again = read_grid(status);
  if (status != 0 || !same(again, expected)) finding("a grid written back reads back otherwise");
  qz::fuzz::expect_sound(model, "the drawing with its grid written back");
}

// ---- width table ----

constexpr int kMaxRead = 239;

int first_within(const std::vector<WidthTableEntry>& entries, std::size_t limit, double width) {
  for (std::size_t i = 0; i < std::min(limit, entries.size()); ++i)
    if (std::fabs(entries[i].width - width) < QZ_WIDTH_TOLERANCE) return static_cast<int>(i);
  return -1;
}

void check_read(const std::vector<WidthTableEntry>& table, int n) {
  std::vector<WidthTableEntry> out(static_cast<std::size_t>(n));
  int count = -1;
  const int r = C_styl2_getwtbl(n, &count, out.data());
  const int want = static_cast<int>(table.size()) > n ? 2 : 0;
  if (r != want || count != static_cast<int>(table.size()))
    finding("a read of %d entries gives %d and count %d for a table of %zu", n, r, count, table.size());
  for (std::size_t i = 0; i < std::min<std::size_t>(table.size(), out.size()); ++i)
    if (out[i].count != table[i].count || std::memcmp(&out[i].width, &table[i].width, sizeof(double)) != 0)
      finding("width table entry %zu read otherwise", i);
}

void width_table(int model, Bytes part) {
  const std::uint8_t* p = part.data();
  const std::uint8_t* end = p + part.size();
  const int n = std::min<int>(qz::fuzz::read<std::uint16_t>(p, end), 300);
  std::vector<WidthTableEntry> table(static_cast<std::size_t>(n));
  for (auto& e : table) {
    e.count = qz::fuzz::read<std::int32_t>(p, end);
    e.width = qz::fuzz::read<double>(p, end);
  }
  if (C_merpl_putwtbl(n, table.data()) != 0) return;
  qz::fuzz::expect_sound(model, "the drawing with its width table");
  for (int k : {0, 1, n / 2, kMaxRead, kMaxRead + 1, n}) check_read(table, k);

  std::vector<double> widths;
  for (std::size_t i = 0; i < table.size() && i < 4; ++i) widths.push_back(table[i].width);
  if (!table.empty()) widths.push_back(table.back().width);
  while (end - p >= 8) widths.push_back(qz::fuzz::read<double>(p, end));
  for (double w : widths) {
    const int r = C_styl2_lwmod(100, 0, w);
    const int at = first_within(table, kMaxRead, w);
    const int want = w == 0.0 ? 9 : table.size() > kMaxRead ? 2 : at < 0 ? 2 : 0;
    if (r != want) finding("current width %g gives %d, not %d", w, r, want);
    if (r == 0 && LWLS2.word(3) != at + 1) finding("current width %g names entry %d", w, LWLS2.word(3));
  }
  for (double w : widths) {
    const int at = first_within(table, kMaxRead, w);
    const int r = C_styl2_delwdth(w);
    const int want = at < 0 ? 2 : table[static_cast<std::size_t>(at)].count != 0 ? 3 : 0;
    if (r != want) finding("freeing width %g gives %d, not %d", w, r, want);
    if (r == 0) table[static_cast<std::size_t>(at)] = WidthTableEntry{0, 0.0};
    check_read(table, n);
  }
  qz::fuzz::expect_sound(model, "the drawing after the width services");
}

// ---- part nesting ----

struct Nest {
  int model;
  qz::test::RawModel raw;
  std::vector<ElementPointer> holders;  // the view, then the instances

  void activate(const ElementPointer& h) {
    if (C_mgqry_getgt(&h) == 3005) C_mgoper_activv(&h);
    else C_mgoper_activd(1, &h);
  }
  void store_in(const ElementPointer& h, int type) {
    activate(h);
    const std::int32_t v[QZ_HEADER_VALUES] = {type, 0, 1};
    const double data[4] = {1, 2, 11, 3};
    ElementPointer e{};
    int st = -1;
    int work = 0;  // the store's work word, not read
    C_mgcrt_stoelm(v, 4, data, &work, &e, &st);
    activate(holders[0]);
  }
  // An instance in holder h (support/qz_nesting.h).
  void instance(int subtype, const ElementPointer& h) {
    activate(h);
    const ElementPointer inst = qz::test::store_part_instance(raw, subtype).instance;
    if (inst.index != 0) holders.push_back(inst);
    activate(holders[0]);
  }
};

void check_protocol(const char* what, int mode) {
  if (qz::parts1::stale_collects() != 0 || qz::parts1::holding()) finding("%s leaves a list held", what);
  if (C_parts_gtmodelm() != mode) finding("%s leaves parts-model mode %d", what, C_parts_gtmodelm());
}

void part_nesting(int model, Bytes part) {
  ElementPointer view{}, none{model, 0};
  C_meqry_nextv(&none, &view);
  if (view.index == 0) return;
  Nest nest{model, {model}, {}};
  nest.holders.push_back(view);
  nest.activate(view);
  qz::parts1::reset();
  for (std::size_t at = 0; at + 4 <= part.size() && at < 4 * 24; at += 4) {
    const std::uint8_t op = part[at], a = part[at + 1], b = part[at + 2], c = part[at + 3];
    const ElementPointer& h = nest.holders[b % nest.holders.size()];
    switch (op % 4) {
      case 0: nest.instance(std::array{10, 11, 20, 21, 30, 12}[a % 6], h); break;
      case 1: nest.store_in(h, 2); break;
      case 2:
        if (nest.holders.size() > 1) {
          const ElementPointer& inst = nest.holders[1 + b % (nest.holders.size() - 1)];
          const std::int32_t value = c > 200 ? nest.holders[(c - 200) % nest.holders.size()].index : c - 8;
          nest.raw.set_d(nest.raw.h(inst.index + 7) + 2 + a % 31, value);
        }
        break;
      default: nest.store_in(h, 2000); break;
    }
  }
  const int mode = C_parts_gtmodelm();
  const bool was_sound = sound(model);
  C_parts_alrmshpa(model);
  check_protocol("removing shared references", mode);
  if (was_sound) qz::fuzz::expect_sound(model, "the drawing without shared references");
  std::vector<ElementPointer> instances(nest.holders.begin() + 1, nest.holders.end());
  for (const ElementPointer& inst : instances) {
    if (!nest.raw.live(inst.index)) continue;
    C_parts_nestchg(&view, &inst);
    check_protocol("dissolving an instance", mode);
    if (was_sound) qz::fuzz::expect_sound(model, "the drawing with an instance dissolved");
  }
  C_parts_nestclr(&view);
  check_protocol("dissolving every instance", mode);
  if (was_sound) qz::fuzz::expect_sound(model, "the drawing with its instances dissolved");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int service = data[0] & 3;
  const std::size_t length = std::min<std::size_t>(data[1] | (data[2] << 8), size - 3);
  const Bytes part(data + 3, length);
  std::int32_t model = 0;
  if (qz::fuzz::load_drawing_input(data + 3 + length, size - 3 - length, model) != 0) return 0;
  if (C_mltmi_micrnt(model) != 0 || C_mltmi_miactv(model) != 0) std::abort();
  qz::fuzz::expect_sound(model, "the loaded drawing");
  if (service == 1) width_table(model, part);
  else if (service == 2) part_nesting(model, part);
  else grid(model, part);
  C_mltmi_miclos(model);
  return 0;
}
