// The relay of the runner's standard output and error and the user's
// streams (line_relay.h).
//
// Workload: one relay for each of the runner's two pipes; lines of a few
// hundred bytes, now and then.
#include "line_relay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace qz::host {

FileId descriptor_file(int fd) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) return {};
  return {true, st.st_dev, st.st_ino};
}

void SharedLines::add(std::ostream* stream, FileId file) {
  if (stream != nullptr && !holds(stream)) held_.push_back({stream, file, {}, false});
}

bool SharedLines::holds(const std::ostream* stream) const {
  return std::ranges::any_of(held_, [&](const Held& h) { return h.stream == stream; });
}

void SharedLines::pass(Held& h, std::size_t n) {
  if (n == 0) return;
  h.stream->write(h.part.data(), static_cast<std::streamsize>(n));
  h.inside = h.part[n - 1] != '\n';
  h.part.erase(0, n);
}

void SharedLines::write(std::ostream* stream, std::span<const char> bytes) {
  const auto h = std::ranges::find(held_, stream, &Held::stream);
  if (h == held_.end()) return;
  h->part.append(bytes.data(), bytes.size());
  // rfind gives npos without a line end: npos + 1 is 0, nothing passed.
  std::size_t n = h->part.rfind('\n') + 1;
  if (n == 0 && h->part.size() > kLongestLine) n = h->part.size();
  pass(*h, n);
}

bool SharedLines::between_lines(FileId file) {
  bool between = true;
  for (Held& h : held_) {
    if (h.file != file) continue;
    h.stream->flush();
    between = between && !h.inside;
  }
  return between;
}

void SharedLines::pass_all() {
  for (Held& h : held_) pass(h, h.part.size());
}

void OutputsSink::write(std::size_t slot, std::span<const char> bytes) {
  // Outputs on one descriptor write the stream of the first of them.
  const Output& o = outputs_[slot];
  std::ostream* stream = o.shares >= 0 ? outputs_[static_cast<std::size_t>(o.shares)].out.get() : o.out.get();
  if (stream != nullptr && shared_.holds(stream)) {
    shared_.write(stream, bytes);
  } else {
    outputs_.write(slot, bytes);
  }
}

void OutputsSink::flush() {
  shared_.pass_all();
  outputs_.flush();
}

void share_lines(OutputSet& outputs, FileId file, SharedLines& shared) {
  if (!file.known) return;
  for (std::size_t k = 0; k < kOutputSlots; ++k) {
    Output& o = outputs[k];
    if (o.stream < 0 || o.shares >= 0 || o.gathered || !o.out) continue;
    if (descriptor_file(o.stream) == file) shared.add(o.out.get(), file);
  }
}

std::unique_ptr<FdBuf> user_stream(int fd) {
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (copy < 0) return nullptr;
  struct stat st {};
  const bool waits = ::fstat(copy, &st) != 0 || !S_ISREG(st.st_mode);
  return std::make_unique<FdBuf>(copy, waits);
}

ssize_t LineRelay::read_some(std::size_t limit) {
  std::array<char, kLongestLine> buf;  // only what the read brings is touched
  const ssize_t n = ::read(from_, buf.data(), std::min(buf.size(), limit));
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  if (n <= 0) {
    pass_pending(true);
    return -1;
  }
  pending_.append(buf.data(), static_cast<std::size_t>(n));
  pass_pending(false);
  return n;
}

void LineRelay::drain() {
  ::fcntl(from_, F_SETFL, ::fcntl(from_, F_GETFL) | O_NONBLOCK);
  const int capacity = ::fcntl(from_, F_GETPIPE_SZ);
  std::size_t left = capacity > 0 ? static_cast<std::size_t>(capacity) : kLongestLine;
  while (left > 0) {
    const ssize_t n = read_some(left);
    if (n <= 0) break;
    left -= std::min(left, static_cast<std::size_t>(n));
  }
  pass_pending(true);
}

void LineRelay::pass_pending(bool all) {
  // Whole lines, then each piece of a line longer than kLongestLine,
  // then (`all`) the part line: each piece and the part line with a line
  // end added.
  std::string lines;
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = pending_.find('\n', at);
    const std::size_t rest = pending_.size() - at;
    if (end != std::string::npos && end - at <= kLongestLine) {
      lines.append(pending_, at, end + 1 - at);
      at = end + 1;
    } else if (rest > kLongestLine) {
      lines.append(pending_, at, kLongestLine).push_back('\n');
      at += kLongestLine;
    } else {
      break;
    }
  }
  if (all && at < pending_.size()) {
    lines.append(pending_, at).push_back('\n');
    at = pending_.size();
  }
  pending_.erase(0, at);
  if (!lines.empty()) pass(lines);
}

void LineRelay::pass(std::string_view lines) {
  if (to_ == nullptr) return;
  waiting_.append(lines);
  release();
}

void LineRelay::release() {
  if (waiting_.empty()) return;
  if (shared_ != nullptr && !shared_->between_lines(file_)) return;
  release_all();
}

void LineRelay::release_all() {
  if (waiting_.empty() || to_ == nullptr) return;
  to_->write(waiting_.data(), static_cast<std::streamsize>(waiting_.size())).flush();
  waiting_.clear();
}

}  // namespace qz::host
