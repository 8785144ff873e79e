// Directory-service stand-in: the volume table file, connections, lists in
// list memory with their walks, path descriptors, drawing facts and the
// name match.
//
// Workload: tables of a few dozen volumes, lists of a few hundred entries
// copied once per list.
#include "qzidm.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "qzidm_state.h"
#include "qznet_store.h"

namespace qzidm::detail {

// The state is built on first use, so helpers can be called from any start-up code without
// depending on the order in which globals are set up.
State& st() {
  static State s;
  return s;
}

void log(const char* name, std::initializer_list<std::string> args) {
  st().log.push_back({name, std::vector<std::string>(args)});
}

// Each call raises the family's counter, whether or not a fault is armed, and the faults are keyed
// by that absolute call number. An entry point must therefore ask exactly once per call, or later
// faults hit the wrong call. A fault is erased as it is used.
std::optional<int> injected(Family family) {
  const int n = ++st().counts[family];
  auto f = st().faults.find(family);
  if (f == st().faults.end()) return std::nullopt;
  auto it = f->second.find(n);
  if (it == f->second.end()) return std::nullopt;
  const int code = it->second;
  f->second.erase(it);
  return code;
}

// The pointer leads into the table itself, so it must not be kept across a delete, a reload or a
// reset.
const Volume* volume(int id) {
  auto it = st().volumes.find(id);
  return it == st().volumes.end() ? nullptr : &it->second;
}

// The scan stops at the field width, so a field filled to its last byte without a zero is read
// whole and the next field is not touched.
std::string text_at(const void* record, std::size_t offset, std::size_t width) {
  const char* p = static_cast<const char*>(record) + offset;
  std::size_t n = 0;
  while (n < width && p[n] != '\0') ++n;
  return std::string(p, n);
}

// Clearing the whole field first removes the tail of a longer earlier text and supplies the end
// zero. At most width - 1 characters are copied: "ABCDEF" in a field of 5 becomes "ABCD".
void put_text(void* record, std::size_t offset, std::size_t width, std::string_view text) {
  char* p = static_cast<char*>(record) + offset;
  std::memset(p, 0, width);
  std::memcpy(p, text.data(), std::min(text.size(), width - 1));
}

bool counterpart_kind(int kind) { return kind == 8 || kind == 16; }

// The native entry of a stored drawing of a place.
Entry native_entry(int vol, const std::string& group, const std::string& user,
                   const qznet::detail::Stored& s) {
  Entry e(IDM_ENTRY_SIZE, 0);
  const Volume* v = volume(vol);
  e[0] = static_cast<unsigned char>(vol);
  put_text(e.data(), 1, 5, group);
  put_text(e.data(), 6, 7, user);
  put_text(e.data(), 13, 21, s.name);
  const unsigned char* q = s.entry;
  // Stored bytes 'O' at 22, 'N' at 24 and '1' at 23 give 1 + 0 + 4 = 5. Byte 24 sets the plot bit
  // for anything but 'N', a blank or zero.
  const int32_t flags = (q[22] == 'O' ? 1 : 0) | ((q[24] != 'N' && q[24] != ' ' && q[24] != 0) ? 2 : 0) |
                        (q[23] == '1' ? 4 : 0);
  const int32_t access = q[21] == '1' ? 1 : 2;
  const int32_t kind = v == nullptr ? 0 : v->kind;
  // Word n of the entry lies at byte 4 * n, so words 16, 17, 19 and 21 start at 64, 68, 76 and 84.
  // Copying bytes avoids any demand on the alignment of the buffer.
  std::memcpy(e.data() + 64, &flags, 4);
  std::memcpy(e.data() + 68, &access, 4);
  std::memcpy(e.data() + 76, &kind, 4);
  std::memcpy(e.data() + 84, q + 28, 4);
  std::memcpy(e.data() + 88, q + 32, 24);
  std::memcpy(e.data() + 112, q + 56, 100);
  std::memcpy(e.data() + 223, q + 164, 8);
  // Only eight bytes come from the store; this ninth one ends an ID that fills all eight.
  e[231] = 0;
  return e;
}

// The directory entry of a file.
Entry directory_entry(int vol, const std::string& directory, const qznet::detail::Stored& s) {
  // The native entry is built first and its parts are moved to the wider layout, so flags, access
  // code and kind are worked out in one place for both forms. A change of native offsets must be
  // followed in the copies below.
  Entry n = native_entry(vol, "", "", s);
  Entry e(IDM_C_ENTRY_SIZE, 0);
  e[0] = static_cast<unsigned char>(vol);
  put_text(e.data(), 1, 1025, directory);
  put_text(e.data(), 1026, 50, s.name);
  std::memcpy(e.data() + 1076, n.data() + 64, 4);
  std::memcpy(e.data() + 1080, n.data() + 68, 4);
  std::memcpy(e.data() + 1088, n.data() + 76, 4);
  std::memcpy(e.data() + 1096, n.data() + 84, 4);
  std::memcpy(e.data() + 1100, n.data() + 88, 24);
  std::memcpy(e.data() + 1124, n.data() + 112, 100);
  // Nine bytes take the end zero along and finish exactly at the entry size, 1235 + 9 = 1244.
  std::memcpy(e.data() + 1235, n.data() + 223, 9);
  return e;
}

}  // namespace qzidm::detail

