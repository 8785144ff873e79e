// Tests of the conversion flag functions and of the text-service wrappers
// that carry the flag: writing and reading the language byte, finding the
// text member of a note, setting the flag only when it differs, the -13
// result, and a text made through the wrapper surviving a save and a load
// on a Chinese installation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "qzincl.h"
#include "qzincl_nls.h"
#include "qzincl_text.h"
#include "qznls.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "QZNLS/nls_model_fixture.h"
#include "support/nls_installation.h"
#include "support/qz_model.h"
#include "support/qz_text.h"

namespace qz::test {
namespace {

class NlsFlags : public NlsTextModel {
 protected:

  static TextParameters params() { return qz::test::sample_text_parameters(); }

  // A text of the code set `subtype` made through the wrapper with `flag`.
  ElementPointer make_text(int subtype, const std::string& s, int flag, int expect = 0) {
    KANJI.word(8) = subtype;
    TextParameters p = params();
    const int kind[2] = {1000, 0};
    const double g[6] = {1, 2, 0, 0, 0, 0};
    std::vector<char> buf(s.begin(), s.end());
    buf.push_back(0);
    ElementPointer e{model, 0};
    EXPECT_EQ(NLS_code_aspmaktx(0, kind, g, &p, static_cast<int>(s.size()), buf.data(), flag, &e), expect);
    EXPECT_MODEL_SOUND(model);
    return e;
  }

  ElementPointer make_leader(const std::string& s, int flag) {
    TextParameters p = params();
    const int kind[2] = {3018, 1};
    const double g[6] = {0, 0, 10, 10, 20, 10};
    std::vector<char> buf(s.begin(), s.end());
    buf.push_back(0);
    ElementPointer e{model, 0};
    EXPECT_EQ(NLS_code_aspmaktx(0, kind, g, &p, static_cast<int>(s.size()), buf.data(), flag, &e), 0);
    EXPECT_MODEL_SOUND(model);
    return e;
  }

