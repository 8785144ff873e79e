// Texts and leader notes under the element transform: a copied vertical
// text turned horizontal, the text of a line-leader note laid out again
// beside its moved bend (offset rule, scale, the set that moved, display
// calls), and the leader lines of a point-leader note rebuilt towards their
// point symbol. Every change of the model is followed by the invariant
// checker.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "qzincl.h"
#include "qzincl_text.h"
#include "qzssr.h"
#include "qzsy.h"
#include "qzut1.h"
#include "qzut4.h"
#include "qzvmi2.h"
#include "support/xform_fixture.h"

namespace {

using qz::test::XformModel;

const double kIdentity[5] = {0, 0, 1, 0, 1};
const double kShift[5] = {10, 5, 1, 0, 1};     // translation by (10, 5)
const double kQuarter[5] = {0, 0, 0, 1, 1};    // quarter turn about the origin
const double kQuarter2[5] = {0, 0, 0, 1, 2};   // quarter turn and scale 2
const double kMirrorY[5] = {0, 0, -1, 0, -1};  // x -> -x

class TextRelayout : public XformModel {
 protected:
  void SetUp() override {
    XformModel::SetUp();
    qz::reset_text_blocks();
    UNITS.set_real(8, kResolution);
    SYCOM.set_real(264, 0.5);
    SYCOM.set_real(272, 1.0);
    KANJI.word(8) = 0;
  }
  void TearDown() override {
    qz::reset_text_blocks();
    XformModel::TearDown();
  }

  // Height 3, character width 2 (real 1), spacing 0.5 (real 2).
  static TextParameters params() {
    TextParameters p{};
    p.reals[0] = 3.0f;
    p.reals[1] = 2.0f;
    p.reals[2] = 0.5f;
    return p;
  }
  ElementPointer make(std::array<int, 2> kind, std::vector<double> g, const std::string& text) {
    g.resize(6, 0.0);
    TextParameters p = params();
    ElementPointer e{model, 0};
    int st = -1;
    std::vector<char> buf(text.begin(), text.end());
    buf.resize(std::max<std::size_t>(buf.size(), 1));
    C_cptxt_maktxt(0, kind.data(), g.data(), &p, static_cast<int>(text.size()), buf.data(), &e, &st);
    EXPECT_EQ(st, 0);
    EXPECT_MODEL_SOUND(model);
    return e;
  }
  struct Broken {
    int status = -1;
    int kind[2] = {0, 0};
    double g[6] = {0, 0, 0, 0, 0, 0};
    TextParameters p{};
    int length = -1;
    std::string text;
  };
  Broken brk(const ElementPointer& e, int mode = 0) {
    Broken b;
    char buf[600] = {};
    C_cptxt_brktxt(mode, &e, b.kind, b.g, &b.p, &b.length, buf, &b.status);
    if (b.status == 0 && b.length > 0) b.text.assign(buf, static_cast<std::size_t>(b.length));
    return b;
  }
  ElementPointer transform(int mode, const ElementPointer& e, const double* to, const double* from = kIdentity) {
    ElementPointer result{};
    int status = -1;
    C_mgrpl_trelem(mode, from, to, &e, &result, &status);
    EXPECT_EQ(status, 0) << "mode " << mode;
    EXPECT_MODEL_SOUND(model);
    return result;
  }
  std::vector<ElementPointer> members(const ElementPointer& set) {
    int type = 0, count = 0, parents = 0, attributes = 0;
    EXPECT_EQ(C_meqry_qryset(&set, &type, &count, &parents, &attributes), 0);
    std::vector<ElementPointer> out(static_cast<std::size_t>(count));
    if (count > 0) {
      EXPECT_EQ(C_meqry_getmem(&set, count, 0, out.data()), 0);
    }
    return out;
  }
  std::string at_(const ElementPointer& e) { return "@" + std::to_string(e.model) + ":" + std::to_string(e.index); }
};

// ---- vertical text ----

TEST_F(TextRelayout, CopiedVerticalTextBecomesHorizontalWithItsText) {
  for (const int mode : {1, 11, 21, 31, 101, 131}) {
    KANJI.word(8) = 4;
    const ElementPointer t = make({1000, 0}, {1, 2}, "AB ");
    ASSERT_EQ(C_mgqry_getsgt(&t), 4);
    ASSERT_EQ(C_cptxt_putvtmax(&t, 1), 0);
    KANJI.word(8) = 0;
    const ElementPointer c = transform(mode, t, kShift);
    ASSERT_NE(c.index, t.index) << "mode " << mode;
    EXPECT_EQ(C_mgqry_getsgt(&c), 0) << "mode " << mode;
    EXPECT_EQ(C_mgqry_getsgt(&t), 4) << "the source stays vertical, mode " << mode;
    // The text of the copy is the vertical text without its padding,
    // re-padded as a horizontal text (trailing blanks trimmed on reading).
    const Broken b = brk(c);
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(b.text, "AB") << "mode " << mode;
    EXPECT_EQ(brk(t, 3).text, "AB ");
    const bool copy_moves = mode == 21 || mode == 31 || mode == 131;
    EXPECT_EQ(b.g[0], copy_moves ? 11.0 : 1.0) << "mode " << mode;
    EXPECT_EQ(brk(t).g[0], copy_moves ? 1.0 : 11.0) << "mode " << mode;
  }
  // A vertical text that moves itself stays vertical.
  KANJI.word(8) = 4;
  const ElementPointer t = make({1000, 0}, {1, 2}, "CD");
  ASSERT_EQ(C_cptxt_putvtmax(&t, 2), 0);
  KANJI.word(8) = 0;
  EXPECT_EQ(transform(0, t, kShift).index, t.index);
  EXPECT_EQ(C_mgqry_getsgt(&t), 4);
  EXPECT_EQ(brk(t, 3).text, "CD");
}

}  // namespace
