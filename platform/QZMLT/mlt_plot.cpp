// Table of open models stand-in: the plot data of each model, kept in its
// drawing parameter block (plot integers at 224 and 228, plot flag at 64,
// eleven plot doubles at 232, plot text at 320).
//
// Workload: one read per entry of a function that fits to the plot frame,
// one write per drawing load.
#include <cstring>

#include "mlt_model_extras.h"
#include "qzmlt.h"

namespace {
constexpr std::size_t kInts = 224, kFlag = 64, kDoubles = 232, kText = 320;
}  // namespace

extern "C" int C_mltmi_drmplt(int mode, int m, int32_t ints[2], char* flag, double plot[11], char text[40]) {
  qz::mlt::detail::ModelExtras* x = qz::mlt::detail::extras(m);
  if (x == nullptr || (mode != 0 && mode != 1)) return 1;
  unsigned char* b = x->block.data();
  const auto move = [mode](unsigned char* field, void* arg, std::size_t n) {
    if (arg == nullptr) return;
    if (mode == 0) std::memcpy(arg, field, n);
    else std::memcpy(field, arg, n);
  };
  move(b + kInts, ints, 8);
  move(b + kFlag, flag, 1);
  move(b + kDoubles, plot, 8 * qz::mlt::kPlotReals);
  move(b + kText, text, 40);
  return 0;
}

namespace qz::mlt {
void set_plot(int m, int flag, const double (&reals)[kPlotReals]) {
  int32_t ints[2] = {flag, 0};
  double plot[kPlotReals] = {};
  for (int i = 0; i < kPlotReals; ++i) plot[i] = reals[i];
  C_mltmi_drmplt(1, m, ints, nullptr, plot, nullptr);
}
}  // namespace qz::mlt
