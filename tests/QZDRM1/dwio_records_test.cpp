// New drawing, pv records and the application-data record calls, the
// drawing-name conversion of directory volumes, and the compatibility
// checks and model copy around filing (with the selection it gives back).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "QZDRM1/dwio_fixture.h"
#include "qz_outside.h"
#include "qzssr.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "sysrt_files.h"

namespace qz::test {
namespace {

using DwioRecords = DwioFixture;

// Mode 1 turns a 20-character drawing name into a file name, mode 2 turns a file name back. Going
// out, trailing blanks go and the configured extension is added, so "PART1" with 15 blanks gives
// "PART1.DRW"; a name of blanks alone keeps all 20. Coming back, the extension is removed only
// when its case matches too: with ".drw" configured, "PART1.DRW" stays whole and is padded to 20.
TEST_F(DwioRecords, DrawingNamesOfDirectoryVolumes) {
  struct Case {
    int mode;
    const char* extension;
    const char* in;
    const char* out;
  } cases[] = {
      {1, ".DRW", "PART1               ", "PART1.DRW"},
      {1, ".DRW", "                    ", "                    .DRW"},
      {1, "", "PART1               ", "PART1"},
      {1, ".DRW", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST.DRW"},
      {2, ".DRW", "PART1.DRW", "PART1               "},
      {2, ".drw", "PART1.DRW", "PART1.DRW           "},
      {2, ".DRW", "A.B.DRW", "A.B                 "},
      {2, ".DR", "PART1.DR", "PART1.DR            "},   // an extension of other than 4 characters stays
      {2, ".DRW", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST"},  // at most 20 characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.extension << " '" << c.in << "'");
    // The extension is a setting, not an argument, so it has to be set before each conversion.
    C_drm_cfsext_os(c.extension);
    char name[64], file[64];
    // The '#' fill shows how far a conversion writes; a byte that is still '#' was not touched.
    std::memset(name, '#', sizeof name);
    std::memset(file, '#', sizeof file);
    if (c.mode == 1) {
      // Exactly 20 bytes are copied, without a terminator, so a '#' follows the name. The
      // 20-letter case therefore passes only if the conversion stops by count and does not look
      // for a zero byte.
      std::memcpy(name, c.in, 20);
      EXPECT_EQ(C_dwio_exosnm(1, name, file), 0);
      EXPECT_STREQ(file, c.out);
    } else {
      std::strcpy(file, c.in);
      EXPECT_EQ(C_dwio_exosnm(2, name, file), 0);
      // 21 bytes are compared: the 20 padded characters and the terminator, which a plain string
      // comparison would not show.
      EXPECT_EQ(std::string(name, 21), std::string(c.out) + '\0');
      EXPECT_EQ(name[21], '#') << "nothing written past the terminator";
    }
  }
  char name[21] = "unchanged", file[25] = "unchanged";
  // A mode that is neither 1 nor 2 still answers 0 and leaves both buffers alone.
  EXPECT_EQ(C_dwio_exosnm(3, name, file), 0);
  EXPECT_STREQ(name, "unchanged");
  EXPECT_STREQ(file, "unchanged");
}

TEST_F(DwioRecords, NewDrawingGetsItsModelAndRecords) {
  C_drm_cfinit();
  qz_sysrt_set_date(2026, 12, 15, 9, 7, 5);
  int t[6] = {};
  SYS_env_date(1, t);
  char expected_date[16];
  // Four digits of year, three of day number and a blank make up the 8 bytes of a log date. The
  // day comes from the same fixed clock the new drawing is stamped with.
  std::snprintf(expected_date, sizeof expected_date, "%04d%03d ", t[0], t[2]);
  // An earlier model is made current and active first, so that the checks after the call can tell
  // whether making a drawing hands both places back.
  const int earlier = C_mltmi_miopen(64, 64);
  C_mltmi_micrnt(earlier);
  C_mltmi_miactv(earlier);
  int32_t m = 0;
  ASSERT_EQ(C_dwio_mistart(0, 0, "", "", "", "", "NEW1                ", &m), 0);
  ASSERT_GT(m, 0);
  EXPECT_EQ(MD.current(), earlier);
  EXPECT_EQ(MD.active(), earlier);
  EXPECT_EQ(MD.slot(m)->header_capacity, 4800u);
  EXPECT_EQ(MD.in_use(m), 1);
  char name[40], type[4], attributes[2], compat[16];
  C_mltmi_drmatr(0, m, name, type, attributes, compat);
  EXPECT_EQ(std::string(name, 20), "NEW1                ");
  // The name field is 40 bytes wide: the 20 given characters, then zero bytes and not blanks.
  EXPECT_EQ(std::string(name + 20, 20), std::string(20, '\0'));
  // The explicit length of 4 is needed because the literal holds zero bytes, at which a string
  // built from the bare literal would end.
  EXPECT_EQ(std::string(type, 4), std::string("30\0\0", 4));
  EXPECT_EQ(std::string(attributes, 2), "  ");
  char security = 0, password[8];
  C_mltmi_drmsec(0, m, &security, password);
  EXPECT_EQ(security, '1');
  EXPECT_EQ(std::string(password, 8), "        ");
  char uid[8], time[4], date[8], log_attributes[3];
  // Both log entries of a new drawing carry the same stamp. The clock stands at 09:07:05 and the
  // time field holds "0907", without the seconds.
  for (int entry : {0, 1}) {
    SCOPED_TRACE(entry);
    C_mltmi_drmlog(0, m, entry, uid, time, date, log_attributes);
    EXPECT_EQ(std::string(uid, 8), std::string(8, '\0')) << "no user ID configured: its 8 zero bytes";
    EXPECT_EQ(std::string(time, 4), "0907");
    EXPECT_EQ(std::string(date, 8), std::string(expected_date, 8));
  }
  int32_t ints[2] = {-1, -1};
  char flag = 0, text[40];
  double plot[11];
  C_mltmi_drmplt(0, m, ints, &flag, plot, text);
  EXPECT_EQ(flag, 'N');
  // The two halves of the text field differ: 20 blanks, then 20 zero bytes.
  EXPECT_EQ(std::string(text, 40), std::string(20, ' ') + std::string(20, '\0'));
  int32_t total = 0, parameters = 0, reserved = -1;
  C_mltmi_dwsiz(0, m, &total, &parameters, &reserved);
  EXPECT_EQ(parameters, 400);
  // Element 1 and the view "PV" made the active view of the new model.
  C_mltmi_micrnt(m);
  // The view name is two bytes without a terminator.
  char id[2] = {'P', 'V'};
  ElementPointer view{};
  // Status starts at 1, so the 0 checked below must have been set by the query.
  int status = 1;
  C_meqry_vuid(1, id, &view, &status);
  EXPECT_EQ(status, 0);
  // The word is indexed by model number, so it must be read with the new model's number and not
  // the earlier one's.
  EXPECT_EQ(V2V3MD.word(static_cast<std::size_t>(5006 + m)), C_flut_qrymtype());
  const std::vector<std::string> log = qz::display::log();
  // The display log keeps calls as text with their arguments; this entry shows that the call was
  // made for the new model.
  EXPECT_NE(std::find(log.begin(), log.end(), "C_cel_mkcel " + std::to_string(m)), log.end());
}

// The log of a new drawing takes the configured user ID's 8 bytes as the
// settings hold them.
TEST_F(DwioRecords, NewDrawingLogsTheConfiguredUserId) {
  C_drm_cfsuid("BOB");
  int32_t m = 0;
  ASSERT_EQ(C_dwio_mistart(0, 0, "", "", "", "", "NEW1                ", &m), 0);
  char uid[8], time[4], date[8], log_attributes[3];
  for (int entry : {0, 1}) {
    C_mltmi_drmlog(0, m, entry, uid, time, date, log_attributes);
    // A three-letter ID is filled with five blanks to 8 bytes, unlike the zero bytes logged when
    // no ID is configured.
    EXPECT_EQ(std::string(uid, 8), "BOB     ") << entry;
  }
  C_mltmi_miclos(m);
}

TEST_F(DwioRecords, NewDrawingRefusedWhenTheTableIsFull) {
  // The open count is set by hand, so the refusal is reached without opening 999 models. It is put
  // back to 0 at the end because no such models exist.
  MD.open_models() = 999;
  // Starting at 5 shows that a refusal also clears the caller's model number.
  int32_t m = 5;
  EXPECT_EQ(C_dwio_mistart(0, 0, "", "", "", "", "NEW1                ", &m), 100);
  EXPECT_EQ(m, 0);
  MD.open_models() = 0;
}

// Writing and reading go through the same server, volume, directory, user and drawing name, so a
// test varies only the kind, the model and the reported count.
class PvRecords : public DwioFixture {
 protected:
  int pvwrite(int kind, int m, int32_t* written) {
    return C_dwio_pvwrite(kind, m, "WSRV", "D:", "MECH", "ALICE", name20("PART1").c_str(), written);
  }
  int pvread(int kind, int m, int32_t* found) {
    return C_dwio_pvread(kind, m, "WSRV", "D:", "MECH", "ALICE", name20("PART1").c_str(), found);
  }
  // The pv record is a file of its own next to the drawing, named after it with the record number
  // 20000 as suffix. Tests use this path to look at the stored bytes or to plant damaged ones.
  fs::path record() const { return fs::path(drawing_path().string() + ".R20000"); }
};

// The record is a head of 36 bytes, made of four single bytes and four 8-byte doubles, followed by
// the 5,120 image bytes: 5,156 in all.
TEST_F(PvRecords, ItemIsWrittenAndReadBack) {
  fs::create_directories(user_dir());
  const int m = C_mltmi_miopen(12, 12);
  unsigned char* image = C_mltmi_pviadd(m, 64, 64, 8);
  ASSERT_NE(image, nullptr);
  // The pattern is written straight into the model's own image. As 7 is odd, any 256 bytes in a
  // row all differ, so an image shifted by a few bytes would not compare equal.
  for (int i = 0; i < 5120; ++i) image[i] = static_cast<unsigned char>(i * 7);
  const double settings[4] = {1.5, -2.0, 1e10, 0.25};
  C_mltmi_pvsauto(m, 9, settings);
  int32_t written = 0;
  ASSERT_EQ(pvwrite(0, m, &written), 0);
  EXPECT_EQ(written, 1);
  const Bytes rec = read_file(record());
  ASSERT_EQ(rec.size(), 5156u);
  EXPECT_EQ(rec[0], 64);
  EXPECT_EQ(rec[2], 8);
  EXPECT_EQ(rec[3], 9);
  // 1.5 is 3F F8 followed by six zero bytes in IEEE form, so the first two bytes of the first
  // double settle the byte order.
  EXPECT_EQ(rec[4], 0x3F) << "doubles big-endian";
  EXPECT_EQ(rec[5], 0xF8);

  // Reading into a second model proves that the item comes from the record and not from the model
  // that wrote it.
  const int other = C_mltmi_miopen(12, 12);
  int32_t found = 0;
  ASSERT_EQ(pvread(0, other, &found), 0);
  EXPECT_EQ(found, 1);
  int a = 0, b = 0, c = 0, d = 0;
  const unsigned char* back = C_mltmi_pviget(other, &a, &b, &c);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::vector<unsigned char>(back, back + 5120), std::vector<unsigned char>(image, image + 5120));
  double s[4] = {};
  C_mltmi_pvgauto(other, &d, s);
  EXPECT_EQ(d, 9);
  EXPECT_EQ(s[2], 1e10);
}

TEST_F(PvRecords, MissingShortAndOtherKinds) {
  fs::create_directories(user_dir());
  const int m = C_mltmi_miopen(12, 12);
  // Both counts start at 7, so a call that left them unset would be noticed.
  int32_t found = 7, written = 7;
  EXPECT_EQ(pvread(0, m, &found), 0) << "no record";
  EXPECT_EQ(found, 0);
  EXPECT_EQ(pvwrite(0, m, &written), 0) << "no pv item";
  EXPECT_EQ(written, 0);
  // A record cut inside its head, and one cut inside its image.
  for (const std::size_t cut : {10u, 36u + 100u}) {
    // The head describes a proper 64 by 64 item, so the missing length is the only reason for the
    // failure.
    Bytes rec(5156, 0);
    rec[0] = 64;
    rec[1] = 64;
    rec[2] = 8;
    rec.resize(cut);
    write_file(record(), rec);
    EXPECT_EQ(pvread(0, m, &found), 99) << cut;
    EXPECT_EQ(found, 0);
    EXPECT_EQ(qznet::open_handles(), 0);
  }
  // Kind 1 touches no storage.
  C_mltmi_pviadd(m, 8, 8, 8);
  // The model holds a pv item at this point, so the empty call list below is due to the kind and
  // not to a lack of anything to write.
  qznet::clear_calls();
  EXPECT_EQ(pvread(1, m, &found), 0);
  EXPECT_EQ(pvwrite(1, m, &written), 0);
  int32_t handle = 0, count = 4;
  char buffer[4];
  EXPECT_EQ(C_dwio_aplopen(1, 0, 1, "WSRV", "D:", "MECH", "ALICE", "PART1", 20000, 0, &handle), 0);
  EXPECT_EQ(C_dwio_aplread(1, handle, &count, buffer), 0);
  EXPECT_EQ(C_dwio_aplclose(1, handle), 0);
  EXPECT_TRUE(qznet::calls().empty());
}

// A pv item the model table refuses (the model is not open): 200 once the
// record's head was read, the record closed and nothing found; a drawing
// without the record answers 0 before the table is asked.
TEST_F(PvRecords, ItemRefusedByTheModelTableIs200) {
  fs::create_directories(user_dir());
  const int m = C_mltmi_miopen(12, 12);
  // Opening and closing a model gives a number that was in use once but is no longer open.
  const int closed = C_mltmi_miopen(12, 12);
  C_mltmi_miclos(closed);
  int32_t found = 7;
  EXPECT_EQ(pvread(0, closed, &found), 0) << "no record";
  EXPECT_EQ(found, 0);
  ASSERT_NE(C_mltmi_pviadd(m, 16, 16, 8), nullptr);
  int32_t written = 0;
  ASSERT_EQ(pvwrite(0, m, &written), 0);
  ASSERT_EQ(written, 1);
  found = 7;
  // The same read answered 0 before the record existed. The only change since then is the stored
  // record, so the 200 comes from the table's refusal.
  EXPECT_EQ(pvread(0, closed, &found), 200);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(qznet::open_handles(), 0);
  int a = 0, b = 0, c = 0;
  EXPECT_EQ(C_mltmi_pviget(closed, &a, &b, &c), nullptr);
  C_mltmi_miclos(m);
}

TEST_F(PvRecords, RecordCallsTurnStorageFailuresInto99) {
  fs::create_directories(user_dir());
  int32_t handle = 0;
  // The third argument is 2 to write the record and 1 to read it; the 7 is the record number, and
  // both opens must agree on it.
  ASSERT_EQ(C_dwio_aplopen(0, 0, 2, "WSRV", "D:", "MECH", "ALICE", name20("PART1").c_str(), 7, 4, &handle), 0);
  EXPECT_EQ(C_dwio_aplwrite(0, handle, "ABCD", 4), 0);
  EXPECT_EQ(C_dwio_aplclose(0, handle), 0);
  ASSERT_EQ(C_dwio_aplopen(0, 0, 1, "WSRV", "D:", "MECH", "ALICE", name20("PART1").c_str(), 7, 0, &handle), 0);
  char buffer[8] = {};
  // The count goes both ways: 8 bytes are asked for, and on return it holds the 4 that were there.
  // The bytes read are delivered even though the result is 99.
  int32_t count = 8;
  EXPECT_EQ(C_dwio_aplread(0, handle, &count, buffer), 99) << "reading past the end";
  EXPECT_EQ(count, 4);
  EXPECT_EQ(std::string(buffer, 4), "ABCD");
  EXPECT_EQ(C_dwio_aplclose(0, handle), 0);
  EXPECT_EQ(C_dwio_aplclose(0, handle), 99) << "closed twice";
  // Record 8 was never written, so opening it to read fails; the next call fails on a directory
  // that does not exist.
  EXPECT_EQ(C_dwio_aplopen(0, 0, 1, "WSRV", "D:", "MECH", "ALICE", name20("PART1").c_str(), 8, 0, &handle), 99);
  EXPECT_EQ(C_dwio_aplopen(2, 0, 1, "WSRV", "", "", "D:\\NOSUCH", name20("PART1").c_str(), 8, 0, &handle), 99);
}

using Compatibility = DwioFixture;

// Each tested byte holds four pairs of bits, and the pair's value decides: 3 gives result 2, 2
// gives 1, and 1 gives 0. So 0x03 in byte 0 gives 2 and 0x02 gives 1. The model type is compared
// first: "40" with 0x30 in byte 3 gives 3, where "30" gives 2.
TEST_F(Compatibility, ReaderSideTable) {
  struct Case {
    const char* type;
    int byte;
    unsigned char value;
    int result;
  } cases[] = {
      {"30", 0, 0xC0, 0}, {"30", 0, 0x30, 0},  // the first two pairs of byte 0 are not tested
      {"30", 0, 0x03, 2}, {"30", 0, 0x02, 1}, {"30", 0, 0x01, 0}, {"30", 0, 0x0C, 2},
      {"30", 3, 0x20, 1}, {"30", 3, 0x30, 2}, {"30", 9, 0x80, 1}, {"30", 9, 0xC0, 2},
      {"30", 10, 0xFF, 0},  // bytes 10 to 15 hold no pairs
      {"31", 0, 0x00, 3}, {"40", 3, 0x30, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " byte " << c.byte << " value " << int(c.value));
    char field[16] = {};
    field[c.byte] = static_cast<char>(c.value);
    char type[4] = {c.type[0], c.type[1], 'x', 'y'};  // bytes 2 and 3 are not compared
    EXPECT_EQ(C_cmpat_drmfck2(type, field), c.result);
  }
}

// A plot integer of 2 puts 0xC0 in byte 0 and outranks the rest, as the last row shows. Otherwise
// a raster answer of 0, a plot definition or a protection answer of 1 each gives 0x30. Both marks
// lie in the two pairs the reader skips.
TEST_F(Compatibility, WriterSideMarksLandOnUntestedPairs) {
  const int m = C_mltmi_miopen(12, 12);
  C_mltmi_micrnt(m);
  struct Case {
    int plot_int1, raster, plot_definition, protection, pf3_71;
    unsigned char byte0;
  } cases[] = {
      {0, 1, 0, 0, 0, 0x00},    {2, 1, 0, 0, 0, 0xC0}, {0, 0, 0, 0, 0, 0x30},
      {0, 1, 1, 0, 0, 0x30},    {0, 1, 0, 1, 0, 0x30}, {2, 0, 1, 1, 1, 0xC0},  // QZPF3 word 71: no newer mark
  };
  for (const Case& c : cases) {
    int32_t ints[2] = {0, c.plot_int1};
    C_mltmi_drmplt(1, m, ints, nullptr, nullptr, nullptr);
    qz::outside::set_answer("C_raster_gtptr", c.raster);
    qz::outside::set_answer("C_fkpl1_xmpldfc", c.plot_definition);
    qz::outside::set_answer("C_pdu_chkver", c.protection);
    QZPF3.word(71) = c.pf3_71;
    char field[16];
    // 0x55 differs from 0, so the fill separates bytes 1 to 9, which the writer clears, from bytes
    // 10 to 15, which it leaves.
    std::memset(field, 0x55, sizeof field);
    C_cmpat_drmfck(field);
    EXPECT_EQ(static_cast<unsigned char>(field[0]), c.byte0);
    for (int i = 1; i < 10; ++i) EXPECT_EQ(field[i], 0) << i;
    EXPECT_EQ(field[10], 0x55) << "bytes 10 to 15 stay";
    char type[4] = {'3', '0', 0, 0};
    EXPECT_EQ(C_cmpat_drmfck2(type, field), 0) << "a drawing written here never refuses itself";
  }
}

// Step 1 keeps a copy of the current model under key 9000, and step 2 brings it back and drops the
// copy. The order matters: step 2 without a copy answers 20, and step 1 without a current model
// answers 10. An unknown step, here 7, does nothing and answers 0.
TEST_F(Compatibility, ModelCopyAroundFiling) {
  const int m = C_mltmi_miopen(64, 128);
  C_mltmi_micrnt(m);
  C_mltmi_miactv(m);
  qz::host::ElementBuilder b(m);
  b.model_header();
  b.view();
  // A point of the model's current group 2, which the next command is to
  // work on.
  const ElementPointer grouped = b.point(5.0, 6.0);
  C_mgrpl_setgrpb(2, 1, &grouped);
  // The current group is kept per model, at 28 plus the model number; restoring reads it to know
  // which group to select again.
  GPCOM2.word(28 + m) = 2;
  const std::vector<std::int32_t> before = b.raw().snapshot();
  ASSERT_EQ(C_cmpat_drmmdlut(1), 0);
  EXPECT_NE(C_mltmi_mifind(9000), 0);
  // A change between the two: a new element, here also in the group.
  const ElementPointer added = b.point(1.0, 2.0);
  C_mgrpl_setgrpb(2, 1, &added);
  // This confirms that the model really changed; otherwise the comparison after the restore would
  // prove nothing.
  EXPECT_NE(b.raw().snapshot(), before);
  ASSERT_EQ(C_cmpat_drmmdlut(2), 0);
  EXPECT_EQ(b.raw().snapshot(), before);
  EXPECT_EQ(MD.current(), m);
  // The selection is built again from the copy: the group's point is in
  // the temporary list, the element made after the copy is not.
  std::vector<int> selected;
  ElementPointer previous{0, 0}, next{0, 0};
  // The walk starts from a zero pointer and ends at index 0. The limit of 10 keeps a damaged list
  // from looping forever.
  for (int guard = 0; guard < 10; ++guard) {
    C_group_nxttmp(&previous, &next);
    if (next.index == 0) break;
    EXPECT_EQ(next.model, m);
    selected.push_back(next.index);
    previous = next;
  }
  EXPECT_EQ(selected, (std::vector<int>{grouped.index}));
  EXPECT_EQ(GPCOM2.word(16), 1) << "one element in the temporary list";
  EXPECT_EQ(GPCOM2.word(9), 2) << "the model's current group";
  EXPECT_EQ(C_mltmi_mifind(9000), 0) << "the copy is gone";
  EXPECT_EQ(C_cmpat_drmmdlut(2), 20) << "no copy kept";
  EXPECT_EQ(C_cmpat_drmmdlut(7), 0);
  C_mltmi_micrnt(m);
  C_mltmi_miclos(m);
  EXPECT_EQ(C_cmpat_drmmdlut(1), 10) << "no current model";
}

// Step 3 packs the model and reports the model check: answers 0 and 20 both pass as 0, while 5
// becomes 90. The control word must be back at 0 after a failure as well.
TEST_F(Compatibility, PackResultFollowsTheChecks) {
  const int m = C_mltmi_miopen(64, 128);
  C_mltmi_micrnt(m);
  C_mltmi_miactv(m);
  qz::host::ElementBuilder b(m);
  b.model_header();
  b.view();
  struct Case {
    int mdlchk, result;
  } cases[] = {{0, 0}, {20, 0}, {5, 90}};
  for (const Case& c : cases) {
    qz::outside::set_answer("C_mgqry_mdlchk", c.mdlchk);
    EXPECT_EQ(C_cmpat_drmmdlut(3), c.result) << c.mdlchk;
    EXPECT_EQ(MDLCTL.word(0), 0);
  }
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

using EraseStep = DwioFixture;

// For types 1 and 2 the flag queries and removals run and give five warnings. For type 3 only the
// parts step runs, which leaves the single warning 488.
TEST_F(EraseStep, OlderModelsLoseWhatTheirReaderCannotTake) {
  struct Case {
    int type;
    bool queries;  // the three flag queries, the item removal and the symbol erase ran
  } cases[] = {{2, true}, {1, true}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The log, the warnings and the prepared answers are cleared on each pass; calls left from an
    // earlier type would count as made for this one.
    qz::outside::reset();
    qz::display::reset();
    const int m = C_mltmi_miopen(64, 128);
    C_mltmi_micrnt(m);
    C_mltmi_miactv(m);
    qz::host::ElementBuilder b(m);
    b.model_header();
    b.view();
    C_mltmi_pviadd(m, 8, 8, 8);
    qz::cvt::set_model_type(c.type);
    // Every query answers 1, so each removal has a cause and a missing warning can only come from
    // the model type.
    for (const char* q : {"C_meqry_pdchk", "C_mgqry_chkstc", "C_meqry_chkbkout", "C_parts_ckexstrp"})
      qz::outside::set_answer(q, 1);
    QZPF3.word(68) = 1;
    C_cmpat_drmfldl();
    const std::vector<std::string> log = qz::display::log();
    const auto ran = [&](const std::string& name) {
      // Only the start of an entry is compared, because arguments may follow the call's name in
      // the log.
      return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(name, 0) == 0; });
    };
    EXPECT_EQ(ran("C_meqry_pdchk"), c.queries);
    EXPECT_EQ(ran("C_init1_gtsymcnt"), c.queries);
    EXPECT_TRUE(ran("C_parts_destryrp")) << "the parts step runs for every type";
    const std::vector<int> expected = c.queries ? std::vector<int>{456, 457, 487, 488, 110} : std::vector<int>{488};
    EXPECT_EQ(qz::outside::warnings(), expected);
    EXPECT_EQ(V2V3MD.word(6014), c.queries ? 1 : 0);
    EXPECT_EQ(MDLCTL.word(0), 0);
    // The pre-check is run on its own after the erase step and reports through a different word.
    C_cmpat_drmflck();
    EXPECT_EQ(V2V3MD.word(7523), c.queries ? 1 : 0) << "the pre-check leaves the parts flag 0 for type 3";
    C_mltmi_miclos(m);
  }
  // The type is set for no particular model, so closing the models does not take it back.
  qz::cvt::clear_model_type();
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// The caller chooses the key of the copy, here 8000. Step 1 makes the copy and reports the model's
// own key from attribute 1, step 3 makes the copy active and moves the show attribute to it, and
// step 2 restores the model, its show attribute and its active place, then drops the copy.
TEST_F(Compatibility, HostModelCopyUnderItsKey) {
  const int m = C_mltmi_miopen(64, 128);
  C_mltmi_micrnt(m);
  C_mltmi_miactv(m);
  C_mltmi_miattr(m, 1, 4711);
  C_mltmi_miattr(m, 3, 1);
  qz::host::ElementBuilder b(m);
  b.model_header();
  b.view();
  const std::vector<std::int32_t> before = b.raw().snapshot();
  // Both outputs start at -1, which none of the expected results is, so the first call has to set
  // them.
  int32_t model_key = -1, result = -1;
  C_cmpat_drmmdlut_x(1, 8000, &model_key, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(model_key, 4711);
  const int copy = C_mltmi_mifind(8000);
  ASSERT_NE(copy, 0);
  C_cmpat_drmmdlut_x(3, 8000, &model_key, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(MD.active(), copy);
  EXPECT_EQ(C_mltmi_miqatr(copy, 3), 1);
  EXPECT_EQ(C_mltmi_miqatr(m, 3), 0);
  // The builder is bound to the original model, so the point lands there although the copy is now
  // active. This is the change that step 2 has to undo.
  b.point(3.0, 4.0);
  C_cmpat_drmmdlut_x(2, 8000, &model_key, &result);
  EXPECT_EQ(b.raw().snapshot(), before);
  EXPECT_EQ(C_mltmi_miqatr(m, 3), 1) << "the saved show attribute";
  EXPECT_EQ(MD.active(), m);
  EXPECT_EQ(C_mltmi_mifind(8000), 0);
}

}  // namespace
}  // namespace qz::test
