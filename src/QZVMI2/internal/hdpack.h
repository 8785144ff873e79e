// Internals of the header compaction shared by its sources: the conversion
// of every header index stored for one element, and the copy of the model
// that makes the compaction all or nothing.
//
// Workload: one element conversion per surviving element and pass; one
// copy of both arrays per compaction (one allocation).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "qzut4.h"

namespace qz::vmi2::hdpack {

enum class Pass { Check, Rewrite };

// Kinds of C_tool1_ptrcv2 and C_mgrpl_ptrcvt.
inline constexpr int kCheck = 1, kCheckMember = 11, kRewrite = 2, kRewriteMember = 12;

// Converts the header indices stored for one element: in its header (view,
// up, down), in its data record (owner and payload by type), in its
// additional-data record, set list and attribute list. The check pass
// tests every word, the rewrite pass rewrites it through the forwarding
// words. Records must lie inside the data array; a record word converted
// twice in one pass (two elements or two pointers naming one record, or
// overlapping records) fails, since a second rewrite would corrupt it.
class ElementConverter {
 public:
  ElementConverter(Pass pass, std::int64_t data_end);
  // True when every word of the element at h passed (and, in the rewrite
  // pass, was written back); false at the first failure, the words before
  // it staying written.
  bool convert(std::int32_t h);

 private:
  bool record(std::int64_t d, std::int64_t& length) const;
  bool mark(std::int64_t i);
  bool word(std::int64_t i, bool member);
  bool word_through_ptrcvt(std::int64_t i, bool member);
  bool run(std::int64_t first, std::int64_t count, bool member);
  bool header(std::int32_t h, int w);
  bool payload(std::int32_t h, int type, int subtype, std::int64_t d, std::int64_t length, bool& lists);
  bool list(std::int64_t b);

  Pass pass_;
  std::int64_t data_end_;
  std::vector<std::uint8_t> converted_;  // data words converted in this pass
};

// Everything the header compaction may write: both arrays up to their ends,
// the MODEL block, the detail and attribute-value cells and the current
// part of the active model. Restoring it makes a failed compaction leave
// the model exactly as it was. The check pass cannot stand in for it: a
// cell that cannot be written back, or a conversion that fails in the
// rewrite pass, is only known once the headers have moved.
//
// The copy is one block taken through C_subcore_malloc, so that a heap too
// small for it raises the memory-full flag like every other allocation of
// the model layer.
class ModelCopy {
 public:
  // 0 when the copy is taken; QZ_STORE_FULL when its memory cannot be had
  // (the memory-full flag is raised); 1 when a cell cannot be read.
  int take(std::int64_t header_words, std::int64_t data_words);
  void restore() const;

 private:
  struct Free {
    void operator()(std::int32_t* p) const;
  };
  static constexpr std::size_t kDetailWords = 6;  // a 24-byte detail record
  static constexpr std::size_t kValueWords = 8;   // an attribute value and its information
  std::unique_ptr<std::int32_t[], Free> block_;   // header, data, MODEL, details, values
  std::size_t header_words_ = 0;
  std::size_t data_words_ = 0;
  std::size_t details_ = 0;
  std::size_t values_ = 0;
  int current_part_ = 0;
};

}  // namespace qz::vmi2::hdpack
