// What writing one lake's fish file (9,000 bytes) costs the run, against the two floors it
// could be held to: the safe replacement the run does (a scratch file renamed over the old
// file, which makes ext4 start writing the new file at once), a new file made and written as
// `cp` makes its copies, and the old file overwritten in place (which a crash could leave
// half-written). Twenty files in turn, as a run of twenty lakes writes them; the CPU column
// is the process's own time, the kernel's work for it included.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <string>

#include "common/file_replacement.h"
#include "common/descriptor.h"
#include "tests/support/temporary_directory.h"

namespace mirelund {
namespace {

constexpr int kFiles = 20;
constexpr std::size_t kFishFileSize = 9000;

std::string FileName(int n) { return "FISHDAT.L" + std::to_string(10 + n); }

struct FishFiles {
  TemporaryDirectory temporary;
  GameDirectory directory{temporary.Path()};
  std::array<std::uint8_t, kFishFileSize> bytes{};
  FishFiles() {
    for (int n = 0; n < kFiles; ++n) Replace(directory, FileName(n), bytes);
    ::sync();
  }
  std::string PathOf(const std::string& name) const { return (temporary.Path() / name).string(); }
};

void BM_ReplaceFishFile(benchmark::State& state) {
  FishFiles files;
  int n = 0;
  for (auto _ : state) {
    ++files.bytes[static_cast<std::size_t>(n) % kFishFileSize];
    Replace(files.directory, FileName(n), files.bytes, Durability::RenameOnly);
    n = (n + 1) % kFiles;
  }
}
BENCHMARK(BM_ReplaceFishFile);

void BM_MakeNewFileAsCpDoes(benchmark::State& state) {
  FishFiles files;
  int n = 0;
  for (auto _ : state) {
    const std::string path = files.PathOf("COPY" + std::to_string(n));
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    WriteFully(fd.Get(), files.bytes, path);
    fd.Close();
    ++n;
    if (n % kFiles == 0) {
      // The copies are removed off the clock: `cp` never pays for the files it replaces.
      state.PauseTiming();
      for (int k = n - kFiles; k < n; ++k) ::unlink(files.PathOf("COPY" + std::to_string(k)).c_str());
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_MakeNewFileAsCpDoes);

void BM_OverwriteInPlace(benchmark::State& state) {
  FishFiles files;
  int n = 0;
  for (auto _ : state) {
    ++files.bytes[static_cast<std::size_t>(n) % kFishFileSize];
    Descriptor fd(::open(files.PathOf(FileName(n)).c_str(), O_WRONLY | O_CLOEXEC));
    if (::pwrite(fd.Get(), files.bytes.data(), files.bytes.size(), 0) != static_cast<ssize_t>(kFishFileSize)) {
      state.SkipWithError("cannot write the fish file");
    }
    fd.Close();
    n = (n + 1) % kFiles;
  }
}
BENCHMARK(BM_OverwriteInPlace);

}  // namespace
}  // namespace mirelund

BENCHMARK_MAIN();
