// Drawing-storage stand-in: the counterpart host, a store of opaque
// drawings (<root>/<group>/<user>/<name>) with registered logins (the login
// list <root>/LOGINS, one "ID<tab>PASSWORD" line each, created owner-only),
// and the transfers between it and exchange files of this machine.
//
// Workload: one transfer per conversion, drawings of some megabytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "qznet_store.h"
#include "winkrnl.h"

using namespace qznet::detail;

namespace {

// Limit handed to read_whole, 268,435,456 bytes. For a store it covers the whole exchange file,
// request record included, so the drawing itself can be that much smaller.
constexpr std::size_t kMaxDrawing = 256u << 20;

// Cuts or fills to exactly 8 characters, so that "AB" and a blank-filled field of 8 compare equal.
std::string padded8(std::string s) {
  s.resize(8, ' ');
  return s;
}

// Sets code to 60 for a host that reachable does not give, 1 for a host of another style and 0
// otherwise. The result is null exactly when code is not 0, so callers return code at once.
Host* counterpart_host(const char* host, int& code) {
  Host* h = reachable(host);
  code = h == nullptr ? 60 : (h->cfg.style != qznet::Style::counterpart ? 1 : 0);
  return code == 0 ? h : nullptr;
}

// Replaces the logins held in memory. The mark is set before the file is read, so a missing list
// counts as an empty one and is not tried again at each login. A login that register_login adds
// later counts once C_rpr_pnew has read the list again.
void read_logins(Host& h) {
  h.logins.clear();
  h.logins_read = true;
  std::vector<unsigned char> bytes;
  if (!read_whole(join(h.cfg.root, "LOGINS"), 1u << 20, bytes)) return;
  const std::string text(bytes.begin(), bytes.end());
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line end still counts; start then moves past the text and ends the
    // loop.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    // Only a line that register_login could have written is a login: an ID
    // of 1 to 8 characters that is not blank alone, a password of at most
    // 8, neither holding a tab or a carriage return.
    const std::size_t tab = line.find('\t');
    // The tab's position is the length of the ID: in "AB<tab>XYZ" it is 2, and 6 - 2 - 1 leaves a
    // password of 3. The test for npos must come first, as the subtraction needs a real position.
    if (tab == std::string::npos || tab > 8 || line.size() - tab - 1 > 8) continue;
    const std::string id = line.substr(0, tab), password = line.substr(tab + 1);
    if (id.find_first_not_of(' ') == std::string::npos || id.find('\r') != std::string::npos ||
        password.find_first_of("\t\r") != std::string::npos)
      continue;
    h.logins.emplace_back(padded8(id), padded8(password));
  }
}

// Reads the list on first use only, then compares both parts in their blank-filled form. With an
// empty list no login is known.
bool login_known(Host& h, const char* id, const char* password) {
  if (!h.logins_read) read_logins(h);
  const std::string i = padded8(field(id, 8)), p = padded8(field(password, 8));
  for (const auto& [li, lp] : h.logins)
    if (li == i && lp == p) return true;
  return false;
}

bool read_all(const std::string& path, std::vector<unsigned char>& out) {
  return read_whole(path, kMaxDrawing, out);
}

// Writes a file whole through a work file beside it, replacing it at once.
bool write_whole(const std::string& path, const unsigned char* data, std::size_t size, mode_t mode) {
  // The process number and the counter keep work names apart between processes and between calls.
  // The work file lies in the target's directory, because rename cannot cross file systems.
  const std::string work = path + ".w" + std::to_string(::getpid()) + "-" + std::to_string(++st().work_counter);
  const int fd = ::open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return false;
  std::size_t done = 0;
  // A simulated full disk skips the writing but still goes through the close and the removal
  // below, so the old file stays as it was.
  bool ok = !st().disk_full;
  while (ok && done < size) {
    const ssize_t r = ::write(fd, data + done, size - done);
    if (r <= 0) ok = false;
    else done += static_cast<std::size_t>(r);
  }
  // The close stands first in the condition so that it runs after a failed write too; its own
  // error also fails the store.
  ok = (::close(fd) == 0) && ok;
  struct stat s {};
  // A target that is a symbolic link is refused, since rename would replace the link itself. A
  // target that does not exist yet passes.
  if (ok && ::lstat(path.c_str(), &s) == 0 && S_ISLNK(s.st_mode)) ok = false;
  if (!ok || ::rename(work.c_str(), path.c_str()) != 0) {
    ::unlink(work.c_str());
    return false;
  }
  return true;
}

// Turns a drive path into a path of this machine. A null or empty path gives false, which
// write_result_list takes as no list wanted. Write access is asked for in both transfer
// directions.
bool local_file(const char* drive_path, std::string& host) {
  if (drive_path == nullptr || drive_path[0] == '\0') return false;
  auto p = qzk::host_path(drive_path, qzk::Access::Write);
  if (!p) return false;
  host = *p;
  return true;
}

// Replaces the list with one line, such as "OK 5000". A failure here is dropped on purpose: the
// transfer is already done and keeps its return code.
void write_result_list(const char* list, const std::string& line) {
  std::string host;
  if (!local_file(list, host)) return;
  const std::string text = line + "\n";
  write_whole(host, reinterpret_cast<const unsigned char*>(text.data()), text.size(), 0644);
}

}  // namespace

