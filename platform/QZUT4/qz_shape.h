// A stored point, line or circle read as plain geometry: the shape the
// crossing and distance utilities work on. Line records give their unit
// normal, distance and the two end positions along the line; circle records
// their centre, radius and the two end angles.
//
// Workload: one read per element per geometry call.
#pragma once

#include <optional>

#include "qz_element_data.h"
#include "qz_geom2d.h"

namespace qz::geom {

struct Shape {
  enum class Kind { kPoint, kLine, kCircle };
  Kind kind = Kind::kPoint;  // which of the three fields below holds the shape
  Vec2 point;                // a point element's position
  Line line;                 // a line element (unbounded for crossings)
  Circle circle;             // a circle or arc element (full for crossings)
};

// The element as a point (type 1), line (type 2) or circle (type 3);
// nullopt for any other type or a record too short for its shape.
inline std::optional<Shape> basic_shape(const ElementData& d) {
  Shape s;
  switch (d.type()) {
    case 1:
      if (d.reals() < 2) return std::nullopt;
      s.kind = Shape::Kind::kPoint;
      s.point = {d.real(0), d.real(1)};
      return s;
    case 2:
      if (d.reals() < 5) return std::nullopt;
      s.kind = Shape::Kind::kLine;
      s.line = {{d.real(0), d.real(1)}, d.real(2), d.real(3), d.real(4)};
      return s;
    case 3:
      if (d.reals() < 5) return std::nullopt;
      s.kind = Shape::Kind::kCircle;
      s.circle = {{d.real(0), d.real(1)}, d.real(2), d.real(3), d.real(4)};
      return s;
    default:
      return std::nullopt;
  }
}

}  // namespace qz::geom
