// Fixture of the drawing-file tests: the drawing resource fixture with a
// native drawing place (WSRV "D:", group MECH, user ALICE), the program's
// type code "30" in MDINF2, the host's initial model sizes, and helpers
// that store builder files and check that a failed load left nothing
// behind.
#pragma once

#include <string>

#include "QZDRM1/drm_fixture.h"
#include "support/drawing_file.h"
#include "host/model_build.h"
#include "qzcvt.h"
#include "qzdrm1.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qznet.h"

namespace qz::test {

class DwioFixture : public DrmFixture {
 protected:
  void SetUp() override {
    DrmFixture::SetUp();
    std::int32_t type = 0;
    std::memcpy(&type, "30\0\0", 4);
    MDINF2.word(1) = type;
    MIMG1.word(1005) = 4800;
    MIMG1.word(1006) = 20000;
  }

  fs::path user_dir() const { return base / "d" / "QZHOME" / "MECH" / "ALICE"; }
  fs::path drawing_path(const std::string& name = "PART1") const { return user_dir() / (name + ".QZD"); }
  // Stores a builder image as drawing `name` of the native place.
  void put(const DrawingFileImage& img, const std::string& name = "PART1") {
    write_file(drawing_path(name), img.file);
    if (!img.record5001.empty() || img.file.size() == 424) {
      write_file(fs::path(drawing_path(name).string() + ".R5001"), img.record5001);
      write_file(fs::path(drawing_path(name).string() + ".R5002"), img.record5002);
    }
  }
  int load(int32_t* m, int large = 0, const std::string& name = "PART1") {
    return C_dwio_miload(0, large, "WSRV", "D:", "MECH", "ALICE", name20(name).c_str(), m);
  }
  // A model of element 1 whose record is widened to `data_words` data
  // words: header end 13 and data end data_words + 1.
  DrawingFileLayout one_element_layout(int data_words = 100) {
    const int before = MD.current(), active = MD.active();
    const int m = C_mltmi_miopen(64, data_words + 8);
    C_mltmi_micrnt(m);
    C_mltmi_miactv(m);
    qz::host::ElementBuilder b(m);
    b.model_header();
    auto& raw = b.raw();
    const std::int32_t r = raw.h(8);
    raw.set_d(r, data_words - (r - 1));  // the record takes the whole data array
    qz::mlt::model_words(m)->word(2) = data_words + 1;
    DrawingFileLayout s;
    take_model(s, m);
    C_mltmi_miclos(m);
    if (qz::mlt::is_open(before)) C_mltmi_micrnt(before);
    if (qz::mlt::is_open(active)) C_mltmi_miactv(active);
    return s;
  }
};

}  // namespace qz::test
