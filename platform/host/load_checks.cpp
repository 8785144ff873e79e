// The checks of the libraries a scenario loads (load_checks.h).
//
// Workload: a few loads per scenario.
#include "load_checks.h"

#include <elf.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "coverage.h"

#ifndef QZHOST_LIBRARIES
#error "QZHOST_LIBRARIES must name the file names of the libraries a scenario may call"
#endif

namespace qz::host {
namespace {

// ---- the objects of the process, for the loads of a scenario ----

// An address of an object's dynamic section as the loader leaves it: most
// loaders relocate the entries in place, some keep them relative.
template <class T>
const T* dynamic_pointer(ElfW(Addr) value, ElfW(Addr) base) {
  return reinterpret_cast<const T*>(value < base ? value + base : value);
}

// The tables of one object's dynamic section.
struct DynamicTables {
  const char* strings = nullptr;          // DT_STRTAB
  const ElfW(Sym)* symbols = nullptr;     // DT_SYMTAB
  const std::uint32_t* hash = nullptr;    // DT_HASH
  const std::uint32_t* gnu_hash = nullptr;  // DT_GNU_HASH
  std::optional<ElfW(Xword)> soname;      // DT_SONAME: its offset in the strings
};

DynamicTables dynamic_tables(const void* dynamic, ElfW(Addr) base) {
  DynamicTables t;
  if (dynamic == nullptr) return t;
  for (const auto* d = static_cast<const ElfW(Dyn)*>(dynamic); d->d_tag != DT_NULL; ++d) {
    switch (d->d_tag) {
      case DT_STRTAB: t.strings = dynamic_pointer<char>(d->d_un.d_ptr, base); break;
      case DT_SYMTAB: t.symbols = dynamic_pointer<ElfW(Sym)>(d->d_un.d_ptr, base); break;
      case DT_HASH: t.hash = dynamic_pointer<std::uint32_t>(d->d_un.d_ptr, base); break;
      case DT_GNU_HASH: t.gnu_hash = dynamic_pointer<std::uint32_t>(d->d_un.d_ptr, base); break;
      case DT_SONAME: t.soname = d->d_un.d_val; break;
      default: break;
    }
  }
  return t;
}

std::string soname_of(const DynamicTables& t) {
  return t.strings != nullptr && t.soname ? std::string(t.strings + *t.soname) : std::string();
}

// The number of entries of the object's dynamic symbol table.
std::size_t symbol_count(const DynamicTables& t) {
  if (t.hash != nullptr) return t.hash[1];
  if (t.gnu_hash == nullptr) return 0;
  const std::uint32_t buckets = t.gnu_hash[0], first = t.gnu_hash[1], bloom_words = t.gnu_hash[2];
  const auto* bucket = reinterpret_cast<const std::uint32_t*>(
      reinterpret_cast<const ElfW(Addr)*>(t.gnu_hash + 4) + bloom_words);
  const std::uint32_t* chain = bucket + buckets;
  std::uint32_t last = 0;
  for (std::uint32_t b = 0; b < buckets; ++b) last = std::max(last, bucket[b]);
  if (last < first) return first;
  while ((chain[last - first] & 1U) == 0) ++last;
  return last + 1;
}


}  // namespace

// The address of the dynamic section of an object, nullptr when it has none.
const void* dynamic_section(const dl_phdr_info& info) {
  for (std::size_t k = 0; k < info.dlpi_phnum; ++k) {
    if (info.dlpi_phdr[k].p_type == PT_DYNAMIC) {
      return reinterpret_cast<const void*>(info.dlpi_addr + info.dlpi_phdr[k].p_vaddr);
    }
  }
  return nullptr;
}


// The names of the functions and data an object defines as its own
// (global, not weak: the inline functions of C++ that many objects carry
// are weak), without the loader's own names.
std::vector<std::string> defined_names(const void* dynamic, ElfW(Addr) base) {
  const DynamicTables t = dynamic_tables(dynamic, base);
  std::vector<std::string> out;
  if (t.strings == nullptr || t.symbols == nullptr) return out;
  const std::size_t n = symbol_count(t);
  for (std::size_t k = 1; k < n; ++k) {
    const ElfW(Sym)& s = t.symbols[k];
    const unsigned type = ELF64_ST_TYPE(s.st_info);
    if (s.st_shndx == SHN_UNDEF || ELF64_ST_BIND(s.st_info) != STB_GLOBAL) continue;
    if (type != STT_FUNC && type != STT_OBJECT && type != STT_GNU_IFUNC && type != STT_TLS) continue;
    const std::string_view name = t.strings + s.st_name;
    if (name.empty() || name == "_init" || name == "_fini" || coverage_runtime_name(name)) continue;
    out.emplace_back(name);
  }
  return out;
}

// The objects the process holds now.
std::vector<HeldObject> held_objects() {
  std::vector<HeldObject> out;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        const void* dyn = dynamic_section(*info);
        static_cast<std::vector<HeldObject>*>(data)->push_back({dyn, soname_of(dynamic_tables(dyn, info->dlpi_addr))});
        return 0;
      },
      &out);
  return out;
}

