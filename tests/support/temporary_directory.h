// A fresh directory for a test's game files, removed with everything in it at the end.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace mirelund {

// The bytes of a file; empty when it cannot be read.
inline std::string FileContents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    // The counter is shared by every instance in the process and the process id separates parallel
    // test programs, so no two live fixtures share a path.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("mirelund_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // A directory left by an earlier process with the same id is emptied first, so each test
    // starts without old files.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  // Copies are refused because each would remove the same directory when destroyed.
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& Path() const { return path_; }

  void WriteFile(const std::string& name, const std::string& content) const {
    std::ofstream(path_ / name, std::ios::binary) << content;
  }
  std::string ReadFile(const std::string& name) const { return FileContents(path_ / name); }
  template <typename Bytes>
  void WriteBytes(const std::string& name, const Bytes& bytes) const {
    std::ofstream(path_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path path_;
};

}  // namespace mirelund
