// Conversion of all texts of a model (25,000 to 100,000 texts of 40
// double-byte characters; 100,000 is a large drawing) in both directions,
// against the floor (a plain table walk over the same bytes, both ways,
// timed in the same rounds), and a peer (the C library's converter on the
// same text) against the same floor.
//
// Run: build/release/bin/nls_cnvmain_bench (QZ_OEMCP is not read here: the
// installation is set to Chinese through the kernel stand-in).
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "floor.h"
#include "winkrnl.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qznls.h"

namespace {

constexpr int kChars = 40;
constexpr int kTextWords = kChars * 2 / 4;

// A model of `texts` Big5 texts (subtype 14), laid out as the model
// interface stores them.
int make_model(int texts, std::vector<unsigned char>& all_text) {
  const int m = C_mltmi_miopen(texts * 12 + 12, texts * (18 + kTextWords) + 2);
  C_mltmi_micrnt(m);
  C_mltmi_miactv(m);
  qz::ModelSlot* s = MD.slot(m);
  const std::uint16_t* ccsbig5 = NLS_code_ccsbig5t();
  std::vector<std::uint16_t> big5;
  for (unsigned c = 0x4500; c < 0x6000 && big5.size() < 4096; ++c)
    if (ccsbig5[c] != c) big5.push_back(ccsbig5[c]);
  int d = 1;
  for (int k = 0; k < texts; ++k) {
    const int h = 12 * k + 1;
    std::int32_t* hb = s->header_block + (h - 1);
    hb[0] = static_cast<std::int32_t>((1000u << 16) | (14u << 8));
    hb[7] = d;
    std::int32_t* db = s->data_block + (d - 1);
    db[0] = 18 + kTextWords;
    db[1] = h;
    auto* text = reinterpret_cast<unsigned char*>(db + 18);
    for (int i = 0; i < kChars; ++i) {
      const std::uint16_t c = big5[(k * 7 + i) % big5.size()];
      text[2 * i] = static_cast<unsigned char>(c >> 8);
      text[2 * i + 1] = static_cast<unsigned char>(c & 0xFF);
    }
    all_text.insert(all_text.end(), text, text + 2 * kChars);
    d += 18 + kTextWords;
  }
  MODEL.word(4) = 12 * texts + 1;
  MODEL.word(3) = MODEL.word(4);
  MODEL.word(2) = d;
  MODEL.word(18) = 12 * texts;
  MODEL.word(19) = d - 1;
  return m;
}

// The model of `texts` texts and a copy of all their text bytes.
struct Setup {
  std::vector<unsigned char> text;
  int model = 0;
  explicit Setup(int texts) {
    qzk::set_code_pages(950, 1252);
    model = make_model(texts, text);
  }
  ~Setup() {
    if (model > 0) C_mltmi_miclos(model);
  }
};

// The floor: one table lookup per cell over the same bytes, both ways.
void table_walk(std::vector<unsigned char>& t) {
  for (const std::uint16_t* table : {NLS_code_big5ccst(), NLS_code_ccsbig5t()}) {
    for (std::size_t i = 0; i + 1 < t.size(); i += 2) {
      const std::uint16_t e = table[t[i] * 256 + t[i + 1]];
      t[i] = static_cast<unsigned char>(e >> 8);
      t[i + 1] = static_cast<unsigned char>(e);
    }
  }
  benchmark::DoNotOptimize(t.data());
}

void BM_CnvmainSaveAndLoad(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(0)));
  std::vector<unsigned char> t = s.text;
  qz::bench::against_floor(
      state, "table_walk", [] {}, [&] { table_walk(t); },
      [&]() -> std::string {
        if (NLS_code_cnvmain(1, s.model) != 0 || NLS_code_cnvmain(0, s.model) != 0) return "cnvmain failed";
        return {};
      });
  state.SetBytesProcessed(state.iterations() * 2 * static_cast<std::int64_t>(s.text.size()));
}
BENCHMARK(BM_CnvmainSaveAndLoad)->Arg(25000)->Arg(50000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The peer: the C library's converter, Big5 to UTF-16 and back, text by text.
void BM_IconvPeer(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(0)));
  std::vector<unsigned char> floor_text = s.text;
  const std::vector<unsigned char>& t = s.text;
  iconv_t to = iconv_open("UTF-16BE", "BIG5");
  iconv_t back = iconv_open("BIG5", "UTF-16BE");
  if (to == reinterpret_cast<iconv_t>(-1) || back == reinterpret_cast<iconv_t>(-1)) {
    state.SkipWithError("no Big5 converter");
    return;
  }
  std::vector<char> mid(2 * kChars * 2), out(2 * kChars * 2);
  qz::bench::against_floor(
      state, "table_walk", [] {}, [&] { table_walk(floor_text); },
      [&]() -> std::string {
        for (std::size_t k = 0; k < t.size(); k += 2 * kChars) {
          char* ip = const_cast<char*>(reinterpret_cast<const char*>(t.data() + k));
          std::size_t il = 2 * kChars;
          char* op = mid.data();
          std::size_t ol = mid.size();
          if (iconv(to, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) return "iconv refused a text";
          char* ip2 = mid.data();
          std::size_t il2 = mid.size() - ol;
          char* op2 = out.data();
          std::size_t ol2 = out.size();
          if (iconv(back, &ip2, &il2, &op2, &ol2) == static_cast<std::size_t>(-1)) return "iconv refused a text";
          benchmark::DoNotOptimize(out.data());
        }
        return {};
      });
  iconv_close(to);
  iconv_close(back);
  state.SetBytesProcessed(state.iterations() * 2 * static_cast<std::int64_t>(t.size()));
}
BENCHMARK(BM_IconvPeer)->Arg(25000)->Arg(50000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

