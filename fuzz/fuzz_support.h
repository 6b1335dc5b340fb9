// What the fuzz targets share: one input split into the files of a game directory, a scratch
// game directory that every input starts with empty, and the check whose failure is a finding.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirelund::fuzz {

// A promise of the code did not hold for this input: say which, and abort, so that libFuzzer
// reports the input as a crash and keeps it.
[[noreturn]] inline void Finding(std::string_view what) {
  std::fprintf(stderr, "FINDING: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

inline void Expect(bool promise, std::string_view what) {
  if (!promise) Finding(what);
}

using FileBytes = std::optional<std::vector<std::uint8_t>>;  // nothing: the file is absent

// An input of a whole-job target: a settings byte, then each file as a 16-bit little-endian
// length and that many bytes. A length of FFFF leaves the file out; a length beyond the end
// of the input takes what is left; a file after the end of the input is absent.
struct SplitInput {
  std::uint8_t settings = 0;
  std::vector<FileBytes> files;
};

constexpr std::uint16_t kAbsentFile = 0xFFFF;

inline SplitInput SplitIntoFiles(std::span<const std::uint8_t> input, std::size_t fileCount) {
  SplitInput split;
  std::size_t at = 0;
  if (at < input.size()) split.settings = input[at++];
  for (std::size_t file = 0; file < fileCount; ++file) {
    if (input.size() - at < 2) {
      split.files.emplace_back();
      at = input.size();
      continue;
    }
    const std::size_t length = input[at] | input[at + 1] << 8;
    at += 2;
    if (length == kAbsentFile) {
      split.files.emplace_back();
      continue;
    }
    const std::size_t taken = std::min(length, input.size() - at);
    split.files.emplace_back(std::vector<std::uint8_t>(input.begin() + static_cast<std::ptrdiff_t>(at),
                                                       input.begin() + static_cast<std::ptrdiff_t>(at + taken)));
    at += taken;
  }
  return split;
}

// The input that SplitIntoFiles takes apart into `settings` and `files` (for the seeds).
inline std::vector<std::uint8_t> JoinFiles(std::uint8_t settings, const std::vector<FileBytes>& files) {
  std::vector<std::uint8_t> input{settings};
  for (const FileBytes& file : files) {
    const std::size_t length = file ? file->size() : kAbsentFile;
    input.push_back(static_cast<std::uint8_t>(length & 0xFF));
    input.push_back(static_cast<std::uint8_t>(length >> 8));
    if (file) input.insert(input.end(), file->begin(), file->end());
  }
  return input;
}

// The game directory of the inputs: made in the temporary folder on first use, emptied for
// every input, removed when the target ends.
class ScratchDirectory {
 public:
  static const std::filesystem::path& Fresh() {
    static ScratchDirectory directory;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path_, ignored)) {
      std::filesystem::remove_all(entry.path(), ignored);
    }
    return directory.path_;
  }

  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

 private:
  ScratchDirectory()
      : path_(std::filesystem::temp_directory_path() / ("mirelund_fuzz_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline bool EndsWith(const std::vector<std::uint8_t>& bytes, std::string_view end) {
  return bytes.size() >= end.size() &&
         std::string_view(reinterpret_cast<const char*>(bytes.data()) + bytes.size() - end.size(), end.size()) == end;
}

// Console output may hold line ends, never another control byte: names from the data files
// are shown as their glyphs.
inline bool HoldsControlBytes(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 32 && byte != '\r' && byte != '\n') || byte == 127) return true;
  }
  return false;
}

}  // namespace mirelund::fuzz