using namespace qzidm::detail;
namespace net = qznet::detail;

namespace {


// Host and path part of a volume, when its host is reachable.
net::Host* host_of(const qzidm::Volume& v) { return net::reachable(v.host.c_str()); }

// Sub-directories of a host directory that may name a group or user.
std::vector<std::string> subdirectories(const std::string& dir) {
  std::vector<std::string> out;
  for (std::string& name : net::entries_of(dir, true))
    if (net::safe_name(name)) out.push_back(std::move(name));
  return out;
}

// Memory refers to its list by slot number and not by address, so a slot whose list is gone is
// simply not found.
List* list_of(const IdmListMemory* mem) {
  if (mem == nullptr || mem->slot == 0) return nullptr;
  auto it = st().lists.find(mem->slot);
  return it == st().lists.end() ? nullptr : &it->second;
}

// The caller must have checked that the memory has a list, as the result of list_of is used
// without a test. The new entries replace the old ones, and a walk already open keeps its index
// and goes on in the new entries.
void store(IdmListMemory* mem, std::vector<Entry> entries) {
  List* l = list_of(mem);
  l->entries = std::move(entries);
  mem->count = static_cast<int32_t>(l->entries.size());
}

// The entries of the drawings (native) or files (directory) of a request.
bool model_entries(bool directory, const void* request, const void* selection,
                   std::vector<Entry>& out) {
  // False means the place could not be reached; a place that exists but holds nothing answers true
  // with no entries. Nothing is added to out before a false return.
  if (request == nullptr) return false;
  const int vol = *static_cast<const unsigned char*>(request);
  const qzidm::Volume* v = volume(vol);
  if (v == nullptr) return false;
  net::Host* h = host_of(*v);
  if (h == nullptr) return false;
  std::string pattern;
  if (selection != nullptr) {
    int32_t word0 = 0;
    std::memcpy(&word0, selection, 4);
    // The pattern counts only when bit 0 of word 0 is set; text left in the field without that bit
    // is ignored.
    if ((word0 & 1) != 0) pattern = text_at(selection, 32, 152);
  }
  if (directory) {
    const std::string dir = text_at(request, 1, 1025);
    const net::Dir d = net::os_dir(*h, dir.c_str());
    if (d.code != 0) return false;
    for (const auto& s : net::files_in(d.path, pattern)) out.push_back(directory_entry(vol, dir, s));
    return true;
  }
  const std::string group = text_at(request, 1, 5), user = text_at(request, 6, 7);
  std::vector<net::Stored> found;
  // On a counterpart host the directory lookup serves only as a check that the place exists, and
  // the drawings are then listed by group and user. The native branch needs the path it gets.
  if (h->cfg.style == qznet::Style::counterpart) {
    if (net::counterpart_dir(*h, group.c_str(), user.c_str()).code != 0) return false;
    found = net::counterpart_drawings(*h, group, user);
  } else {
    const net::Dir d = net::native_dir(*h, v->path.c_str(), group.c_str(), user.c_str());
    if (d.code != 0) return false;
    found = net::drawings_in(d.path);
  }
  // With an empty pattern every drawing is taken. Otherwise the stored name goes through the
  // 20-character field form before it is matched.
  for (const auto& s : found)
    if (pattern.empty() || net::wild_match(net::field(s.name.c_str(), 20), pattern))
      out.push_back(native_entry(vol, group, user, s));
  return true;
}

// The previous open list is dropped before anything can fail, so after a 0 answer no list is open
// and a following fetch fails too, instead of giving old entries. Drawings and directory files
// have separate open lists.
int list_models(bool directory, const void* request, const void* selection, int32_t* count) {
  ModelList& m = directory ? st().cmodels : st().models;
  m = ModelList{};
  if (count == nullptr) return 0;
  *count = 0;
  if (!model_entries(directory, request, selection, m.entries)) return 0;
  m.open = true;
  *count = static_cast<int32_t>(m.entries.size());
  return 1;
}

// The range is cut at the end of the list: start 5 and length 10 on a list of 8 fetch entries 5, 6
// and 7. A start past the end gives an empty list and still answers 1. Entries are copied, so the
// fetched memory outlives the closing of the open list.
int fetch_models(bool directory, const int32_t range[2], IdmListMemory* mem) {
  ModelList& m = directory ? st().cmodels : st().models;
  if (!m.open || range == nullptr || list_of(mem) == nullptr || mem->allocated == 0) return 0;
  if (range[0] < 0 || range[1] < 0) return 0;
  std::vector<Entry> out;
  for (int32_t i = range[0]; i < range[0] + range[1] && i < static_cast<int32_t>(m.entries.size()); ++i)
    out.push_back(m.entries[static_cast<std::size_t>(i)]);
  store(mem, std::move(out));
  return 1;
}

Walk* walk_of(int32_t handle) {
  auto it = st().walks.find(handle);
  return it == st().walks.end() ? nullptr : &it->second;
}

// The next entry of a walk, or null at the end.
const Entry* next_entry(int32_t handle) {
  // The position moves on as the entry is handed out, so a caller that drops the result has
  // skipped that entry. At the end the position stays where it is, and further calls give null
  // again.
  Walk* w = walk_of(handle);
  if (w == nullptr) return nullptr;
  auto it = st().lists.find(w->slot);
  if (it == st().lists.end() || w->at >= it->second.entries.size()) return nullptr;
  return &it->second.entries[w->at++];
}

// Each target slot is cleared and then filled with the shorter of the two sizes. A 232-byte native
// entry read into a 1244-byte slot leaves the remaining 1012 bytes zero, and a directory entry
// read as a native one is cut to 232.
int reads(int32_t handle, void* entries, int n, std::size_t size) {
  if (entries == nullptr || n <= 0) return 0;
  int given = 0;
  while (given < n) {
    const Entry* e = next_entry(handle);
    if (e == nullptr) break;
    std::memset(static_cast<unsigned char*>(entries) + given * size, 0, size);
    std::memcpy(static_cast<unsigned char*>(entries) + given * size, e->data(), std::min(size, e->size()));
    ++given;
  }
  return given;
}

// The address is that of the list's own bytes, so what a caller writes there changes the list for
// later reads. At the end *entry is set to null as well.
int readsp(int32_t handle, void** entry) {
  if (entry == nullptr) return 0;
  const Entry* e = next_entry(handle);
  *entry = e == nullptr ? nullptr : const_cast<unsigned char*>(e->data());
  return e == nullptr ? 0 : 1;
}

}  // namespace

