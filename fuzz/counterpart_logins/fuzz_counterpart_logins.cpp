// Fuzz target of the login list of a counterpart host (the storage
// stand-in's read_logins, through C_rpr_pnew and the login lookup
// C_rpr_fnuid, and the transfers' login check, through the fetch C_dwg_irqz
// and the store C_dwg_qzjv): the logins it admits must be exactly those of
// a plain reading of the list, written here from the form the list is written in:
// one login a line ("\n" ends a line), "ID<tab>PASSWORD", the ID of 1 to 8
// characters and not blank alone, the password of at most 8, neither
// holding a tab or a carriage return; IDs and passwords compare
// blank-padded to 8. Any other line admits no one.
//
// A transfer with a login the reading admits is done (the fetch copies the
// stored drawing into the exchange file, the store puts the exchange
// file's drawing into the store); one it refuses answers 4 and moves no
// byte.
//
// Input: the login list and the query text, split as fuzz_input.h splits
// files; each query line is "ID<tab>PASSWORD" (at most 16 lines), and every
// login of the plain reading is asked as well.
//
// Workload: lists of a few hundred bytes; one read of the list per input.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_files.h"
#include "fuzz_input.h"
#include "qznet.h"
#include "winkrnl.h"

namespace {

std::vector<std::string_view> lines_of(std::string_view s) {
  std::vector<std::string_view> out;
  for (std::size_t at = 0; at < s.size();) {
    const std::size_t end = std::min(s.find('\n', at), s.size());
    out.push_back(s.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

std::string padded8(std::string_view s) {
  std::string p(s.substr(0, 8));
  p.resize(8, ' ');
  return p;
}

// The logins of the plain reading, blank-padded.
std::vector<std::pair<std::string, std::string>> plain_logins(std::string_view list) {
  std::vector<std::pair<std::string, std::string>> logins;
  for (std::string_view line : lines_of(list)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    const std::string_view id = line.substr(0, tab), password = line.substr(tab + 1);
    if (id.empty() || id.size() > 8 || password.size() > 8) continue;
    if (id.find_first_not_of(' ') == std::string_view::npos) continue;
    if (line.substr(tab + 1).find_first_of("\t\r") != std::string_view::npos || id.find('\r') != std::string_view::npos)
      continue;
    logins.emplace_back(padded8(id), padded8(password));
  }
  return logins;
}

// A text as the lookup takes it from a C string: up to its zero byte, its
// first 8 characters, blank-padded.
std::string asked(std::string_view s) { return padded8(s.substr(0, s.find('\0'))); }

// The drawing stored at the counterpart (group MECH, user BOB), and the
// exchange and result files of the transfers (drive F is the scratch
// folder).
constexpr std::string_view kStored = "stored drawing bytes";
constexpr std::string_view kSentBack = "drawing sent back";
constexpr const char* kExchange = "F:\\EXCHANGE.BIN";
constexpr const char* kResult = "F:\\RESULT.LST";

std::string slurp(const std::string& path) {
  std::string out;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[256];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

void put(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A fetch request of the place MECH/BOB and drawing `name` with a login:
// its first 8 bytes to a zero byte, zero-padded as the request's fields are.
QznetFetchRequest request_of(const std::string& id, const std::string& password, const char* name) {
  QznetFetchRequest r;
  std::memset(&r, 0, sizeof r);
  const std::int16_t head[3] = {30, 10, 3};
  std::memcpy(r.head, head, sizeof r.head);
  auto fill = [](char* field, std::size_t width, std::string_view text) {
    std::memcpy(field, text.data(), std::min(width, text.size()));
  };
  fill(r.group, 4, "MECH");
  fill(r.user, 6, "BOB");
  fill(r.login, 8, id);
  fill(r.password, 8, password);
  fill(r.group2, 4, "MECH");
  fill(r.user2, 6, "BOB");
  fill(r.name, 20, name);
  return r;
}

// Both transfers with one login, `known` telling whether the plain reading
// admits it.
void check_transfers(const std::string& root, const std::string& id, const std::string& password, bool known) {
  const std::string exchange = qz::fuzz::scratch_root() + "/EXCHANGE.BIN";
  const std::string back = root + "/MECH/BOB/BACK";
  std::remove(exchange.c_str());
  const int fetched = C_dwg_irqz("JLIST", request_of(id, password, "DWG"), kExchange, kResult, 0);
  if (fetched != (known ? 0 : 4))
    qz::fuzz::finding("fetch with login \"%s\": %d where the list's plain reading %s it", id.c_str(), fetched,
                      known ? "admits" : "refuses");
  const std::string got = slurp(exchange);
  if (known ? got != kStored : !got.empty())
    qz::fuzz::finding("fetch with login \"%s\" gave %zu bytes", id.c_str(), got.size());

  std::remove(back.c_str());
  const QznetFetchRequest r = request_of(id, password, "BACK");
  put(exchange, std::string(reinterpret_cast<const char*>(&r), sizeof r) + std::string(kSentBack));
  const int stored = C_dwg_qzjv("JLIST", kExchange, kResult, 0);
  if (stored != (known ? 0 : 4))
    qz::fuzz::finding("store with login \"%s\": %d where the list's plain reading %s it", id.c_str(), stored,
                      known ? "admits" : "refuses");
  const std::string kept = slurp(back);
  if (known ? kept != kSentBack : !kept.empty())
    qz::fuzz::finding("store with login \"%s\" left %zu bytes", id.c_str(), kept.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = [] {
    const std::string r = qz::fuzz::scratch_root() + "/jlist";
    std::filesystem::create_directories(r);
    qznet::HostConfig h;
    h.name = "JLIST";
    h.style = qznet::Style::counterpart;
    h.root = r;
    qznet::set_host(h);
    std::filesystem::create_directories(r + "/MECH/BOB");
    put(r + "/MECH/BOB/DWG", kStored);
    return r;
  }();
  const std::uint8_t* p = data;
  const auto files = qz::fuzz::split_files(p, data + size, 2);
  const std::string_view list(reinterpret_cast<const char*>(files[0].data()), files[0].size());
  const std::string_view queries(reinterpret_cast<const char*>(files[1].data()), files[1].size());
  if (std::FILE* f = std::fopen((root + "/LOGINS").c_str(), "wb")) {
    if (!list.empty()) std::fwrite(list.data(), 1, list.size(), f);
    std::fclose(f);
  } else {
    std::abort();
  }
  if (C_rpr_pnew("JLIST", "") != 0) qz::fuzz::finding("the login list was not read");
  const auto logins = plain_logins(list);

  std::vector<std::pair<std::string, std::string>> asks;
  for (std::string_view line : lines_of(queries)) {
    if (asks.size() >= 16) break;
    const std::size_t tab = line.find('\t');
    const std::string_view id = line.substr(0, tab);
    const std::string_view pw = tab == std::string_view::npos ? std::string_view{} : line.substr(tab + 1);
    asks.emplace_back(std::string(id.substr(0, id.find('\0'))), std::string(pw.substr(0, pw.find('\0'))));
  }
  for (std::size_t i = 0; i < logins.size() && i < 16; ++i) asks.push_back(logins[i]);

  for (const auto& [id, pw] : asks) {
    bool known = false;
    for (const auto& [lid, lpw] : logins) known = known || (lid == asked(id) && lpw == asked(pw));
    const int r = C_rpr_fnuid("JLIST", "", id.c_str(), pw.c_str(), "");
    if (r != (known ? 0 : 4))
      qz::fuzz::finding("login \"%s\": %d where the list's plain reading %s it", id.c_str(), r, known ? "admits" : "refuses");
  }
  // The transfers, on a list read afresh by their own check.
  if (C_rpr_pnew("JLIST", "") != 0) qz::fuzz::finding("the login list was not read again");
  for (const auto& [id, pw] : asks) {
    bool known = false;
    for (const auto& [lid, lpw] : logins) known = known || (lid == asked(id) && lpw == asked(pw));
    check_transfers(root, id, pw, known);
  }
  qznet::clear_calls();
  return 0;
}
