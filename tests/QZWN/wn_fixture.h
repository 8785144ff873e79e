// Fixture of the window-function tests: a built drawing (model-header
// element and an active view) shown in drawing window 1 of the
// window-manager stand-in (record word 70 the model, centre (0, 0),
// rotation 0, scale 1; window size 200 by 100 at scale 1), with helpers
// that read the window back and run a dialogue whose preview elements are
// taken out of the model and checked gone.
#pragma once

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "dwm_record.h"
#include "qzdwm.h"
#include "qzssr.h"
#include "qzwn.h"
#include "support/dialogue_harness.h"
#include "support/qz_model.h"

namespace qz::test {

// Half a turn in radians, for the angles the tests give.
inline constexpr double kPi = std::numbers::pi;

struct WindowState {
  double x = 0.0, y = 0.0, rotation = 0.0, scale = 0.0;
};

inline WindowState window_state(const DwmModelInfo& r) {
  return {qz::dwm::real(r, qz::dwm::kCentreXWord), qz::dwm::real(r, qz::dwm::kCentreYWord),
          qz::dwm::real(r, qz::dwm::kRotationWord), qz::dwm::real(r, qz::dwm::kScaleWord)};
}

class WindowModel : public BuiltModel {
 protected:
  void SetUp() override {
    BuiltModel::SetUp();
    set_window(0.0, 0.0, 0.0, 1.0);
  }

  // Sets the current window's centre, rotation and scale (model word 70).
  void set_window(double x, double y, double rotation, double scale) {
    DwmModelInfo r = qz::dwm::model_info();
    r.w[qz::dwm::kModelWord] = model;
    qz::dwm::set_real(r, qz::dwm::kCentreXWord, x);
    qz::dwm::set_real(r, qz::dwm::kCentreYWord, y);
    qz::dwm::set_real(r, qz::dwm::kRotationWord, rotation);
    qz::dwm::set_real(r, qz::dwm::kScaleWord, scale);
    qz::dwm::set_model_info(r);
  }
  static WindowState window() { return window_state(qz::dwm::model_info()); }

  static bool alive(const ElementPointer& e) {
    int status = 1;
    C_mgqry_ptrchk(&e, &status);
    return status == 0;
  }
  // Live elements of the model.
  int live_elements() const {
    int n = 0;
    for (std::int32_t h = 1; h < MODEL.word(4); h += 12) n += alive({model, h}) ? 1 : 0;
    return n;
  }
  // Options that take preview elements out and check them gone; `seen`,
  // when given, is told of each element before it goes.
  DialogueOptions options(std::function<void(const ElementPointer&)> seen = {}) const {
    DialogueOptions o;
    o.remover = [seen](const ElementPointer& e) {
      if (seen) seen(e);
      qz::vmi1::take_out(e);
    };
    o.alive = [](const ElementPointer& e) { return alive(e); };
    return o;
  }
  // Runs a window command that the user ends (6) after the script.
  DialogueRun run(int (*entry)(), qz::dlm::Script script) {
    script.push_back(qz::dlm::end());
    DialogueOptions o = options();
    o.expect_return = 6;
    return run_dialogue(entry, std::move(script), o);
  }
  // The points of a stored outline (type 21: count, then the points).
  static std::vector<std::array<double, 2>> outline_points(const ElementPointer& e) {
    double count = 0.0;
    std::vector<std::array<double, 2>> out;
    if (C_mgqry_retrve(&e, 1, 0, &count) != 0) return out;
    for (int k = 0; k < static_cast<int>(count); ++k) {
      std::array<double, 2> p{};
      C_mgqry_retrve(&e, 2, 1 + 2 * k, p.data());
      out.push_back(p);
    }
    return out;
  }
  // Number of display-log calls of one name.
  static int display_calls(const std::string& name) {
    int n = 0;
    for (const auto& c : qz::display::calls()) n += c.name == name ? 1 : 0;
    return n;
  }
};

}  // namespace qz::test
