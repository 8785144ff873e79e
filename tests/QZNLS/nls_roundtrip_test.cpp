// Save and load of a drawing's texts on each installation: every text the
// text services store comes back byte for byte through the common code
// (NLS_code_cnvmain(1), then (0)), mixed texts of double-byte characters and
// single-byte characters included; and a double-byte text holding a cell of
// single-byte characters that names a common-code character (which the
// round trip would turn into that character) is refused by the services.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qzincl.h"
#include "qzincl_nls.h"
#include "qzincl_text.h"
#include "qznls.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "QZNLS/nls_model_fixture.h"
#include "support/nls_installation.h"
#include "support/qz_model.h"
#include "support/qz_text.h"

namespace qz::test {
namespace {

// One installation: its code page, the code sets of its plain and dimension
// texts, and a few double-byte characters of its native code.
struct InstallationChars {
  const char* name;
  std::uint32_t code_page;
  int plain, dimension;
  std::string one;    // the ideograph for one
  std::string blank;  // the full-width blank
  std::string a;      // the full-width letter A
  std::string zero;   // the full-width digit 0
  std::string pair;   // two single-byte characters that name a character of the common code here
};

const std::vector<InstallationChars>& installation_chars() {
  static const std::vector<InstallationChars> all = {
      {"Japanese", kJapaneseCp, 10, 11, "\x88\xEA", "\x81\x40", "\x82\x60", "\x82\x4F", "ab"},
      {"Chinese", kChineseCp, 14, 15, "\xA4\x40", "\xA1\x40", "\xA2\xCF", "\xA2\xAF", "ab"},
      {"Korean", kKoreanCp, 14, 15, "\xEC\xE9", "\xA1\xA1", "\xA3\xC1", "\xA3\xB0", "@@"},
  };
  return all;
}

class NlsRoundTrip : public NlsTextModel {
 protected:

  // C_cptxt_maktxt of a text in code set `subtype`; the status in `status`.
  ElementPointer make(int subtype, const std::string& s, int& status) {
    KANJI.word(8) = subtype;
    TextParameters p = sample_text_parameters();
    return make_text(model, 0, {1000, 0}, {1, 2}, p, s, status);
  }

  // The subtype and the whole data payload of a text element.
  struct Stored {
    int subtype = -1;
    std::vector<std::int32_t> words;
    bool operator==(const Stored&) const = default;
  };
  static Stored stored(const ElementPointer& e) {
    Stored s;
    s.subtype = C_mgqry_getsgt(&e);
    s.words.resize(static_cast<std::size_t>(C_mgqry_getdleng(&e)));
    EXPECT_EQ(C_mgqry_retrve_l(&e, static_cast<int>(s.words.size()), 0, s.words.data()), 0);
    return s;
  }

  void save_and_load() {
    ASSERT_EQ(NLS_code_cnvmain(1, model), 0);
    ASSERT_EQ(NLS_code_cnvmain(0, model), 0);
    EXPECT_MODEL_SOUND(model);
  }
};

TEST_F(NlsRoundTrip, SaveAndLoadGiveEveryTextBackByteForByte) {
  for (const InstallationChars& in : installation_chars()) {
    in_installation(in.code_page, [this, &in] {
      const std::string cell0("\x00", 1);
      struct Text {
        int subtype;
        std::string bytes;
      };
      const std::vector<Text> texts = {
          // Double-byte characters with single-byte ones between them.
          {in.plain, "AB" + in.one + "12" + in.blank + "X " + in.a},
          {in.plain, in.one + " " + in.a + "  "},
          {in.plain, "(1) " + in.one + in.one + ".5"},
          {in.plain, in.one + "AZ" + in.a + "9"},  // odd length: the last cell is completed by the blank
          // A dimension text: control bytes in cells of their own, digits double-byte.
          {in.dimension, cell0 + "$" + cell0 + "\xFF" + in.zero + in.zero + cell0 + "\xFF" + in.blank},
          // Single-byte texts are never converted.
          {0, "BB@@EA xy"},
          {3, "EA"},
      };
      std::vector<std::pair<ElementPointer, Stored>> made;
      for (const Text& t : texts) {
        int st = -1;
        const ElementPointer e = make(t.subtype, t.bytes, st);
        ASSERT_EQ(st, 0) << in.name << " subtype " << t.subtype << " text of " << t.bytes.size() << " bytes";
        made.emplace_back(e, stored(e));
      }
      save_and_load();
      for (std::size_t k = 0; k < made.size(); ++k) {
        EXPECT_TRUE(stored(made[k].first) == made[k].second) << in.name << " text " << k;
      }
    });
  }
}

TEST_F(NlsRoundTrip, TextsASaveAndLoadWouldChangeAreRefused) {
  for (const InstallationChars& in : installation_chars()) {
    in_installation(in.code_page, [this, &in] {
      // Each cell of single-byte characters here names a common-code
      // character ("EA" is the ideograph for one; "@@" is the Korean blank).
      for (const std::string& bad : {"BB" + in.one, in.one + "EA", in.pair + in.a, in.blank + "EE"}) {
        const auto before = build->raw().snapshot();
        int st = -1;
        const ElementPointer e = make(in.plain, bad, st);
        EXPECT_EQ(st, 1) << in.name << " " << bad;
        EXPECT_EQ(build->raw().snapshot(), before) << in.name << ": nothing stored";
        (void)e;
      }
      // Changing a text to one is refused too, and the text stays.
      int st = -1;
      const ElementPointer t = make(in.plain, "AB" + in.one, st);
      ASSERT_EQ(st, 0);
      const Stored kept = stored(t);
      std::string bad = "EA" + in.one;
      TextParameters p = sample_text_parameters();
      for (int mode : {0, 3, 4}) {
        double g[6] = {1, 2, 0, 0, 0, 0};
        KANJI.word(8) = in.plain;
        EXPECT_EQ(C_cptxt_modtxt(mode, &t, nullptr, g, &p, static_cast<int>(bad.size()), bad.data(), &st), 1)
            << in.name << " mode " << mode;
        EXPECT_TRUE(stored(t) == kept);
      }
      // Where the save converts the installation's own texts, the refused
      // bytes, stored past the services, would come back changed.
      if (in.plain == 14) {
        const double position[2] = {0, 0};
        ElementPointer raw{model, 0};
        C_merpl_puttxt(1, position, &p, static_cast<int>(bad.size()), bad.data(), &raw, &st);
        ASSERT_EQ(st, 0);
        const Stored as_put = stored(raw);
        save_and_load();
        EXPECT_FALSE(stored(raw) == as_put) << in.name;
      }
    });
  }
}

}  // namespace
}  // namespace qz::test
