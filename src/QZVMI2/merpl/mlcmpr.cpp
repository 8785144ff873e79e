// Compaction of the point list of a multi-point element: drops points that
// repeat the point before them and points that lie on the line through the
// two kept before them, then shortens the record. Called on the elements the
// offset functions build (lists of up to 400 points).
#include <array>
#include <cmath>
#include <vector>

#include "QZVMI2/internal/geometry.h"
#include "QZVMI2/internal/point_list.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// Writes the points at real 1, followed by zeros up to `room` points, and
// their number at real 0.
void my_write_points(const ElementPointer* e, const std::vector<Point>& pts, std::size_t room) {
  std::vector<double> reals(2 * room, 0.0);
  for (std::size_t k = 0; k < pts.size() && k < room; ++k) {
    reals[2 * k] = pts[k].x;
    reals[2 * k + 1] = pts[k].y;
  }
  if (room > 0) C_mgrpl_replce(e, static_cast<int>(2 * room), 1, reals.data());
  const std::array<double, 1> count{static_cast<double>(pts.size())};
  C_mgrpl_replce(e, 1, 0, count.data());
}

}  // namespace

QZ_EXTERN_C QZ_API void C_merpl_mlcmpr(const ElementPointer* element, int* status) {
  int dummy = 0;
  int& st = status != nullptr ? *status : dummy;
  st = 1;
  if (element == nullptr || C_parts_modelm(element) == 0 || C_mltmi_micrnt(MD.active()) != 0 ||
      element->index == 0)
    return;
  int live = 0;
  C_mgqry_ptrchk(element, &live);
  if (live != 0) return;
  // A count above the work lists' 400 points, or one the record cannot
  // hold, is refused: the element is left as it is.
  const auto list = qz::vmi2::read_point_list(element, qz::vmi2::kMaxListPoints);
  if (!list) return;
  st = 0;
  const auto n0 = static_cast<std::size_t>(list->count);
  if (n0 < 2) return;

  std::vector<double> reals(2 * n0);
  if (!qz::vmi2::read_reals(element, 1, reals)) {
    st = 1;
    return;
  }
  const double res = qz::vmi2::length_resolution();

  // First pass: a point within the resolution of the point before it (in
  // both coordinates) repeats it.
  std::vector<Point> b;
  b.reserve(n0);
  b.push_back({reals[0], reals[1]});
  for (std::size_t k = 1; k < n0; ++k) {
    const Point p{reals[2 * k], reals[2 * k + 1]};
    const Point q{reals[2 * k - 2], reals[2 * k - 1]};
    if (std::fabs(p.x - q.x) <= res && std::fabs(p.y - q.y) <= res) continue;
    b.push_back(p);
  }
  my_write_points(element, b, n0);
  std::size_t n = b.size();

  // Second pass: a point on the line through the last two kept points
  // replaces the last of them.
  if (b.size() > 2) {
    std::vector<Point> a{b[0], b[1]};
    a.reserve(b.size());
    for (std::size_t k = 2; k < b.size(); ++k) {
      const Point p = b[k];
      const Point& u = a[a.size() - 2];
      const Point& v = a[a.size() - 1];
      const double pu[2] = {u.x, u.y}, pv[2] = {v.x, v.y};
      // Two kept points that coincide span no line; the record stays zero
      // and the point counts as on it (it replaces the repeated point).
      double line[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
      C_geom_ptlpt(pu, pv, line, &st);
      if (std::fabs(line[0] * p.x + line[1] * p.y - line[2]) > res)
        a.push_back(p);
      else
        a.back() = p;
    }
    my_write_points(element, a, b.size());
    n = a.size();
  }

  if (n < n0) qz::vmi2::shorten_point_list(*list, static_cast<std::int64_t>(n));
}