  int flag_of(const ElementPointer& e) {
    int f = -99;
    EXPECT_EQ(NLS_code_gtcnvflg(&e, &f), 0);
    return f;
  }
};

TEST_F(NlsFlags, WritingTheFlagStoresOnlyItsLanguage) {
  const ElementPointer t = make_text(12, "\x42\xC1", 0);
  EXPECT_EQ(NLS_code_ptcnvflg(&t, 10 * 256 + 3), 0);
  EXPECT_EQ(C_mgqry_gethend1(&t), 3);
  EXPECT_EQ(C_mgqry_getsgt(&t), 12);  // the subtype part is not written
  EXPECT_EQ(flag_of(t), 12 * 256 + 3);
  EXPECT_EQ(NLS_code_ptcnvflg(&t, -1), 0);  // sign kept: -1 is the byte 0xFF
  EXPECT_EQ(C_mgqry_gethend1(&t), 0xFF);

  const auto before = build->raw().snapshot();
  EXPECT_EQ(NLS_code_ptcnvflg(&t, 0), 0);
  EXPECT_EQ(before, build->raw().snapshot());

  const ElementPointer line = build->line(0, 0, 1, 0);
  EXPECT_EQ(NLS_code_ptcnvflg(&line, 2), -1);
  EXPECT_EQ(C_mgqry_gethend1(&line), 0);
  int f = 5;
  EXPECT_EQ(NLS_code_gtcnvflg(&line, &f), -1);
}

TEST_F(NlsFlags, TextMemberIsFoundInTextsAndNotes) {
  const ElementPointer t = make_text(12, "\x42\xC1", 12 * 256 + 2);
  ElementPointer found{};
  int f = 0;
  EXPECT_EQ(NLS_code_bkcnvflg(&t, &found, &f), 0);
  EXPECT_EQ(found.index, t.index);
  EXPECT_EQ(f, 12 * 256 + 2);

  KANJI.word(8) = 13;
  const ElementPointer n = make_leader("\x42\xC1\x42\xC2", 13 * 256 + 3);
  EXPECT_EQ(NLS_code_bkcnvflg(&n, &found, &f), 0);
  EXPECT_EQ(C_mgqry_getgt(&found), 1000);
  EXPECT_EQ(f, 13 * 256 + 3);

  // A leader without text, and an element that is no text or note.
  const ElementPointer bare = make_leader("", 13 * 256 + 3);
  EXPECT_EQ(NLS_code_bkcnvflg(&bare, &found, &f), -1);
  EXPECT_EQ(found.index, 0);
  EXPECT_EQ(f, 0);
  const ElementPointer line = build->line(0, 0, 1, 0);
  EXPECT_EQ(NLS_code_bkcnvflg(&line, &found, &f), -1);
}

TEST_F(NlsFlags, FlagIsSetOnlyWhenItDiffers) {
  const ElementPointer t = make_text(12, "\x42\xC1", 12 * 256 + 2);
  const auto before = build->raw().snapshot();
  EXPECT_EQ(NLS_code_mdcnvflg(&t, 12 * 256 + 2), 0);
  EXPECT_EQ(before, build->raw().snapshot());
  EXPECT_EQ(NLS_code_mdcnvflg(&t, 12 * 256 + 1), 0);
  EXPECT_EQ(flag_of(t), 12 * 256 + 1);
  EXPECT_MODEL_SOUND(model);
}

// The header writer skips an element outside the active model; the flag
// function reads the byte back and reports the skipped write.
TEST_F(NlsFlags, SkippedFlagWriteIsAFailure) {
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_GT(other, 0);
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  ModelBuilder b2(other);
  b2.model_header();
  b2.view();
  const ElementPointer t = b2.text(0, 0, "AB");
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  EXPECT_EQ(NLS_code_mdcnvflg(&t, 2), -1);
  EXPECT_EQ(C_mgqry_gethend1(&t), 0);
  EXPECT_EQ(NLS_code_mdcnvflg(&t, 0), 0);  // the same flag: nothing to write
}

TEST_F(NlsFlags, WrappersPassTheServiceStatusAndAddTheFlag) {
  const ElementPointer t = make_text(12, "\x42\xC1", 12 * 256 + 3);
  EXPECT_EQ(C_mgqry_gethend1(&t), 3);
  int kind[2] = {0, 0};
  double g[6];
  TextParameters p{};
  int length = 0, flag = 0;
  char buf[600] = {};
  EXPECT_EQ(NLS_code_aspbrktx(0, &t, kind, g, &p, &length, buf, &flag), 0);
  EXPECT_EQ(flag, 12 * 256 + 3);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(g[0], 1.0);
  EXPECT_EQ(NLS_code_aspbrktx(7, &t, kind, g, &p, &length, buf, &flag), 1);

  // A change of the text sets the flag; a move does not.
  char text[] = "\x42\xC2\x42\xC3";
  EXPECT_EQ(NLS_code_aspmodtx(3, &t, kind, g, nullptr, 4, text, 12 * 256 + 2), 0);
  EXPECT_EQ(C_mgqry_gethend1(&t), 2);
  const double moved[6] = {5, 6, 0, 0, 0, 0};
  EXPECT_EQ(NLS_code_aspmodtx(1, &t, kind, moved, nullptr, 4, text, 12 * 256 + 1), 0);
  EXPECT_EQ(C_mgqry_gethend1(&t), 2);
  EXPECT_EQ(NLS_code_aspmodtx(3, &t, kind, moved, nullptr, 0, text, 12 * 256 + 1), 0);
  EXPECT_EQ(C_mgqry_gethend1(&t), 2);  // no text given: no flag
  EXPECT_EQ(NLS_code_aspmodtx(9, &t, kind, moved, nullptr, 4, text, 12 * 256 + 1), 1);
  const ElementPointer none{model, 0};
  EXPECT_EQ(NLS_code_aspmodtx(3, &none, kind, moved, nullptr, 4, text, 12 * 256 + 1), 3);
  EXPECT_MODEL_SOUND(model);

  // A made note without text has no flag to set.
  TextParameters q = params();
  const int leader[2] = {3018, 1};
  const double lg[6] = {0, 0, 10, 10, 20, 10};
  ElementPointer n{model, 0};
  EXPECT_EQ(NLS_code_aspmaktx(0, leader, lg, &q, 0, buf, 12 * 256 + 1, &n), 0);
  // Broken up for its geometry it succeeds, but it has no text whose flag
  // could be read.
  EXPECT_EQ(NLS_code_aspbrktx(1, &n, kind, g, &p, &length, buf, &flag), -13);
  const int bad[2] = {3018, 9};
  EXPECT_EQ(NLS_code_aspmaktx(0, bad, lg, &q, 2, buf, 0, &n), 1);
}

// On a Japanese installation a single-byte text's flag carries the
// installation's language.
TEST_F(NlsFlags, SingleByteTextsTakeTheInstallationsLanguage) {
  in_installation(kJapaneseCp, [this] {
    const ElementPointer t = make_text(3, "12.5", 0);
    int kind[2], length = 0, flag = 0;
    double g[6];
    TextParameters p{};
    char buf[600];
    EXPECT_EQ(NLS_code_aspbrktx(3, &t, kind, g, &p, &length, buf, &flag), 0);
    EXPECT_EQ(flag, 3 * 256 + 1);
  });
}

// A Big5 text made through the wrapper is saved in the common code with
// language 2 and comes back as the same Big5 text.
TEST_F(NlsFlags, MadeTextSurvivesSaveAndLoadOnAChineseInstallation) {
  in_installation(kChineseCp, [this] {
    const std::string big5 = "\xA4\x40\xA4\x48";  // two Big5 characters
    const ElementPointer t = make_text(14, big5, 14 * 256 + 2);
    ASSERT_EQ(NLS_code_cnvmain(1, model), 0);
    EXPECT_EQ(C_mgqry_getsgt(&t), 12);
    EXPECT_EQ(C_mgqry_gethend1(&t), 2);
    ASSERT_EQ(NLS_code_cnvmain(0, model), 0);
    EXPECT_EQ(C_mgqry_getsgt(&t), 14);
    int kind[2], length = 0, flag = 0;
    double g[6];
    TextParameters p{};
    char buf[600] = {};
    ASSERT_EQ(NLS_code_aspbrktx(3, &t, kind, g, &p, &length, buf, &flag), 0);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(length)), big5);
    EXPECT_EQ(flag, 14 * 256 + 0);
    EXPECT_MODEL_SOUND(model);
  });
}

}  // namespace
}  // namespace qz::test
