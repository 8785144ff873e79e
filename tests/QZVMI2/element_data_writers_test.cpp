// Element data writers: the type-checked one-word writers, the text element
// writer with its text area limit, detail names, pattern data, curve ranges
// and leader line styles.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "qzincl.h"
#include "qznls.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "QZVMI2/payload_fixture.h"
#include "support/qz_model.h"

namespace {

// Base fixture for the writer tests, with element, text and detail-name cases built on it. Stored
// payloads are checked in two ways: pw reads single 32-bit words, real goes through the query
// interface.
class ElementData : public qz::test::PayloadModel {
 protected:
  // v starts at 0, so a query that stores nothing reads as 0.0. A test that expects 0.0 therefore
  // cannot tell a zero value from a failed query.
  double real(const ElementPointer& e, int i) {
    double v = 0;
    C_mgqry_retrve(&e, 1, i, &v);
    return v;
  }
};

// One row of the writer table. word is the payload word that must hold the value afterwards. write
// returns 0 when it stored the value and 1 when it refused the element's type.
struct OneWord {
  const char* name;
  int type, subtype;   // element accepted
  int bad_type, bad_subtype;  // element refused (0 type: none refused)
  int word;
  std::function<int(const ElementPointer*, int)> write;
};

TEST_F(ElementData, OneWordWritersCheckTheTypeFirst) {
  // Adapts writers that take a pointer to the (element, int) form of the table. The value becomes
  // the index of a pointer in the element's own model, so the word expected afterwards is the bare
  // index, 4213.
  auto ptr = [](int (*f)(const ElementPointer*, const ElementPointer*)) {
    return [f](const ElementPointer* e, int v) {
      const ElementPointer p{e->model, v};
      return f(e, &p);
    };
  };
  auto val = [](int (*f)(const ElementPointer*, int)) { return [f](const ElementPointer* e, int v) { return f(e, v); }; };
  // chgparsp is refused by subtype alone: 15/2 is accepted and 15/1 is not. The rows with bad type
  // 0 skip the refusal half of the loop, so a writer added that way has no refusal checked.
  const OneWord cases[] = {
      {"chgdthdr", 2001, 0, 2003, 0, 11, ptr(C_merpl_chgdthdr)},
      {"chgpahdr", 2003, 0, 2001, 0, 11, ptr(C_merpl_chgpahdr)},
      {"chgpvtpt 3007", 3007, 0, 3005, 0, 24, ptr(C_merpl_chgpvtpt)},
      {"chgpvtpt 3099", 3099, 0, 2, 0, 24, ptr(C_merpl_chgpvtpt)},
      {"chgpvtpt 3410", 3410, 0, 2, 0, 24, ptr(C_merpl_chgpvtpt)},
      {"chglvrpt 3007", 3007, 0, 3410, 0, 25, ptr(C_merpl_chglvrpt)},
      {"chglvrpt 3099", 3099, 0, 3410, 0, 25, ptr(C_merpl_chglvrpt)},
      {"chgdtcnt", 3007, 0, 3410, 0, 26, val(C_merpl_chgdtcnt)},
      {"chgpacnt", 3410, 0, 3007, 0, 26, val(C_merpl_chgpacnt)},
      {"chgpaptr", 3410, 0, 3007, 0, 30, ptr(C_merpl_chgpaptr)},
      {"chgparsp", 15, 2, 15, 1, 10, ptr(C_merpl_chgparsp)},
      {"chgmirr", 2, 0, 0, 0, 10, val(C_merpl_chgmirr)},
      {"chsymidx", 2002, 0, 0, 0, 11, val(C_merpl_chsymidx)},
  };
  for (const auto& c : cases) {
    // 32 words give room for the highest word in the table, 30 for chgpaptr. A row with a word
    // above 31 needs a larger element here.
    const ElementPointer good = element(c.type, c.subtype, 32);
    EXPECT_EQ(c.write(&good, 4213), 0) << c.name;
    EXPECT_EQ(pw(good, c.word), 4213) << c.name;
    if (c.bad_type != 0) {
      const ElementPointer bad = element(c.bad_type, c.bad_subtype, 32);
      // Taken after the refused element is built, so the comparison covers the write call alone.
      const auto before = build->raw().snapshot();
      EXPECT_EQ(c.write(&bad, 4213), 1) << c.name;
      EXPECT_EQ(build->raw().snapshot(), before) << c.name;
    }
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ElementData, OffsetWordsOfCurves) {
  // Twelve words make word 11, the second one chgoffsp writes, the last of the payload. Of the
  // curve subtypes tried, 0 is accepted while 2 and 3 are refused.
  const ElementPointer c0 = element(15, 0, 12), c2 = element(15, 2, 12), c3 = element(15, 3, 12);
  EXPECT_EQ(C_merpl_chgoffsp(&c0, 3, 97), 0);
  EXPECT_EQ(pw(c0, 10), 3);
  EXPECT_EQ(pw(c0, 11), 97);
  EXPECT_EQ(C_merpl_chgoffsp(&c2, 3, 97), 1);
  EXPECT_EQ(C_merpl_chgoffsp(&c3, 3, 97), 1);
  EXPECT_EQ(pw(c2, 11), 0);
  const ElementPointer line = element(2, 0, 12);
  EXPECT_EQ(C_merpl_chgoffsp(&line, 3, 97), 1);
}

TEST_F(ElementData, WiggleAndRasterWords) {
  // The line gets the same 13 words as the raster element, so its refusal can only come from its
  // type, not from a payload too short for the raster words.
  const ElementPointer w = element(25, 0, 4), r = element(2006, 0, 13), l = element(2, 0, 13);
  EXPECT_EQ(C_merpl_rplwiggl(&w, 2.5), 0);
  EXPECT_EQ(real(w, 0), 2.5);
  EXPECT_EQ(C_merpl_rplwiggl(&l, 2.5), 1);
  RasterWords words;
  // Distinct values show a shifted copy: word 12 must read 100 + 12 = 112.
  for (int i = 0; i < 13; ++i) words.words[i] = 100 + i;
  EXPECT_EQ(C_merpl_rstrrplc(&r, words), 0);
  EXPECT_EQ(pw(r, 12), 112);
  EXPECT_EQ(C_merpl_rstrrplc(&l, words), 1);
  EXPECT_EQ(pw(l, 0), 0);
}

TEST_F(ElementData, CurveRange) {
  const ElementPointer c1 = element(15, 1, 12), c2 = element(15, 2, 12), line = element(2, 0, 10);
  // spredm returns no status, so acceptance shows only in the stored reals. The four range values
  // go to reals 0 to 3 in argument order, and the final 9.0 reaches real 4 for subtype 2 but not
  // for subtype 1.
  C_merpl_spredm(&c1, 2, 0.25, 5, 0.75, 9.0);
  EXPECT_EQ(real(c1, 0), 2.0);
  EXPECT_EQ(real(c1, 1), 0.25);
  EXPECT_EQ(real(c1, 2), 5.0);
  EXPECT_EQ(real(c1, 3), 0.75);
  EXPECT_EQ(real(c1, 4), 0.0) << "real 4 only for subtype 2";
  C_merpl_spredm(&c2, 1, 0.5, 1, 0.5, 9.0);
  EXPECT_EQ(real(c2, 4), 9.0);
  C_merpl_spredm(&line, 1, 0.5, 1, 0.5, 9.0);
  EXPECT_EQ(real(line, 0), 0.0);
}

TEST_F(ElementData, LeaderLinesBecomeSolid) {
  // A line of subtype 9 passed directly turns solid (line style 1), while a plain line of subtype
  // 0 keeps style 0.
  const ElementPointer gap = element(2, 9, 10), plain = element(2, 0, 10);
  C_merpl_lntpch(&gap);
  C_merpl_lntpch(&plain);
  EXPECT_EQ(C_mgqry_gethls(&gap), 1);
  EXPECT_EQ(C_mgqry_gethls(&plain), 0);
  const ElementPointer leg = element(2, 7, 10), circle = element(3, 1, 10), text = element(1000, 0, 17),
                       fourth = element(2, 11, 10);
  // Member order matters. The leg and the circle stand second and third and turn solid, the text
  // is within the first three but keeps its style, and the line of subtype 11 is placed fourth to
  // lie beyond the reach of the walk.
  const ElementPointer note = build->set(3018, 1, {text, leg, circle, fourth});
  C_merpl_lntpch(&note);
  EXPECT_EQ(C_mgqry_gethls(&leg), 1);
  EXPECT_EQ(C_mgqry_gethls(&circle), 1);
  EXPECT_EQ(C_mgqry_gethls(&text), 0);
  EXPECT_EQ(C_mgqry_gethls(&fourth), 0) << "only the first three members";
  EXPECT_MODEL_SOUND(model);
}

// ---- text elements ----

class Texts : public ElementData {
 protected:
  // Values differ enough to expose misplaced fields. The negative first integer tests sign
  // handling, because it shares a packed word with other integers.
  TextParameters params() {
    TextParameters p{};
    p.reals[0] = 3.5f;
    p.reals[1] = 2.5f;
    p.reals[2] = 0.5f;
    p.reals[3] = 1.0f;
    p.reals[4] = 0.25f;
    const std::int32_t ints[9] = {-450, 1, 2, 3, 1, 4, 2, 77, 5};
    std::memcpy(p.ints, ints, sizeof ints);
    return p;
  }
  // The characters start at payload word 16, so the length less 16 gives the text words. The
  // result includes the fill: 18 words yield 2 * 4 = 8 bytes, even for a five-character text.
  std::string text_bytes(const ElementPointer& e) {
    const int n = C_mgqry_getdleng(&e) - 16;
    std::string s(4 * static_cast<std::size_t>(n), '\0');
    for (int i = 0; i < n; ++i) {
      const std::int32_t w = pw(e, 16 + i);
      std::memcpy(&s[4 * static_cast<std::size_t>(i)], &w, 4);
    }
    return s;
  }
  // Runs the text writer in `mode` (1 new, 2 rewrite of e, 3 temporary)
  // with the parameters above on `length` bytes of `text`; the status it
  // left, `status` when it left none.
  int put(int mode, int length, const char* text, ElementPointer& e, int status = -1) {
    // status is a by-value parameter whose address goes to the writer, so the preset comes back
    // unchanged when the writer stores none. That is how the tests tell "did nothing" from a
    // result of 0 or 1.
    const TextParameters p = params();
    C_merpl_puttxt(mode, pos, &p, length, text, &e, &status);
    return status;
  }
  const double pos[2] = {10.0, -4.0};
};

TEST_F(Texts, FiveCharactersIn18WordsWithSingleByteFill) {
  // Word 8 of KANJI becomes the subtype of the text and selects its fill. It is global, so a test
  // that depends on it sets it before calling put.
  KANJI.word(8) = 0;
  const TextParameters p = params();
  ElementPointer e{};
  ASSERT_EQ(put(1, 5, "ABCDE", e), 0);
  EXPECT_EQ(C_mgqry_getgt(&e), 1000);
  EXPECT_EQ(C_mgqry_getdleng(&e), 18);
  EXPECT_EQ(text_bytes(e), std::string("ABCDE   ", 8));
  EXPECT_EQ(real(e, 0), 3.5);
  double xy[2];
  // The position is two doubles spread over words 3 to 6. They are gathered into an array and
  // copied as 16 bytes, which avoids reading a double through a word pointer.
  std::int32_t w[4] = {pw(e, 3), pw(e, 4), pw(e, 5), pw(e, 6)};
  std::memcpy(xy, w, 16);
  EXPECT_EQ(xy[0], 10.0);
  EXPECT_EQ(xy[1], -4.0);
  // The nine integers sit in two packed words: the first seven in word 2, the last two in word 9.
  // Zeroed first, so an integer the unpacking misses shows up as a mismatch.
  std::int32_t ints[9] = {};
  std::int32_t packed = pw(e, 2);
  C_meqry_txtp2(1, ints, &packed);
  packed = pw(e, 9);
  C_meqry_txtp6(1, ints + 7, &packed);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(ints[i], p.ints[i]) << "integer " << i;
  EXPECT_EQ(static_cast<std::int16_t>(pw(e, 2) & 0xFFFF), -450) << "the angle in the low half";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Texts, FiveCharactersWithTwoByteFill) {
  KANJI.word(8) = 1;
  ElementPointer e{};
  ASSERT_EQ(put(1, 5, "ABCDE", e), 0);
  EXPECT_EQ(C_mgqry_getsgt(&e), 1);
  // 0x81 0x40 is the Shift-JIS full-width blank. It is converted to the code in use before the
  // comparison, so the test does not fix the stored bytes itself.
  const unsigned char sjis[2] = {0x81, 0x40};
  const unsigned char* blank = NLS_code_object(1, sjis);
  const std::string t = text_bytes(e);
  ASSERT_EQ(t.size(), 8u);
  // Five characters leave three fill bytes in the second word. Even offsets take the first byte of
  // the blank and odd ones the second, so the fill begins at offset 5 with blank[1].
  EXPECT_EQ(static_cast<unsigned char>(t[4]), 'E');
  EXPECT_EQ(static_cast<unsigned char>(t[5]), blank[1]) << "the fill keeps its two-byte phase";
  EXPECT_EQ(static_cast<unsigned char>(t[6]), blank[0]);
  EXPECT_EQ(static_cast<unsigned char>(t[7]), blank[1]);
}

TEST_F(Texts, TextLongerThanItsAreaIsRefused) {
  const std::string long_text(600, 'x');
  // The limit depends on the subtype: 516 bytes for 0 and 4, 512 for 1. At the limit 516 bytes
  // take 129 words, 145 in all, and 512 take 128, 144 in all; one byte more is refused.
  struct Case { int subtype, length, status; } cases[] = {{0, 516, 0}, {0, 517, 1}, {1, 512, 0}, {1, 513, 1}, {4, 516, 0}, {2, 600, 1}};
  for (const auto& c : cases) {
    KANJI.word(8) = c.subtype;
    ElementPointer e{model, 0};
    // Taken anew for each case, since accepted texts before it have already changed the model.
    const auto before = build->raw().snapshot();
    EXPECT_EQ(put(1, c.length, long_text.data(), e), c.status) << c.subtype << "/" << c.length;
    if (c.status == 0) {
      EXPECT_EQ(C_mgqry_getdleng(&e), 16 + (c.length + 3) / 4);
    } else {
      EXPECT_EQ(build->raw().snapshot(), before) << "nothing stored";
      EXPECT_EQ(e.index, 0);
    }
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Texts, RewriteResizesAndTemporaryTexts) {
  KANJI.word(8) = 0;
  ElementPointer e{};
  // Thirty bytes need 8 text words, 24 in all. The rewrite with two bytes must shrink the same
  // element to 16 + 1 = 17 words and blank the rest of that word.
  ASSERT_EQ(put(1, 30, "A text of exactly thirty bytes", e), 0);
  EXPECT_EQ(put(2, 2, "OK", e), 0);
  EXPECT_EQ(C_mgqry_getdleng(&e), 17);
  EXPECT_EQ(text_bytes(e), "OK  ");
  // A rewrite beyond the area leaves the element as it was.
  const std::string too_long(517, 'y');
  const auto before = build->raw().snapshot();
  EXPECT_EQ(put(2, 517, too_long.data(), e), 1);
  EXPECT_EQ(build->raw().snapshot(), before);
  ElementPointer t{};
  EXPECT_EQ(put(3, 1, " ", t), 0);
  EXPECT_EQ(qz::vmi1::element_class(t, false), 8) << "a temporary element";
  EXPECT_EQ(put(4, 1, " ", t, 42), 42) << "other modes do nothing";
  EXPECT_EQ(put(1, -1, " ", t, 42), 42) << "negative lengths do nothing";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Texts, StoreRefusedLeavesNoElement) {
  // Makes the store fail beneath the text writer. Its status 100 comes through as it is, distinct
  // from the 1 of a text that is too long, and the index stays 0.
  qz::vmi1::fail_store(1);
  ElementPointer e{model, 0};
  EXPECT_EQ(put(1, 3, "abc", e), 100);
  EXPECT_EQ(e.index, 0);
  EXPECT_MODEL_SOUND(model);
}

// ---- detail names ----

class DetailNames : public ElementData {
 protected:
  // Copies exactly eight bytes to offset 12 with no terminator, so name8 must supply all eight:
  // pad with blanks or explicit \0 characters, because a shorter literal would be read past its
  // end.
  ElementPointer named_detail(const char* name8) {
    const ElementPointer d = build->detail();
    char info[24] = {};
    std::memcpy(info + 12, name8, 8);
    int slot = 0;
    EXPECT_EQ(C_cel_addtinf(1, d.index, info, &slot), 0);
    return d;
  }
  std::string cell_name(const ElementPointer& d) {
    char info[24];
    int slot = 0;
    EXPECT_EQ(C_cel_gtdtinf(1, d.index, info, &slot), 0);
    return std::string(info + 12, 8);
  }
};

TEST_F(DetailNames, NewNameGoesIntoItemAndCell) {
  named_detail("FRONT   ");
  const ElementPointer d = named_detail("        ");
  int status = -1;
  C_merpl_ptdlnm(&d, "SIDE    ", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(cell_name(d), "SIDE    ");
  int r = 0, n = 0;
  ASSERT_EQ(C_mgqry_ptrck2(&d, &r, &n), 0);
  // The name item begins at r + 2 with 5007 in the high half of its first word. Next comes 8 in a
  // high half, then the eight name bytes in two words.
  EXPECT_EQ(build->raw().d(r + 2), (5007 << 16) | 4);
  EXPECT_EQ(build->raw().d(r + 3), 8 << 16);
  char name[8];
  std::int32_t w[2] = {build->raw().d(r + 4), build->raw().d(r + 5)};
  std::memcpy(name, w, 8);
  EXPECT_EQ(std::string(name, 8), "SIDE    ");
  EXPECT_MODEL_SOUND(model);
}

TEST_F(DetailNames, NameInUseChangesNothing) {
  named_detail("FRONT   ");
  const ElementPointer d = named_detail("TOP\0\0\0\0\0");
  // The new name loses trailing blanks and non-characters, a stored name
  // only its non-characters; the longer of the two is compared.
  struct Case { const char* name; int status; } cases[] = {
      {"FRONT   ", 1}, {"TOP     ", 1}, {"TOP\0\0\0\0\0", 1}, {"FRONT\0\0\0", 0}, {"FRONTX  ", 0}, {"FRON    ", 0}, {"TO      ", 0}};
  // "FRONT   " trims to 5 but the stored name counts 8, so eight bytes are compared and match.
  // "FRONT\0\0\0" also compares eight, where \0 differs from blank, so it is accepted. "TO      "
  // compares three bytes against "TOP" and differs. Accepted names stay in the model and take part
  // in later cases, so the order of the rows matters.
  for (const auto& c : cases) {
    const ElementPointer fresh = named_detail("        ");
    const auto before = build->raw().snapshot();
    int status = -1;
    C_merpl_ptdlnm(&fresh, c.name, &status);
    EXPECT_EQ(status, c.status) << c.name;
    if (c.status == 1) {
      EXPECT_EQ(build->raw().snapshot(), before) << c.name;
    }
  }
  // A pointer made by hand, not returned by a builder call. The writer must answer 1 for it.
  const ElementPointer dead{model, 1201};
  int status = -1;
  C_merpl_ptdlnm(&dead, "X       ", &status);
  EXPECT_EQ(status, 1);
  (void)d;
}

// ---- pattern data ----

TEST_F(ElementData, PatternBlocksStayInTheirRecord) {
  const ElementPointer e = element(2110, 0, 40);
  // Built after the pattern element so that a block overrunning its record has something to
  // damage; its type is read again at the end.
  const ElementPointer after = element(2, 0, 4);
  // Must be set before the writes because the block base comes from it: 3 + 1 + d = d + 4. With k
  // = 2 the term 4k - 8 is 0, so the first kind of block starts at d + 4 and fills eight words,
  // 500 to 507.
  SRPAT.word(7) = 3;
  const std::int32_t d = build->raw().h(e.index + 7);
  std::vector<std::int32_t> w(11);
  for (int i = 0; i < 11; ++i) w[i] = 500 + i;
  int status = -1;
  C_merpl_ptbelm(1, &e, 2, w.data(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(build->raw().d(d + 4), 500) << "base + 4k - 8 with base = SRPAT word 7 + 1 + d";
  EXPECT_EQ(build->raw().d(d + 11), 507);
  // The second kind writes all eleven values, from d + 15 to d + 25, behind the block before it.
  C_merpl_ptbelm(2, &e, 2, w.data(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(build->raw().d(d + 4 + 11), 500);
  EXPECT_EQ(build->raw().d(d + 4 + 21), 510);
  C_merpl_ptbelm(4, &e, 1, w.data(), &status);
  EXPECT_EQ(status, 1);
  const auto before = build->raw().snapshot();
  C_merpl_ptbelm(3, &e, 4, w.data(), &status);
  EXPECT_EQ(status, 1) << "the block would run into the next record";
  EXPECT_EQ(build->raw().snapshot(), before);
  EXPECT_EQ(C_mgqry_getgt(&after), 2);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ElementData, PatternItemValue) {
  // Pattern element 2110 with an item area: word d + 6 high half = area
  // length; items of 3 words (length in the high half of the first word,
  // code in the low half of the second).
  const ElementPointer pat = element(2110, 0, 14);
  // The area length 9 is three items of three words. They start at payload words 5, 8 and 11 and
  // end with word 13, the last of the 14.
  set_pw(pat, 4, 9 << 16);
  const int codes[3] = {128, 130, 131};
  for (int k = 0; k < 3; ++k) {
    set_pw(pat, 5 + 3 * k, 3 << 16);
    set_pw(pat, 6 + 3 * k, codes[k]);
  }
  int st = -1;
  // Registers the element as pattern 12. The user element names it by that number in its word 0,
  // which is how ptbvl1 gets from the user to the pattern.
  C_merpl_stptrn(12, &pat, &st);
  ASSERT_EQ(st, 0);
  const ElementPointer user = element(2003, 0, 4);
  set_pw(user, 0, 12);
  PatternValue v;
  std::memcpy(v.bytes, "\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  int status = -1;
  C_merpl_ptbvl1(&user, 130, v, &status);
  EXPECT_EQ(status, 0);
  // Item 130 starts at word 8, and the eight bytes replace its second and third words, so the code
  // in word 9 is overwritten too. The expected constants assume little-endian words.
  EXPECT_EQ(pw(pat, 9), 0x04030201);
  EXPECT_EQ(pw(pat, 10), 0x08070605);
  C_merpl_ptbvl1(&user, 129, v, &status);
  EXPECT_EQ(status, 1);
  set_pw(user, 0, 13);
  C_merpl_ptbvl1(&user, 128, v, &status);
  EXPECT_EQ(status, 1) << "no pattern 13";
  // A damaged area length cannot walk out of the record.
  set_pw(user, 0, 12);
  // The length now claims far more than the 14 words present, and the first item has length 0,
  // which would not advance a walk. The search for 131 must still end, with status 1.
  set_pw(pat, 4, 0x7FFF << 16);
  set_pw(pat, 5, 0);
  set_pw(pat, 6, 128);
  C_merpl_ptbvl1(&user, 131, v, &status);
  EXPECT_EQ(status, 1);
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
