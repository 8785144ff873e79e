// Drawing file reader: files whose framing or model structure is damaged
// are refused with 99 and leave the open models as they were, with the
// reason in the debug output, older formats as well; the drawings that
// must load still load and pass the model checker; and the checker of the
// tests, run over the same arrays after the load repair, agrees with the
// reader on every case.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "QZDRM1/damaged_drawings.h"
#include "QZDRM1/dwio_fixture.h"
#include "qzcvt.h"
#include "winkrnl.h"

namespace qz::test {
namespace {

class DwioStructure : public DwioFixture {
 protected:
  void SetUp() override {
    DwioFixture::SetUp();
    sound = sound_drawing();
  }

  // The arrays of a layout in a model of their own, as the reader would
  // have put them, repaired as the load repairs them; the model is current
  // and active.
  int repaired_model_of(const DrawingFileLayout& s) {
    const int m = C_mltmi_miopen(static_cast<int>(s.header.size()) + 12, static_cast<int>(s.data.size()) + 12);
    ModelSlot& slot = *MD.slot(m);
    std::copy(s.header.begin(), s.header.end(), slot.header_block);
    std::copy(s.data.begin(), s.data.end(), slot.data_block);
    C_mltmi_micrnt(m);
    C_mltmi_miactv(m);
    MODEL.word(4) = static_cast<std::int32_t>(s.header.size()) + 1;
    MODEL.word(2) = static_cast<std::int32_t>(s.data.size()) + 1;
    MODEL.word(3) = s.model_word;
    MODEL.word(18) = static_cast<std::int32_t>(s.header.size());
    MODEL.word(19) = static_cast<std::int32_t>(s.data.size());
    C_merpl_mdlrecvr();
    return m;
  }

  SoundDrawing sound;
};

TEST_F(DwioStructure, DamagedDrawingsAreRefusedWithNothingLeftOpen) {
  // An earlier model, current and active, stays so.
  const int earlier = C_mltmi_miopen(64, 64);
  C_mltmi_micrnt(earlier);
  C_mltmi_miactv(earlier);
  for (const Damage& damage : damages()) {
    SCOPED_TRACE(damage.what);
    put(damaged_image(sound, damage));
    qzk::clear_debug_output();
    int32_t m = -1;
    EXPECT_EQ(load(&m), 99);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(MD.open_models(), 1);
    EXPECT_EQ(MD.current(), earlier);
    EXPECT_EQ(MD.active(), earlier);
    EXPECT_EQ(qznet::open_handles(), 0);
    const auto& log = qzk::debug_output();
    ASSERT_EQ(log.size(), 1u) << "one line names the fault";
    EXPECT_EQ(log[0].rfind("drawing file refused: ", 0), 0u) << log[0];
    EXPECT_GT(log[0].size(), std::string("drawing file refused: ").size());
  }
}

TEST_F(DwioStructure, LoadableDrawingsLoadAndFileAgain) {
  // Each loads and passes the model checker; filed again (the compactions
  // move the records and the elements above the free slot) the copy loads
  // back with the same arrays.
  for (const Damage& change : loadable()) {
    SCOPED_TRACE(change.what);
    put(damaged_image(sound, change));
    qzk::clear_debug_output();
    int32_t m = 0;
    ASSERT_EQ(load(&m), 0);
    EXPECT_TRUE(qzk::debug_output().empty());
    EXPECT_MODEL_SOUND(m);
    EXPECT_TRUE(check_chains_survive_compaction(m).empty());
    const std::int32_t header_end = qz::mlt::model_words(m)->word(4);
    ASSERT_EQ(C_dwio_misave(0, 0, m, "WSRV", "D:", "MECH", "ALICE", name20("PART2").c_str()), 0);
    EXPECT_LT(qz::mlt::model_words(m)->word(4), header_end) << "the free slot went";
    int32_t copy = 0;
    ASSERT_EQ(load(&copy, 0, "PART2"), 0) << (qzk::debug_output().empty() ? "" : qzk::debug_output().back());
    EXPECT_MODEL_SOUND(copy);
    DrawingFileLayout filed, loaded;
    take_model(filed, m);
    take_model(loaded, copy);
    EXPECT_EQ(loaded.header, filed.header);
    EXPECT_EQ(loaded.data, filed.data);
    C_mltmi_miclos(copy);
    C_mltmi_miclos(m);
  }
}

TEST_F(DwioStructure, OlderFormatModelsAreCheckedAsWell) {
  SoundDrawing s = sound;
  s.layout.reserved = qz::cvt::kOlderFormatVersion;
  put(build_drawing_file(s.layout));
  int32_t m = 0;
  ASSERT_EQ(load(&m), 0);
  EXPECT_EQ(V2V3MD.word(static_cast<std::size_t>(5006 + m)), 2);
  EXPECT_MODEL_SOUND(m);
  C_mltmi_miclos(m);
  s.d(s.record(s.point) + 1) = 41;
  put(build_drawing_file(s.layout));
  m = -1;
  EXPECT_EQ(load(&m), 99);
  EXPECT_EQ(m, 0);
  EXPECT_EQ(MD.open_models(), 0);
  EXPECT_EQ(qznet::open_handles(), 0);
}

TEST_F(DwioStructure, TheModelCheckerAgreesWithTheReader) {
  auto agree = [&](const Damage& c) {
    SCOPED_TRACE(c.what);
    SoundDrawing s = sound;
    c.change(s);
    const int raw = repaired_model_of(s.layout);
    std::vector<std::string> problems = check_model(raw);
    for (std::string& p : check_chains_survive_compaction(raw)) problems.push_back(std::move(p));
    C_mltmi_miclos(raw);
    put(damaged_image(sound, c));
    int32_t m = 0;
    const int r = load(&m);
    if (m != 0) C_mltmi_miclos(m);
    EXPECT_EQ(r != 0, !problems.empty()) << "reader " << r << ", checker: "
                                         << (problems.empty() ? std::string("sound") : problems.front());
  };
  for (const Damage& c : damages()) {
    if (c.in_arrays) agree(c);
  }
  for (const Damage& c : loadable()) agree(c);
}

}  // namespace
}  // namespace qz::test
