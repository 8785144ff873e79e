// Fixture of the end-to-end tests of the angle, chamfer and curve dimension
// commands: a dimensioning model, runs of a command through the scripted
// dialogue with the dimension previews removed (a preview set taken out
// with all its members), and readers of the dimensions a run made.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "QZDM/dm_fixture.h"
#include "support/dim_preview.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzut4.h"
#include "qzvmi1.h"

namespace qz::test {

class DimCreate : public DimModel {
 protected:
  // Runs `command` (C_fkdm1_dmangl, _dmcurv or _dmcham) with the script;
  // its event lands in last_event.
  DialogueRun run(void (*command)(int*), dlm::Script script) {
    last_event = -1;
    // The menu item of the command, as the menu loop sets it: the edit menu
    // chooses its menu by it.
    DMDTA.word(qz::dm::dta::kMenuItem) = command == &C_fkdm1_dmangl ? 7 : command == &C_fkdm1_dmcurv ? 8 : 9;
    return run_dialogue([&] {
      command(&last_event);
      return 1;
    }, std::move(script), DimPreviews::options());
  }

  // A pick of an element by itself (it is also the element under the pick).
  static dlm::Step pick_on(const ElementPointer& e, double x, double y) { return dlm::pick(e, x, y, e); }

  // A line from (x1, y1) to (x2, y2) in the form the geometry services give
  // (C_geom_ptlpt: left normal, positions growing from start to end).
  ElementPointer ptlpt_line(double x1, double y1, double x2, double y2) {
    const double p[2] = {x1, y1}, q[2] = {x2, y2};
    std::vector<double> l(5, 0.0);
    int status = 1;
    C_geom_ptlpt(p, q, l.data(), &status);
    EXPECT_EQ(status, 0);
    return member(2, 0, l);
  }

  static bool is_dimension(int t) { return t == 3015 || t == 3016 || t == 3019 || t == 3020 || t == 3021; }
  // The live dimension sets of the model, in header order.
  std::vector<ElementPointer> dimensions() const {
    std::vector<ElementPointer> out;
    qz::host::RawModel raw{model};
    for (std::int32_t e = 1; e < raw.header_end(); e += 12) {
      const ElementPointer p{model, e};
      if (raw.live(e) && is_dimension(C_mgqry_getgt(&p))) out.push_back(p);
    }
    return out;
  }
  // The one dimension of the model (a test failure when there is not one).
  ElementPointer the_dimension() const {
    const auto d = dimensions();
    EXPECT_EQ(d.size(), 1u) << dump_model(model);
    return d.empty() ? ElementPointer{model, 0} : d.back();
  }
  // The first n reals of a member slot of the loaded dimension.
  static std::vector<double> slot_reals(std::size_t k, int n) {
    const ElementPointer e{DMSPC.word(72 + 2 * k), DMSPC.word(73 + 2 * k)};
    std::vector<double> r(static_cast<std::size_t>(n), 0.0);
    C_mgqry_retrve(&e, n, 0, r.data());
    return r;
  }
  static ElementPointer slot_of(std::size_t k) { return {DMSPC.word(72 + 2 * k), DMSPC.word(73 + 2 * k)}; }

  // Limits the model so that a wait finds room (9 elements) but a builder
  // that needs 10 does not.
  void room_for_nine_elements() {
    qz::host::RawModel raw{model};
    for (long long slots = (raw.header_end() - 1) / 12; slots < 100000; ++slots) {
      qz::vmi1::set_limits(model, slots, -1);
      int nine = 1, ten = 0;
      C_mgqry_mfulck(9, 127, &nine);
      C_mgqry_mfulck(10, 80, &ten);
      if (nine == 0 && ten != 0) return;
    }
    ADD_FAILURE() << "no limit leaves room for exactly nine elements";
  }

  int last_event = -1;
};

// An angle in [0, 2π).
inline double turn(double a) {
  const double t = std::fmod(a, 6.283185307179586);
  return t < 0.0 ? t + 6.283185307179586 : t;
}

}  // namespace qz::test
