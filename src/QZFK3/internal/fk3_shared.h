// The file-local constants and helpers that several sources of QZFK3 define
// alike, named once: the element type and subtype codes they test, the
// places of an offset curve's payload, the line attribute codes, the found
// status of the multi-line segment query, the statuses the corner steps
// hand their callers, the kinds of corner, trimming choices, waits and
// messages that more than one command uses, and the small helpers on
// element pointers and UTLTY points. Everything lies in an unnamed
// namespace, as it did in each source: a source that includes this keeps
// its own internal copies, and the sources of one unity batch share one.
//
// Workload: constants and one-line helpers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/model_range.h"
#include "qzincl_corner.h"
#include "qztypes.h"

namespace {

// ---- elements ----
// Element types.
constexpr int kPoint = 1;
constexpr int kLine = 2;
constexpr int kArc = 3;
constexpr int kCurve = 15;
constexpr int kMultiLine = 21;
constexpr int kText = 1000;
// Curve subtypes: an ellipse-type curve, an offset curve, a point curve.
constexpr int kEllipse = 1;
constexpr int kOffsetCurve = 2;
constexpr int kPointCurve = 3;
// Offset curve: the real of its offset and the word of its base curve.
constexpr int kOffsetReal = 4;
constexpr int kBaseWord = 10;
// The data words of a curve that corner modify keeps and rewrites.
constexpr int kCurveWords = 8;
// Line styles from this one on are user styles; the width code of a
// width-table width.
constexpr int kUserStyle = 200;
constexpr int kTableWidth = 100;
// Found status of the multi-line segment query (C_meqry_mlmkln).
constexpr int kSegmentFound = 1;

// ---- statuses ----
// Results of the corner and offset steps: done, no answer, and an element
// not stored (100, as the store services report a full model).
constexpr int kDone = 0;
constexpr int kNoAnswer = 1;
constexpr int kNotStored = 100;
// Results of the chamfer builder and the corner modify rebuilders: rebuilt,
// no chamfer.
constexpr int kRebuilt = 0;
constexpr int kNoChamfer = 1;
// Statuses of the corner steps as their callers read them: an offset of
// the inside point not stored (C_fkcn1_cnrint); no fillet and a working
// element not stored (the fillet solver C_fkcn1_cornr2); a working element
// of the quadrant resolution not stored (C_fkcn1_qudrnt).
constexpr int kInsideNotStored = 3;
constexpr int kSolverNoFillet = 1;
constexpr int kSolverNotStored = 2;
constexpr int kQuadrantNotStored = 2;

// ---- the commands ----
// Kinds of corner (the neighbour search's `kind`).
constexpr int kFillet = 1;
constexpr int kChamfer = 2;
// Trimming choices (CNCOM word 22).
constexpr int kTrimBoth = 1;
constexpr int kTrimFirst = 2;
constexpr int kTrimSecond = 3;
constexpr int kTrimNeither = 4;
// Column 2 of the corner options menu (menu 2): the arc choice.
constexpr int kArcColumn = 2;
// Waits: pick, position, key-in or confirm; the wait after the model was
// found full.
constexpr int kAnyInput = 15;
constexpr int kMaskModelFull = 0x200000;
// Message 18 of block 9: no corner.
constexpr int kNoCorner = 18;
// Keyed values: the smallest taken, and degrees to radians.
constexpr double kSmallest = 1e-6;
constexpr double kRadiansPerDegree = 0.0174532925199433;
// Model values lie within +-kModelLimit: a length beyond it (or not a
// number) is refused before it reaches the model.
using qz::model::kModelLimit;
using qz::model::within_model;
// True when every value lies within the model's range.
inline bool all_within_model(std::span<const double> values) {
  for (const double v : values)
    if (!within_model(v)) return false;
  return true;
}
// True when a line of record `line` (unit normal, distance, start and end
// parameter) trimmed or extended to the point p keeps its parameter there
// within the model's range: the parameter along the line can pass the limit
// where the point's coordinates do not.
inline bool line_parameter_within_model(const double* line, const double* p) {
  return within_model(p[0] * line[1] - p[1] * line[0]);
}
// True when both ends of a line record lie within the model's range.
inline bool line_ends_within_model(const double* line) {
  for (const double t : {line[3], line[4]}) {
    const double p[2] = {line[2] * line[0] + t * line[1], line[2] * line[1] - t * line[0]};
    if (!within_model(p[0]) || !within_model(p[1])) return false;
  }
  return true;
}
// The traversal list given back on leaving: a single 0.
const std::int32_t trv[1] = {0};
// The most chain elements (and results of one sequence) of the offset
// commands, and their result when a menu selection is pending.
constexpr int kChainMax = static_cast<int>(qz::corner::of2::kChainEntries);
constexpr int kMenuPending = 5;

// ---- helpers ----
using P2 = std::array<double, 2>;

// The UTLTY point at `byte`.
inline P2 utlty(std::size_t byte) { return {UTLTY.real(byte), UTLTY.real(byte + 8)}; }

inline bool same(const ElementPointer& a, const ElementPointer& b) { return a.model == b.model && a.index == b.index; }

}  // namespace
