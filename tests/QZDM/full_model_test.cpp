// Dimensioning on a nearly full model: with the data array limited to a
// little room, loading the members of a dimension that lost its text, taking
// a dimension's line range again after its pieces moved, and the preview of
// the first stacked datum dimension after an earlier dimension was made
// must lose nothing the user has: the earlier dimension stays, the special
// doubles stay, no element is left outside its set and the model stays
// sound. Each operation runs at every room from none to enough.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QZDM/dm_change_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzvmi1.h"
#include "support/dim_preview.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class FullModel : public DimChange {
 protected:
  void SetUp() override {
    DimChange::SetUp();
    C_utdim_stdimtyp(2);
    C_mgqry_update(1);  // the fixture's elements are kept
  }
  void TearDown() override {
    qz::vmi1::set_limits(model, -1, -1);
    DimChange::TearDown();
  }

  // Leaves `room` data words free beyond the present data end.
  void limit_room(int room) {
    const RawModel m{model};
    qz::vmi1::set_limits(model, -1, m.data_end() - 1 + room);
  }
  void unlimit() { qz::vmi1::set_limits(model, -1, -1); }

  // The special doubles of a set (all of them).
  static std::vector<double> specials(const ElementPointer& set) {
    const ElementPointer sub = sub_data(set);
    std::vector<double> v(static_cast<std::size_t>(std::max(0, C_mgqry_getdleng(&sub) / 2)), 0.0);
    if (!v.empty()) C_mgqry_retrve(&sub, static_cast<int>(v.size()), 0, v.data());
    return v;
  }

  // The problems of the model beyond the checker's: a live element of a
  // kind a dimension is made of that is in no set, or a dimension set
  // without its measured value and second special double.
  std::vector<std::string> loose() const {
    std::vector<std::string> out;
    const RawModel m{model};
    for (std::int32_t e = 1; e < m.header_end(); e += 12) {
      if (!m.live(e)) continue;
      const int t = m.type(e);
      if ((t == 2 || t == 3 || t == 1000 || t == 3009) && m.list(m.h(e + 8)).empty()) {
        out.push_back("h" + std::to_string(e) + " (type " + std::to_string(t) + ") is in no set");
      }
      if (qz::dm::is_dimension_type(t)) {
        const ElementPointer set{model, e};
        if (specials(set).size() < 2) out.push_back("dimension h" + std::to_string(e) + " lost special doubles");
      }
    }
    return out;
  }
};

// One operation of the table: `make` builds what it works on (unlimited)
// and names the dimension whose doubles must survive; `act` runs under the
// limit; `settled` tells the doubles the dimension may hold afterwards
// given those it held before.
struct Operation {
  const char* what;
  int least_room;  // rooms below this give the operation no way to start
  int most_room;
  std::function<ElementPointer()> make;
  std::function<void(const ElementPointer&)> act;
  std::function<bool(const std::vector<double>& before, const std::vector<double>& after)> settled;
};

TEST_F(FullModel, NothingCommittedIsLostAtAnyRoom) {
  // The horizontal dimension the preview case makes first, in a run of its
  // own: the first stacked preview follows in a second run.
  const ElementPointer a = build->point(5.0, 0.0), b = build->point(30.0, 10.0), c = build->point(50.0, 10.0);
  C_mgqry_update(1);
  auto run_main = [](dlm::Script script) {
    dlm::reset();
    return run_dialogue(C_fkdm2_maindm, std::move(script), DimPreviews::options());
  };
  auto pick_point = [](const ElementPointer& p, double x, double y) { return dlm::pick(p, x, y, p); };
  auto same_doubles = [](const std::vector<double>& before, const std::vector<double>& after) {
    return before == after;
  };

  const Operation operations[] = {
      {"members loaded from a dimension without text", 0, 120,
       [&] {
         const ElementPointer l = line(1, 0.0, 20.0, 30.0, 20.0, 1, 1);
         return dim_set(3015, 1, {30.0, 0.0}, {l});
       },
       [](const ElementPointer& set) { C_fkdm2_dmprim(&set); },
       // The value stays, or turns negative when the blank text joined the
       // set (a dimension that lost its text counts as out of scale).
       [](const std::vector<double>& before, const std::vector<double>& after) {
         return after == before || (after.size() == before.size() && after[0] == -before[0] && after[1] == before[1]);
       }},
      {"line range taken again after the pieces moved", 0, 40,
       [&] {
         const ElementPointer first = line(1, 0.0, 20.0, 10.0, 20.0), second = line(6, 20.0, 20.0, 35.0, 20.0);
         return dim_set(3016, 1, {30.0, 0.0, 99.0, 99.0}, {first, second, text("30", 27.0, 30.0)});
       },
       [](const ElementPointer& set) { C_utdim_ansmod(&set); },
       // The two pieces run 0 to 10 and 20 to 35: the range 0 to 35 is
       // written over the old one in place, which needs no room.
       [](const std::vector<double>& before, const std::vector<double>& after) {
         return after == std::vector<double>{before[0], before[1], 0.0, 35.0};
       }},
      {"first stacked datum preview after an earlier dimension", 130, 420,
       [&] {
         EXPECT_TRUE(run_main({dlm::menu(1, 1), pick_point(b, 30, 10), pick_point(c, 50, 10), dlm::indicate(40, 30),
                               dlm::end()})
                         .sound());
         ElementPointer earlier{model, 0};
         const RawModel m{model};
         for (std::int32_t e = 1; e < m.header_end(); e += 12) {
           if (m.live(e) && qz::dm::is_dimension_type(m.type(e))) earlier = {model, e};
         }
         EXPECT_NE(earlier.index, 0);
         return earlier;
       },
       [&](const ElementPointer&) {
         const DialogueRun r = run_main({dlm::menu(1, 1), dlm::confirm(), dlm::menu(1, 3), pick_point(a, 5, 0),
                                         pick_point(b, 30, 10), dlm::move(15.0, 25.0), dlm::indicate(15.0, 20.0),
                                         dlm::end()});
         EXPECT_TRUE(r.sound());
       },
       same_doubles},
  };
  const std::int32_t first_made = RawModel{model}.header_end();
  for (const Operation& op : operations) {
    SCOPED_TRACE(op.what);
    for (int room = op.least_room; room <= op.most_room; room += op.most_room > 200 ? 5 : 1) {
      SCOPED_TRACE("room " + std::to_string(room));
      const ElementPointer kept = op.make();
      const std::vector<double> before = specials(kept);
      limit_room(room);
      op.act(kept);
      unlimit();
      int status = 1;
      C_mgqry_ptrchk(&kept, &status);
      const bool alive = status == 0;
      const bool doubles = alive && op.settled(before, specials(kept));
      const std::vector<std::string> problems = loose();
      const bool sound = check_model(model).empty();
      EXPECT_TRUE(alive) << "the dimension made before is alive";
      EXPECT_TRUE(doubles) << testing::PrintToString(specials(kept));
      EXPECT_EQ(problems, std::vector<std::string>{});
      EXPECT_MODEL_SOUND(model);
      // The next room starts without what this one made.
      const RawModel m{model};
      for (std::int32_t e = first_made; e < m.header_end(); e += 12) qz::vmi1::take_out({model, e});
      C_mgqry_update(1);
      // One room that shows the fault is enough for the report.
      if (!alive || !doubles || !problems.empty() || !sound) break;
    }
  }
}

}  // namespace
}  // namespace qz::test