extern "C" {

// ---------------------------------------------------------- volume table --

int IDM_idm_vvtbl_vvtype(int vol, int item) {
  const qzidm::Volume* v = volume(vol);
  if (v == nullptr) return 0;
  switch (item) {
    case 0: return v->kind;
    case 1: return v->socket;
    case 4: return v->access;
    case 5: return v->registered;
    default: return 0;
  }
}

const char* IDM_idm_vvtbl_vvname(int vol, int item) {
  const qzidm::Volume* v = volume(vol);
  if (v == nullptr) return nullptr;
  // The place in this array is the item number, so the order is fixed, and the upper bound in the
  // check below must grow with the array.
  const std::string* texts[] = {&v->display, &v->host, &v->path, &v->login,
                                &v->password, &v->group, &v->user};
  if (item < 0 || item > 6 || texts[item]->empty()) return nullptr;
  return texts[item]->c_str();
}

int IDM_idm_vvtbl_vvfind(const char* name) {
  if (name == nullptr) return 0;
  const std::string n = name;
  // Volumes are visited in ascending id order, so of two with the same display name the lower id
  // is found. Equal lengths are checked first, which keeps the index valid in both texts.
  for (const auto& [id, v] : st().volumes) {
    if (v.display.size() != n.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < n.size() && same; ++i)
      same = std::toupper(static_cast<unsigned char>(n[i])) == std::toupper(static_cast<unsigned char>(v.display[i]));
    if (same) return id;
  }
  return 0;
}

int IDM_idm_vvtbl_vvnext(int vol) {
  // The search is for the first greater id, so the given one need not exist. With volumes 3 and 7,
  // both 3 and 5 lead to 7, and 7 leads to 0. A loop may therefore delete the current volume and
  // carry on from its id.
  auto it = st().volumes.upper_bound(vol);
  return it == st().volumes.end() ? 0 : it->first;
}

int IDM_idm_vvtbl_vvdel(int vol) {
  log("IDM_idm_vvtbl_vvdel", {std::to_string(vol)});
  // The call is logged before the fault check, so a refused delete still shows in the log.
  if (auto f = injected(qzidm::Family::table)) return *f;
  return st().volumes.erase(vol) == 1 ? 1 : 0;
}

// ----------------------------------------------------------- connections --

int IDM_idm_qzsocket_manager(int vol, const char* login, int32_t* out) {
  // The user ID is read for nine bytes at most, so one without an end zero does not run on into
  // the password that starts at byte 9.
  log("IDM_idm_qzsocket_manager",
      {std::to_string(vol), login == nullptr ? "" : text_at(login, 0, 9), "********"});
  if (auto f = injected(qzidm::Family::connections)) return *f;
  const qzidm::Volume* v = volume(vol);
  if (v == nullptr || login == nullptr || host_of(*v) == nullptr) return 0;
  // Connections are kept by host text, so two volumes on one host share a number, whatever login
  // is given. The counter rises only for a host not met before.
  auto it = st().connections.find(v->host);
  if (it == st().connections.end()) it = st().connections.emplace(v->host, ++st().connection_count).first;
  if (out != nullptr) *out = it->second;
  return 1;
}

int IDM_idm_jvsocket_connect(int vol, int32_t* out) {
  log("IDM_idm_jvsocket_connect", {std::to_string(vol)});
  if (auto f = injected(qzidm::Family::connections)) return *f;
  const qzidm::Volume* v = volume(vol);
  if (v == nullptr || !counterpart_kind(v->kind) || host_of(*v) == nullptr) return 0;
  // Sockets are counted per volume and not shared as connections are: a second connect makes the
  // count 2, and that count is what *out receives.
  ++st().sockets[vol];
  if (out != nullptr) *out = st().sockets[vol];
  return 1;
}

int IDM_idm_jvsocket_disconnect(int vol, int32_t* out) {
  log("IDM_idm_jvsocket_disconnect", {std::to_string(vol)});
  if (auto f = injected(qzidm::Family::connections)) return *f;
  auto it = st().sockets.find(vol);
  if (it == st().sockets.end() || it->second == 0) return 0;
  // One disconnect takes back one connect. The record goes when its count reaches zero, so the
  // next disconnect finds none open and answers 0.
  if (--it->second == 0) st().sockets.erase(it);
  if (out != nullptr) *out = 0;
  return 1;
}

// ------------------------------------------------------------------ lists --

int IDM_idm_idmmem_init(IdmListMemory* mem, int kind) {
  // This only clears the record and does not look at a list it may already name. Memory with a
  // list has to be freed first, or that list stays held.
  if (mem == nullptr || (kind != 1 && kind != 3)) return 0;
  *mem = IdmListMemory{};
  mem->kind = kind;
  return 1;
}

int IDM_idm_idmmem_allocate(IdmListMemory* mem, int blocks) {
  if (auto f = injected(qzidm::Family::lists)) return *f;
  (void)blocks;
  if (mem == nullptr || (mem->kind != 1 && mem->kind != 3)) return 0;
  // Allocating again drops the earlier list together with its walks before a new slot is taken, so
  // one memory holds one list at most.
  if (mem->slot != 0) IDM_idm_idmmem_free(mem);
  const int32_t slot = ++st().next_slot;
  st().lists[slot] = List{mem->kind, {}};
  mem->slot = slot;
  mem->allocated = 1;
  mem->count = 0;
  return 1;
}

int IDM_idm_idmmem_free(IdmListMemory* mem) {
  if (mem == nullptr || mem->slot == 0) return 0;
  st().lists.erase(mem->slot);
  // Walks over the list go with it, so their handles read as ended. The loop takes the iterator
  // that erase gives back, since the erased one can no longer be advanced.
  for (auto it = st().walks.begin(); it != st().walks.end();)
    it = it->second.slot == mem->slot ? st().walks.erase(it) : std::next(it);
  // The kind is left as it was, so freed memory can be allocated again without another init.
  mem->slot = 0;
  mem->allocated = 0;
  mem->count = 0;
  return 1;
}

int IDM_idm_group_list(const void* request, int mode, IdmListMemory* mem) {
  // An injected failure returns before the log here, so unlike the connection calls a refused list
  // call leaves no log line.
  if (auto f = injected(qzidm::Family::lists)) return *f;
  (void)mode;
  const int vol = request == nullptr ? 0 : *static_cast<const unsigned char*>(request);
  log("IDM_idm_group_list", {std::to_string(vol)});
  const qzidm::Volume* v = volume(vol);
  if (v == nullptr || list_of(mem) == nullptr || mem->allocated == 0) return 0;
  net::Host* h = host_of(*v);
  if (h == nullptr) return 0;
  std::string dir;
  // Group directories lie directly under the root on a counterpart host, but under QZHOME of the
  // volume's store on a native one.
  if (h->cfg.style == qznet::Style::counterpart) {
    dir = h->cfg.root;
  } else {
    const net::Dir root = net::store_root(*h, v->path.c_str());
    if (root.code != 0) return 0;
    dir = net::join(root.path, "QZHOME");
  }
  if (!net::real_dir(dir)) return 0;
  std::vector<Entry> out;
  for (const std::string& g : subdirectories(dir)) {
    // The field has room for four characters and the end zero. Longer names are left out, since a
    // cut one would name a different group.
    if (g.size() > 4) continue;
    Entry e(IDM_ENTRY_SIZE, 0);
    e[0] = static_cast<unsigned char>(vol);
    put_text(e.data(), 1, 5, g);
    out.push_back(std::move(e));
  }
  // The list is replaced only here, after everything that can fail, so a 0 answer leaves the
  // caller's earlier entries in place.
  store(mem, std::move(out));
  return 1;
}

int IDM_idm_user_list(const void* request, int mode, IdmListMemory* mem) {
  if (auto f = injected(qzidm::Family::lists)) return *f;
  (void)mode;
  const int vol = request == nullptr ? 0 : *static_cast<const unsigned char*>(request);
  const std::string group = request == nullptr ? "" : text_at(request, 1, 5);
  log("IDM_idm_user_list", {std::to_string(vol), group});
  const qzidm::Volume* v = volume(vol);
  if (v == nullptr || list_of(mem) == nullptr || mem->allocated == 0) return 0;
  net::Host* h = host_of(*v);
  if (h == nullptr) return 0;
  net::Dir d;
  if (h->cfg.style == qznet::Style::counterpart) {
    d.path = net::join(h->cfg.root, group);
    // The group comes from the caller and becomes part of a path, so its name is checked before
    // the directory is looked up. Only zero or non-zero matters to the test below.
    d.code = net::safe_name(group) && net::real_dir(d.path) ? 0 : 43;
  } else {
    // No user is given, because the directory wanted is the group's own, whose sub-directories are
    // the users.
    d = net::native_dir(*h, v->path.c_str(), group.c_str(), nullptr, false);
  }
  if (d.code != 0) return 0;
  std::vector<Entry> out;
  for (const std::string& u : subdirectories(d.path)) {
    // Six characters and the end zero fill the user field; longer names are left out as for
    // groups.
    if (u.size() > 6) continue;
    Entry e(IDM_ENTRY_SIZE, 0);
    e[0] = static_cast<unsigned char>(vol);
    put_text(e.data(), 1, 5, group);
    put_text(e.data(), 6, 7, u);
    out.push_back(std::move(e));
  }
  store(mem, std::move(out));
  return 1;
}

int IDM_idm_model_listm(const void* request, const void* selection, int32_t* count) {
  log("IDM_idm_model_listm", {request == nullptr ? "" : std::to_string(*static_cast<const unsigned char*>(request))});
  if (auto f = injected(qzidm::Family::lists)) return *f;
  return list_models(false, request, selection, count);
}
int IDM_idm_cmodel_listm(const void* request, const void* selection, int32_t* count) {
  log("IDM_idm_cmodel_listm", {request == nullptr ? "" : text_at(request, 1, 1025)});
  if (auto f = injected(qzidm::Family::lists)) return *f;
  return list_models(true, request, selection, count);
}
// The request is not used: the entries come from the list that the last IDM_idm_model_listm
// opened, whatever place this request names.
int IDM_idm_model_listg(const void* request, const int32_t range[2], IdmListMemory* mem) {
  if (auto f = injected(qzidm::Family::lists)) return *f;
  (void)request;
  log("IDM_idm_model_listg", {});
  return fetch_models(false, range, mem);
}
int IDM_idm_cmodel_listg(const void* request, const int32_t range[2], IdmListMemory* mem) {
  if (auto f = injected(qzidm::Family::lists)) return *f;
  (void)request;
  log("IDM_idm_cmodel_listg", {});
  return fetch_models(true, range, mem);
}
// This answers 1 with no list open as well, so a caller can close on every path.
int IDM_idm_model_listc(void) {
  log("IDM_idm_model_listc", {});
  st().models = ModelList{};
  return 1;
}
int IDM_idm_cmodel_listc(void) {
  log("IDM_idm_cmodel_listc", {});
  st().cmodels = ModelList{};
  return 1;
}

// A walk stores the slot and a position of its own, so several walks can run over one list without
// disturbing each other.
int32_t IDM_idm_memarray_open(IdmListMemory* mem) {
  if (auto f = injected(qzidm::Family::lists)) return *f;
  if (list_of(mem) == nullptr) return 0;
  const int32_t handle = ++st().next_walk;
  st().walks[handle] = Walk{mem->slot, 0};
  return handle;
}
int IDM_idm_memarray_reads(int32_t handle, void* entries, int n) {
  return reads(handle, entries, n, IDM_ENTRY_SIZE);
}
int IDM_idm_memarray_readsc(int32_t handle, void* entries, int n) {
  return reads(handle, entries, n, IDM_C_ENTRY_SIZE);
}
// Both forms share one reader, because an address is handed out and the entry size plays no part.
int IDM_idm_memarray_readsp(int32_t handle, void** entry) { return readsp(handle, entry); }
int IDM_idm_memarray_readscp(int32_t handle, void** entry) { return readsp(handle, entry); }
int IDM_idm_memarray_querytype(int32_t handle) {
  Walk* w = walk_of(handle);
  if (w == nullptr) return 0;
  auto it = st().lists.find(w->slot);
  return it == st().lists.end() ? 0 : it->second.kind;
}
int IDM_idm_memarray_used(const IdmListMemory* mem) {
  const List* l = list_of(mem);
  return l == nullptr ? 0 : static_cast<int>(l->entries.size());
}
// An unknown handle also answers 1, so closing a walk after its list was freed, which already
// removed it, is no error.
int IDM_idm_memarray_close(int32_t handle) {
  st().walks.erase(handle);
  return 1;
}

// ------------------------------------------------------ path descriptors --

int IDM_idm_idmmodel_putVol(int type, void* descriptor, int vol) {
  // The id is kept in a single byte, so values outside 0 to 255 are refused rather than wrapped;
  // 256 would otherwise turn into 0.
  if (descriptor == nullptr || (type != 1 && type != 3) || vol < 0 || vol > 255) return 0;
  *static_cast<unsigned char*>(descriptor) = static_cast<unsigned char>(vol);
  return 1;
}
int IDM_idm_idmmodel_putGroup(int type, void* descriptor, const char* group) {
  // The length is tested before the copy because put_text would shorten the text silently and the
  // descriptor would name another group. The other text puts do the same with their own limits.
  if (descriptor == nullptr || type != 1 || group == nullptr || std::strlen(group) > 4) return 0;
  put_text(descriptor, 1, 5, group);
  return 1;
}
int IDM_idm_idmmodel_putUser(int type, void* descriptor, const char* user) {
  if (descriptor == nullptr || type != 1 || user == nullptr || std::strlen(user) > 6) return 0;
  put_text(descriptor, 6, 7, user);
  return 1;
}
int IDM_idm_idmmodel_putPath(int type, void* descriptor, const char* path) {
  if (descriptor == nullptr || type != 3 || path == nullptr || std::strlen(path) > 1024) return 0;
  put_text(descriptor, 1, 1025, path);
  return 1;
}
int IDM_idm_idmmodel_putModelnameS(void* selection, const char* name) {
  // Only the text is written. The caller must also set bit 0 of word 0, or the listing ignores the
  // pattern.
  if (selection == nullptr || name == nullptr || std::strlen(name) > 47) return 0;
  put_text(selection, 32, 48, name);
  return 1;
}
int IDM_idm_idmmodel_getVol(int type, const void* entry) {
  if (entry == nullptr || (type != 1 && type != 3)) return 0;
  return *static_cast<const unsigned char*>(entry);
}
const char* IDM_idm_idmmodel_getGroup(int type, const void* entry) {
  return entry == nullptr || type != 1 ? nullptr : static_cast<const char*>(entry) + 1;
}
const char* IDM_idm_idmmodel_getUser(int type, const void* entry) {
  return entry == nullptr || type != 1 ? nullptr : static_cast<const char*>(entry) + 6;
}
const char* IDM_idm_idmmodel_getPath(int type, const void* entry) {
  return entry == nullptr || type != 3 ? nullptr : static_cast<const char*>(entry) + 1;
}
const char* IDM_idm_idmmodel_getModelname(int type, const void* entry) {
  if (entry == nullptr) return nullptr;
  if (type == 1) return static_cast<const char*>(entry) + 13;
  if (type == 3) return static_cast<const char*>(entry) + 1026;
  return nullptr;
}

// ------------------------------------------------------------ drawing facts --

int IDM_idm_model_info(const void* query, void* record) {
  if (auto f = injected(qzidm::Family::facts)) return *f;
  if (query == nullptr || record == nullptr) return 0;
  // The name is copied out and the listing finished before the record is written, so query and
  // record may be the same buffer.
  const std::string name = text_at(query, 13, 21);
  log("IDM_idm_model_info", {std::to_string(*static_cast<const unsigned char*>(query)),
                             text_at(query, 1, 5), text_at(query, 6, 7), name});
  std::vector<Entry> all;
  // The whole place is listed to find one drawing, so the cost grows with the number of drawings
  // stored there.
  if (!model_entries(false, query, nullptr, all)) return 0;
  for (const Entry& e : all) {
    // Both names are brought to the same 20-character form before they are compared.
    if (net::field(reinterpret_cast<const char*>(e.data()) + 13, 20) != net::field(name.c_str(), 20)) continue;
    std::memcpy(record, e.data(), IDM_ENTRY_SIZE);
    return 1;
  }
  return 0;
}

int IDM_idm_cmodel_info(const void* query, void* answer) {
  if (auto f = injected(qzidm::Family::facts)) return *f;
  if (query == nullptr || answer == nullptr) return 0;
  const std::string file = text_at(query, 1026, 50);
  log("IDM_idm_cmodel_info", {std::to_string(*static_cast<const unsigned char*>(query)),
                              text_at(query, 1, 1025), file});
  std::vector<Entry> all;
  if (!model_entries(true, query, nullptr, all)) return 0;
  for (const Entry& e : all) {
    // The comparison is exact, upper and lower case included. Entries hold at most 49 characters
    // of a file name, so a longer one is found only by its cut form.
    if (text_at(e.data(), 1026, 50) != file) continue;
    std::memcpy(answer, e.data(), IDM_C_ENTRY_SIZE);
    return 1;
  }
  return 0;
}

int IDM_idm1_wild_wildcard(const char* name, const char* pattern) {
  // The answer is turned round against wild_match: 0 stands for a match, so a null text must
  // answer 1.
  if (name == nullptr || pattern == nullptr) return 1;
  return net::wild_match(name, pattern) ? 0 : 1;
}

}  // extern "C"