// Why the object `map`, just returned by dlopen, is no library of the
// scenario's own; empty when it is one. `before`: the objects held before
// the dlopen; `project_names`: what the project's libraries define.
std::string not_own(const link_map* map, const std::vector<HeldObject>& before,
                    const std::set<std::string, std::less<>>& project_names) {
  if (std::ranges::any_of(before, [&](const HeldObject& h) { return h.dynamic == map->l_ld; })) {
    return "the process holds it already; load names a library of the scenario's own";
  }
  const std::string soname = soname_of(dynamic_tables(map->l_ld, map->l_addr));
  if (!soname.empty() && std::ranges::any_of(before, [&](const HeldObject& h) { return h.soname == soname; })) {
    return "the process holds a library named " + soname + " already; a copy of it is no library of the scenario's own";
  }
  for (const std::string& name : defined_names(map->l_ld, map->l_addr)) {
    if (project_names.contains(name)) {
      return "it defines " + name + ", which a library of the project defines; a copy of one is no library of the scenario's own";
    }
  }
  return {};
}

// Why an object that the dlopen of `map` added to the process besides
// `map` itself (one not among `before`) is no library of the scenario's
// own; empty when every one is.
std::string brought_in(const link_map* map, const std::vector<HeldObject>& before,
                       const std::set<std::string, std::less<>>& project_names) {
  // The objects the process holds now, walked in the loader's list.
  const link_map* first = map;
  while (first->l_prev != nullptr) first = first->l_prev;
  std::vector<HeldObject> earlier = before;
  earlier.push_back({map->l_ld, soname_of(dynamic_tables(map->l_ld, map->l_addr))});
  for (const link_map* m = first; m != nullptr; m = m->l_next) {
    if (m == map || m->l_ld == nullptr) continue;
    if (std::ranges::any_of(before, [&](const HeldObject& h) { return h.dynamic == m->l_ld; })) continue;
    const std::string name = m->l_name != nullptr && *m->l_name != '\0' ? m->l_name : "an unnamed object";
    if (const std::string why = not_own(m, earlier, project_names); !why.empty()) {
      return "it brings in " + name + ": " + why;
    }
    // Two objects it brings in may not be copies of each other either.
    earlier.push_back({m->l_ld, soname_of(dynamic_tables(m->l_ld, m->l_addr))});
  }
  return {};
}

// The file names of the libraries whose functions a scenario may call
// besides its own: the deliverables and the platform stand-ins.
std::vector<std::string> project_libraries() {
  std::vector<std::string> out;
  const std::string_view all = QZHOST_LIBRARIES;
  std::size_t pos = 0;
  while (pos <= all.size()) {
    const std::size_t comma = all.find(',', pos);
    const std::string_view one = all.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    if (!one.empty()) out.emplace_back(one);
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  return out;
}

}  // namespace qz::host
