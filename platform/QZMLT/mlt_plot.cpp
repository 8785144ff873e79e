// Table of open models stand-in: the plot data of each model, as the
// drawing's plot definition leaves them.
//
// Workload: one read per entry of a function that fits to the plot frame.
#include <array>
#include <map>

#include "qzmlt.h"

namespace {
struct Plot {
  int flag = 0;
  std::array<double, qz::mlt::kPlotReals> reals{};
};
std::map<int, Plot> g_plots;
}  // namespace

extern "C" int C_mltmi_drmplt(int mode, int m, int* flag, int32_t* b, double plot[8], int32_t* d) {
  if (flag != nullptr) *flag = 0;
  if (mode != 0 || !qz::mlt::is_open(m)) return 1;
  const auto it = g_plots.find(m);
  const Plot p = it != g_plots.end() ? it->second : Plot{};
  if (flag != nullptr) *flag = p.flag;
  if (plot != nullptr) {
    for (int i = 0; i < qz::mlt::kPlotReals; ++i) plot[i] = p.reals[static_cast<std::size_t>(i)];
  }
  if (b != nullptr) *b = 0;
  if (d != nullptr) *d = 0;
  return 0;
}

namespace qz::mlt {
void set_plot(int m, int flag, const double (&reals)[kPlotReals]) {
  Plot p;
  p.flag = flag;
  for (int i = 0; i < kPlotReals; ++i) p.reals[static_cast<std::size_t>(i)] = reals[i];
  g_plots[m] = p;
}
void reset_plot() { g_plots.clear(); }
}  // namespace qz::mlt