namespace qznet::detail {

// Works from the names that C_dwg_lnew last noted and calls it only when none were noted for this
// key. The group and user must already have the form field gives for 4 and 6 characters, or the
// key differs from the one C_dwg_lnew stores under.
std::vector<Stored> counterpart_drawings(Host& host, const std::string& group, const std::string& user) {
  const std::string key = group + "|" + user;
  if (!host.drawings.count(key)) C_dwg_lnew(host.cfg.name.c_str(), "", group.c_str(), user.c_str());
  std::vector<Stored> out;
  const Dir d = counterpart_dir(host, group.c_str(), user.c_str());
  // If the listing failed, this access creates an empty entry, so later calls return no drawings
  // until C_dwg_lnew succeeds.
  for (const std::string& name : host.drawings[key]) {
    Stored s;
    s.name = name;
    // Only the entry's name is filled to 20 characters; the path below uses the name without the
    // blanks.
    s.name.resize(20, ' ');
    s.path = join(d.path, name);
    fill_entry(s.path, s.name, s.entry);
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace qznet::detail

// Adds a login to the file but not to the list in memory. Input that read_logins would skip is
// refused before anything is written.
bool qznet::register_login(std::string_view host, std::string_view id, std::string_view password) {
  auto it = st().hosts.find(std::string(host));
  if (it == st().hosts.end() || it->second.cfg.style != Style::counterpart) return false;
  if (id.find_first_not_of(' ') == std::string_view::npos || id.size() > 8 || password.size() > 8) return false;
  // A tab or line end inside either part would shift the fields or start another login when the
  // list is read.
  for (char c : std::string(id) + std::string(password))
    if (c == '\t' || c == '\n' || c == '\r') return false;
  const int fd = ::open(join(it->second.cfg.root, "LOGINS").c_str(),
                        O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string line = std::string(id) + "\t" + std::string(password) + "\n";
  // The line goes out in one write at the end of the file, so it is not spread over several calls;
  // a short write counts as failure.
  const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  return ok;
}

extern "C" {

// Forces the login list to be read again. It returns 0 for a reachable counterpart host even if
// there is no list.
int C_rpr_pnew(const char* host, const char* path) {
  return call(qznet::Family::privileges, "C_rpr_pnew", {z(host), z(path)}, [&]() -> int {
    int code = 0;
    Host* h = counterpart_host(host, code);
    if (h == nullptr) return code;
    read_logins(*h);
    return 0;
  });
}

// Notes which drawings a group and user hold now. The snapshot is replaced only on success and
// does not follow later stores by C_dwg_qzjv; call this again to see them.
int C_dwg_lnew(const char* host, const char* path, const char* group, const char* user) {
  return call(qznet::Family::transfer, "C_dwg_lnew", {z(host), z(path), field(group, 4), field(user, 6)}, [&]() -> int {
    int code = 0;
    Host* h = counterpart_host(host, code);
    if (h == nullptr) return code;
    const Dir d = counterpart_dir(*h, group, user);
    if (d.code != 0) return d.code == 3 ? 1 : 3;
    std::vector<std::string> names;
    // Longer names would not fit the 20-character name field of an entry.
    for (const Stored& s : files_in(d.path, {}))
      if (s.name.size() <= 20 && safe_name(s.name)) names.push_back(s.name);
    h->drawings[field(group, 4) + "|" + field(user, 6)] = std::move(names);
    return 0;
  });
}

// Copies a stored drawing into an exchange file. The login is checked before the name and the
// place, so a wrong login gets 4 whatever else the request holds. The result list is written only
// after the exchange file is in place.
int C_dwg_irqz(const char* host, QznetFetchRequest request, const char* exchange,
               const char* result, int mode) {
  return call(qznet::Family::transfer, "C_dwg_irqz", {z(host), field(request.group, 4), field(request.user, 6),
                     field(request.login, 8), masked(request.password), field(request.name, 20),
                     z(exchange), z(result), num(mode)}, [&]() -> int {
    int code = 0;
    Host* h = counterpart_host(host, code);
    if (h == nullptr) return code;
    if (!login_known(*h, request.login, request.password)) return 4;
    const std::string name = field(request.name, 20);
    if (!safe_name(name)) return 1;
    const Dir d = counterpart_dir(*h, request.group, request.user);
    if (d.code == 3) return 1;
    if (d.code != 0) return 2;
    std::vector<unsigned char> bytes;
    if (!read_all(join(d.path, name), bytes)) return 2;
    std::string out;
    if (!local_file(exchange, out) || !write_whole(out, bytes.data(), bytes.size(), 0600)) return 65;
    write_result_list(result, "OK " + std::to_string(bytes.size()));
    return 0;
  });
}

// Stores a drawing from an exchange file that begins with a QznetFetchRequest, followed directly
// by the drawing's bytes. The request names the login and the place.
int C_dwg_qzjv(const char* host, const char* exchange, const char* result, int mode) {
  return call(qznet::Family::transfer, "C_dwg_qzjv", {z(host), z(exchange), z(result), num(mode)}, [&]() -> int {
    int code = 0;
    Host* h = counterpart_host(host, code);
    if (h == nullptr) return code;
    std::string in;
    std::vector<unsigned char> bytes;
    // The length must cover the request before it is copied, and this also keeps the subtraction
    // below from wrapping. A file of just that length stores an empty drawing.
    if (!local_file(exchange, in) || !read_all(in, bytes) || bytes.size() < sizeof(QznetFetchRequest)) return 1;
    QznetFetchRequest request;
    std::memcpy(&request, bytes.data(), sizeof request);
    if (!login_known(*h, request.login, request.password)) return 4;
    const std::string name = field(request.name, 20);
    if (!safe_name(name)) return 1;
    const Dir d = counterpart_dir(*h, request.group, request.user);
    if (d.code == 3) return 1;
    if (d.code != 0) return 3;
    const std::size_t size = bytes.size() - sizeof request;
    if (!write_whole(join(d.path, name), bytes.data() + sizeof request, size, 0644)) return 65;
    write_result_list(result, "OK " + std::to_string(size));
    return 0;
  });
}

}  // extern "C"
