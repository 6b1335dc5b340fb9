// A file descriptor closed when it goes out of scope, and a write that stores every byte or
// throws: the two pieces every writer of the game directory is built from.
#pragma once

#include <unistd.h>

#include <cerrno>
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

// Writes all of `data`; IoError naming `name` when the system refuses or stores nothing.
inline void WriteFully(int fd, std::span<const std::uint8_t> data, const std::string& name) {
  std::size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError::FromErrno(errno, name, "cannot write");
    }
    if (n == 0) throw IoError(kErrorShortWrite, name, "short write (disk full?)");
    written += static_cast<std::size_t>(n);
  }
}

}  // namespace mirelund