// ------------------------------------------------------------ test and set-up --

namespace qzidm {

namespace {

bool clean_text(const std::string& s) {
  // The length 4 is given because the set holds a zero byte, at which a plain literal would end.
  // Tabs and line ends separate the file's fields and lines, so a text holding one could not be
  // read back.
  return s.find_first_of(std::string_view("\t\r\n\0", 4)) == std::string::npos;
}

// The whole text must be a number that fits an int: "12" passes, while "12x", an empty text and an
// overflowing value fail.
bool number(std::string_view s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

bool write_volume_file(const std::string& path, const std::vector<Volume>& volumes) {
  std::string text;
  for (const Volume& v : volumes) {
    for (const std::string* s : {&v.display, &v.host, &v.path, &v.login, &v.password, &v.group, &v.user})
      if (!clean_text(*s)) return false;
    // The order of these twelve fields is the file format: load_volume_file reads them back by
    // position, so both must change together.
    text += std::to_string(v.id) + "\t" + std::to_string(v.kind) + "\t" + std::to_string(v.socket) + "\t" +
            std::to_string(v.access) + "\t" + std::to_string(v.registered) + "\t" + v.display + "\t" +
            v.host + "\t" + v.path + "\t" + v.login + "\t" + v.password + "\t" + v.group + "\t" + v.user + "\n";
  }
  // The table is written beside the old file and renamed over it, so a failed write leaves the old
  // table as it was.
  const std::string work = path + ".new";
  ::unlink(work.c_str());
  // The mode applies only to a file this call creates. O_EXCL insists on that, so a leftover file
  // with wider rights is not reused for the passwords.
  const int fd = ::open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // The close comes first in the condition so that it runs on every path, and the rename is
  // reached only after a full write and a good close.
  if (::close(fd) != 0 || !ok || ::rename(work.c_str(), path.c_str()) != 0) {
    ::unlink(work.c_str());
    return false;
  }
  return true;
}

bool load_volume_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat s {};
  // The check is made on the open descriptor, so it concerns the very file that is read
  // afterwards.
  if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
    ::close(fd);
    return false;
  }
  std::string text;
  char buf[4096];
  // Reading ends once the text has reached 1 MiB, and lines beyond that are not taken in.
  ssize_t r = 0;
  while ((r = ::read(fd, buf, sizeof buf)) > 0 && text.size() < (1u << 20)) text.append(buf, static_cast<std::size_t>(r));
  ::close(fd);
  // The old table is dropped only now, so a file that cannot be opened or is not regular leaves it
  // in place.
  st().volumes.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // a line holding a zero byte is damaged: its texts could not be given
    // back whole
    const bool has_zero = text.find('\0', start) < end;
    std::vector<std::string> f;
    std::size_t a = start;
    // Empty fields are kept, as "a", tab, tab, "b" gives three, because unset texts must still
    // count towards the twelve. A tab beyond the line's end belongs to a later line, so the rest
    // of this line is the last field.
    while (true) {
      const std::size_t tab = text.find('\t', a);
      if (tab == std::string::npos || tab > end) {
        f.push_back(text.substr(a, end - a));
        break;
      }
      f.push_back(text.substr(a, tab - a));
      a = tab + 1;
    }
    // The start moves on before the checks below, so a skipped line cannot be visited again.
    start = end + 1;
    Volume v;
    // Ids run from 1 to 255 because entries carry them in one byte and 0 stands for no volume.
    if (has_zero || f.size() != 12 || !number(f[0], v.id) || !number(f[1], v.kind) || !number(f[2], v.socket) ||
        !number(f[3], v.access) || !number(f[4], v.registered) || v.id < 1 || v.id > 255)
      continue;
    v.display = f[5];
    v.host = f[6];
    v.path = f[7];
    v.login = f[8];
    v.password = f[9];
    v.group = f[10];
    v.user = f[11];
    // When an id occurs twice, the later line wins.
    st().volumes[v.id] = v;
  }
  return true;
}

const std::vector<Call>& calls() { return st().log; }
void clear_calls() { st().log.clear(); }

int lists_held() { return static_cast<int>(st().lists.size()); }
int walks_open() { return static_cast<int>(st().walks.size()); }

// This adds up the counts of all volumes: two sockets on one volume and one on another give 3.
int open_sockets() {
  int n = 0;
  for (const auto& [vol, count] : st().sockets) n += count;
  return n;
}

int connections() { return static_cast<int>(st().connections.size()); }

void fail_nth(Family family, int n, int code) {
  // The n-th call from now is turned into an absolute call number. After 4 calls, n = 1 is stored
  // under 5, which injected reaches on its next count. Arming the same call again replaces the
  // code.
  if (n >= 1) st().faults[family][st().counts[family] + n] = code;
}

void script_window(WindowAnswer answer) { st().windows.push_back(std::move(answer)); }
std::size_t windows_left() { return st().windows.size(); }

void reset() {
  // Call counts, armed faults and slot numbers start over as well. List memory prepared before a
  // reset has to be prepared again, as its old slot number may come to name a new list.
  st() = State{};
  if (const char* env = std::getenv("QZ_VOLUMES")) load_volume_file(env);
}

}  // namespace qzidm
