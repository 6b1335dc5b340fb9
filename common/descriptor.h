// A file descriptor closed when it goes out of scope, a read that fills a buffer up to the end
// of the file, and a write that stores every byte or throws: the pieces every reader and
// writer of the game directory is built from.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "common/io_error.h"

namespace mirelund {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  // Closes now, reporting a failing close.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Reads into `buffer` until it is full or the file ends; the number of bytes read. IoError
// naming `name` when the system refuses.
inline std::size_t ReadFully(int fd, std::span<std::uint8_t> buffer, const std::string& name) {
  std::size_t have = 0;
  while (have < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + have, buffer.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError::FromErrno(errno, name, "cannot read");
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  return have;
}

// Stores `total` bytes through `writeSome(done)`, a write of what is left after the first
// `done` bytes that returns what the system call returned; IoError naming `name` when the
// system refuses or stores nothing.
template <typename WriteSome>
void WriteAll(std::size_t total, const std::string& name, WriteSome&& writeSome) {
  std::size_t done = 0;
  while (done < total) {
    const ssize_t n = writeSome(done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError::FromErrno(errno, name, "cannot write");
    }
    if (n == 0) throw IoError(kErrorShortWrite, name, "short write (disk full?)");
    done += static_cast<std::size_t>(n);
  }
}

// Writes all of `data`; IoError naming `name` when the system refuses or stores nothing.
inline void WriteFully(int fd, std::span<const std::uint8_t> data, const std::string& name) {
  WriteAll(data.size(), name, [&](std::size_t done) { return ::write(fd, data.data() + done, data.size() - done); });
}

}  // namespace mirelund
