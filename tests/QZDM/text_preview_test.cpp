// The preview of the datum text placement of the text command: the copy
// that the rubber band shows carries its text where a position indicated
// at the same cursor puts the dimension's own text, turned to the same
// datum angle, while the dimension itself stays until the position is
// indicated.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QZDM/command_run.h"
#include "QZDM/dm_change_fixture.h"
#include "host/run_checks.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qztin.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
namespace dta = qz::dm::dta;

class TextPreview : public DimChange {
 protected:
  void SetUp() override {
    DimChange::SetUp();
    use_text_member_writer();
    DMDTA.word(dta::kMenuItem) = 11;
  }
  // A datum dimension of subtype 9: dimension line from (0, 20) to
  // (30, 20), its witness line upright at x = 30, its text at (30, 22).
  ElementPointer datum(ElementPointer* text_out) {
    const ElementPointer l = line(1, 0.0, 20.0, 30.0, 20.0);
    const ElementPointer w = line(2, 30.0, 0.0, 30.0, 40.0);
    const ElementPointer t = text(kFrame + "30" + kFrame, 30.0, 22.0);
    const ElementPointer set = loaded(3015, 9, {30.0, 0.0, 0.0, 30.0}, {l, w, t});
    C_utdim_st5dimgt(&set, 3015);
    *text_out = t;
    return set;
  }
  struct Placed {
    std::array<double, 2> at{};
    int angle = 0;
  };
  static Placed placed(const ElementPointer& t) { return {position(t), parameters(t).ints[0]}; }
};

TEST_F(TextPreview, TheCopysTextStandsWhereThePositionPutsTheText) {
  for (const std::array<double, 2> cursor : {std::array<double, 2>{31.0, 35.0}, std::array<double, 2>{29.0, 30.0}}) {
    SCOPED_TRACE(std::to_string(cursor[0]) + ", " + std::to_string(cursor[1]));
    ElementPointer t{};
    const ElementPointer set = datum(&t);
    const Placed before = placed(t);
    // The preview: the copy's text is read before the copy is taken out.
    std::optional<Placed> shown;
    DialogueOptions options;
    options.remover = [&](const ElementPointer& e) {
      ElementPointer line{0, 0}, text{0, 0}, leader{0, 0};
      C_fkdm2_dmprix(&e, &line, &text, &leader);
      if (text.index != 0) shown = placed(text);
      qz::host::take_out_preview(e);
    };
    DialogueRun run;
    EXPECT_EQ(run_event_command([&](int* ev) { C_fkdm2_dmtext(&set, ev); },
                                {dlm::confirm(), dlm::move(cursor[0], cursor[1]), dlm::end()}, &run, options),
              6);
    ASSERT_EQ(run.previews.size(), 1u);
    ASSERT_EQ(run.previews[0].result, 1);
    ASSERT_TRUE(shown.has_value()) << "the copy has a text";
    EXPECT_EQ(placed(t).at, before.at) << "the dimension's own text stays";

    // The same cursor indicated: the dimension's text goes where the copy's was.
    EXPECT_EQ(run_event_command([&](int* ev) { C_fkdm2_dmtext(&set, ev); },
                                {dlm::confirm(), dlm::indicate(cursor[0], cursor[1]), dlm::end()}, nullptr,
                                options),
              6);
    const Placed after = placed(t);
    EXPECT_NE(after.at, before.at) << "the text was moved";
    EXPECT_NEAR(shown->at[0], after.at[0], 1e-9);
    EXPECT_NEAR(shown->at[1], after.at[1], 1e-9);
    EXPECT_EQ(shown->angle, after.angle) << "turned to the same datum angle";
  }
}

}  // namespace
}  // namespace qz::test
