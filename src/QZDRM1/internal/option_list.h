// A list of retained display option blocks, one per selection kind, with
// the run-wide image, text and preview options written into every block
// (not exported). The native list keeps 15-word blocks, the
// operating-system-directory list 14-word blocks; each list says how a new
// block looks.
//
// Workload: a few selection kinds; a lookup per selection window.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace qz::drm {

template <std::size_t Words>
class OptionList {
 public:
  using Block = std::array<int32_t, Words>;
  static constexpr std::size_t kImage = 0, kText = 2, kPreview = 3;  // words of the run-wide options

  // `fresh` fills a new block (before the run-wide options go in).
  explicit OptionList(void (*fresh)(Block&)) : fresh_(fresh) {}

  // Adds a record for a kind; false when memory runs out.
  bool add(int kind) {
    try {
      Record r{kind, {}};
      fresh_(r.block);
      r.block[kImage] = image_;
      r.block[kText] = text_;
      r.block[kPreview] = preview_;
      records_.push_back(r);
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  // Copies the kind's block (making a record when there is none): 0, 1.
  int retrieve(int kind, void* out) {
    if (out == nullptr) return 1;
    Record* r = find(kind);
    if (r == nullptr) {
      if (!add(kind)) return 1;
      r = &records_.back();
    }
    std::memcpy(out, r->block.data(), sizeof(Block));
    return 0;
  }
  // Stores a block: 0; 1 when the kind has no record.
  int replace(int kind, const void* in) {
    Record* r = find(kind);
    if (r == nullptr || in == nullptr) return 1;
    std::memcpy(r->block.data(), in, sizeof(Block));
    return 0;
  }
  void clear() {
    records_.clear();
    records_.shrink_to_fit();
  }
  // Sets a run-wide option (0 or 1) and writes it into every block: 0, 1.
  int set_option(std::size_t word, int value) {
    if (value != 0 && value != 1) return 1;
    (word == kImage ? image_ : word == kText ? text_ : preview_) = value;
    for (Record& r : records_) r.block[word] = value;
    return 0;
  }

 private:
  struct Record {
    int32_t kind;  // selection kind
    Block block;   // display option block
  };
  Record* find(int kind) {
    for (Record& r : records_)
      if (r.kind == kind) return &r;
    return nullptr;
  }
  void (*fresh_)(Block&);
  std::vector<Record> records_;  // MainData, in creation order
  int32_t image_ = 0, text_ = 0, preview_ = 0;  // OptImage, OptText, OptPrev
};

}  // namespace qz::drm
