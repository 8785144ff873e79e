// Fixture of the tolerance and fits tests: the straight dimensions of the
// change fixture, a limits-and-fits table file on a test drive named in
// QZFILE (the sample table of the test folder unless a test writes its
// own), the creation item 1 (menus 59) and the tolerance text height modes.
//
// The fits command keeps its table, its class text and its sub-table, and
// the tolerance item its mode, for the whole run of the process, so each
// test runs its body in a fresh process (fresh()).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "QZDM/dm_change_fixture.h"
#include "QZDM/fits_drive.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzincl_qzfile.h"
#include "qznls.h"
#include "qzpop1.h"
#include "support/nls_installation.h"

namespace qz::test {

class FitsFixture : public DimChange {
 protected:
  void SetUp() override {
    DimChange::SetUp();
    std::ifstream in(QZ_FITS_SAMPLE, std::ios::binary);
    write_table(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    DMDTA.word(qz::dm::dta::kMenuItem) = 1;
    C_utdim_sttoleht(0, 1);
    C_utdim_sttoleht(1, 1);
    qz::pop1::set_radio_group(116, 10, {11, 12});
  }
  void write_table(const std::string& bytes) { drive_.write(bytes); }

  // Runs body in a fresh process of the installation with code page cp.
  template <class Body>
  void fresh(Body body, std::uint32_t cp = kJapaneseCp) {
    in_installation(cp, body);
  }

  // The fits command on the dimension; its result, the event in *event.
  int run_fits(const ElementPointer& set, qz::dlm::Script script, DialogueRun* out = nullptr, int* event = nullptr) {
    int ev = -99, r = -99;
    DialogueRun run = run_dialogue([&] {
      r = C_fkdm1_dmfits(&set, &ev);
      return 1;
    }, std::move(script));
    if (out != nullptr) *out = std::move(run);
    if (event != nullptr) *event = ev;
    return r;
  }
  // The tolerance item on the dimension; the event it ended with.
  int run_tole(const ElementPointer& set, qz::dlm::Script script, DialogueRun* out = nullptr) {
    int ev = -99;
    DialogueRun run = run_dialogue([&] {
      C_fkdm1_dmtole(&set, &ev);
      return 1;
    }, std::move(script));
    if (out != nullptr) *out = std::move(run);
    return ev;
  }
  static int count(const std::vector<int>& v, int x) { return static_cast<int>(std::count(v.begin(), v.end(), x)); }
  // The texts of the rows added to the fit table's list, in order.
  static std::vector<std::string> rows_added(const DialogueRun& run) {
    std::vector<std::string> rows;
    for (const auto& c : run.named("DLM_pop_AddListItem")) rows.push_back(c.text);
    return rows;
  }
  // The two-byte text subtype of the current language.
  static int two_byte_subtype() { return NLS_code_asptxsgt(11); }

  // The one-byte dimension text "30", and a dimension of `subtype`
  // measuring `value` with that text (or `s`), one-byte or two-byte.
  static std::string one_byte() { return kFrame + "30" + kFrame; }
  Straight dim_of(double value, bool two_byte = false, int subtype = 1, const std::string& s = "") {
    const std::string t = s.empty() ? one_byte() : s;
    Straight d;
    d.line = line(1, 0.0, 20.0, 30.0, 20.0, 1, 1);
    d.w1 = line(2, 0.0, 0.0, 0.0, 21.0);
    d.w2 = line(3, 30.0, 0.0, 30.0, 21.0);
    d.text = text(two_byte ? cells(t) : t, 15.0, 20.0, two_byte ? two_byte_subtype() : 3);
    d.set = loaded(3015, subtype, {value, 0.0, 0.0, 30.0}, {d.line, d.w1, d.w2, d.text});
    return d;
  }

  FitsDrive drive_;
};

// The plus-minus sign as the library writes it into a text.
inline const std::string kSign = "\x81\x7d";

}  // namespace qz::test
