// Test fixtures shared by the test programs: a clean process state (common
// blocks, message flags, stand-ins) and one open model that is current and
// active, with helpers that lay out elements in its arrays the way the model
// interface does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "qz2r01.h"
#include "qzclm.h"
#include "qzcrt.h"
#include "qzcvt.h"
#include "qzdlm.h"
#include "qzdwm.h"
#include "qzfl1.h"
#include "qzidm.h"
#include "qzin.h"
#include "qzincl.h"
#include "qzincl_nls.h"
#include "qzmlt.h"
#include "qznet.h"
#include "qzparts1.h"
#include "qzparts2.h"
#include "qzpd1.h"
#include "qzssr.h"
#include "qzsy.h"
#include "qztin.h"
#include "qzty1.h"
#include "qztypes.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzut3_mnbar.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "sysrt.h"
#include "sysrt_files.h"
#include "winkrnl.h"
#include "qz_outside.h"

namespace qz::test {

// Puts every stand-in and common block back into its load-time state, so
// that no test sees what an earlier one in the same process left behind.
// (The libraries' own process-wide caches, such as the installation's
// language, are not stand-in state: tests that depend on them run in a
// process of their own.)
inline void reset_process_state() {
  qz::mlt::reset();
  qz::reset_common_blocks();
  C_subcore_msgflg(0);
  qz::crt::reset();
  qz::dlm::reset();
  qz::parts::state() = {};
  qz::parts1::state() = {};
  qz::parts1::reset();
  qz::pdu::reset();
  qz::tin::reset();
  qz::raster::reset();
  qz::vmi1::reset();
  qz::cel::reset();
  qz::arf::reset();
  qz::col::reset();
  qz::display::reset();
  qz::dwm::reset();
  qz::fl1::reset();
  qz::clm::reset();
  qz::cvt::clear_model_type();
  qz_sysrt_use_real_time();
  qz::ut2::reset_ptrcv2();
  qz::ut2::reset_adm();
  qz::in::reset();
  qz::cvt::reset_v2dchk();
  qz::cvt::reset_set_max();
  qz::cvt::reset_wndsp();
  qz::parts::show_answer() = 1;
  qz::parts::show_calls().clear();
  qz::parts::hidden_data_removals().clear();
  qz::symbol::calls().clear();
  qz::vmi1::view_state() = {};
  qz::reset_nls_blocks();
  qz::ut3::reset_menu_bar();
  qz_sysrt_use_real_date();
  qzk::reset();
  qznet::reset();
  qzidm::reset();
  qz::outside::reset();
}

// Fails the running test, once, for each null pointer that the
// model-interface stand-in has refused since the record was last emptied
// (the calls and arguments named), and empties the record.
inline void expect_no_null_refusals() {
  const std::vector<qz::vmi1::NullRefusal> refused = qz::vmi1::take_null_refusals();
  if (refused.empty()) return;
  std::string named;
  for (const qz::vmi1::NullRefusal& r : refused) named += "\n  " + r.call + ": " + r.argument;
  ADD_FAILURE() << "the model interface was given a null pointer where it takes an address:" << named;
}

// A clean process with nothing open. A test that gives the model interface
// a null pointer where it takes an address fails: the record of such
// refusals is emptied when the fixture is made and checked when it goes,
// after every TearDown of the fixtures made from this one.
class CleanState : public ::testing::Test {
 protected:
  CleanState() { qz::vmi1::take_null_refusals(); }
  ~CleanState() override { expect_no_null_refusals(); }
  void SetUp() override { reset_process_state(); }
  void TearDown() override { reset_process_state(); }
};

// A clean process with one open model, current and active.
class OneModel : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    model = C_mltmi_miopen(kHeaderWords, kDataWords);
    ASSERT_GT(model, 0);
    ASSERT_EQ(C_mltmi_micrnt(model), 0);
    ASSERT_EQ(C_mltmi_miactv(model), 0);
  }

  static constexpr int kHeaderWords = 12;
  static constexpr int kDataWords = 16;

  ModelSlot& slot() { return *MD.slot(model); }

  // Appends an element of `type` with a data record holding `payload`, the
  // way the model interface stores one, and returns its header index. The
  // arrays grow as needed; MODEL words 2, 4, 18 and 19 follow.
  int add_element(int type, std::initializer_list<std::int32_t> payload = {}, int view = 0) {
    const int h = MODEL.word(4);
    const int d = MODEL.word(2);
    const int length = static_cast<int>(payload.size()) + 2;
    reserve(h + 11, d + length - 1);
    std::int32_t* hb = slot().header_block + (h - 1);
    std::memset(hb, 0, 12 * sizeof(std::int32_t));
    hb[0] = static_cast<std::int32_t>(static_cast<std::uint32_t>(type) << 16);
    hb[5] = view;
    hb[7] = d;
    std::int32_t* db = slot().data_block + (d - 1);
    db[0] = length;
    db[1] = h;
    int k = 2;
    for (std::int32_t v : payload) db[k++] = v;
    MODEL.word(4) = h + 12;
    MODEL.word(3) = h + 12;
    MODEL.word(2) = d + length;
    MODEL.word(18) = h + 11;
    MODEL.word(19) = d + length - 1;
    return h;
  }

  // Makes the arrays at least this many words long (as the model interface
  // does when it stores an element), keeping MD and MODEL words 30, 31 in step.
  void reserve(int header_words, int data_words) {
    ModelSlot& s = slot();
    grow(s.header_block, s.header_capacity, header_words);
    grow(s.data_block, s.data_capacity, data_words);
    MODEL.word(30) = static_cast<std::int32_t>(s.header_capacity);
    MODEL.word(31) = static_cast<std::int32_t>(s.data_capacity);
  }

  std::int32_t header(int i) { return slot().header_block[i - 1]; }
  std::int32_t data(int i) { return slot().data_block[i - 1]; }

  int model = 0;

 private:
  static void grow(std::int32_t*& block, std::uint32_t& capacity, int words) {
    if (words <= static_cast<int>(capacity)) return;
    auto* b = static_cast<std::int32_t*>(std::realloc(block, static_cast<std::size_t>(words) * 4));
    ASSERT_NE(b, nullptr);
    std::memset(b + capacity, 0, (static_cast<std::size_t>(words) - capacity) * 4);
    block = b;
    capacity = static_cast<std::uint32_t>(words);
  }
};

}  // namespace qz::test
