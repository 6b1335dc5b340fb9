// Test-only stand-in for the C library's file status calls, preloaded (LD_PRELOAD) into a
// program under test: the calls that look at one file fail with one error number, for the
// failures no test can make on its own machine (EOVERFLOW, from a file system whose sizes or
// inode numbers do not fit the caller's fields; EACCES, for root). STAT_FAILURE says which:
//   "name FILE ERRNO"        stat, lstat, fstatat and statx of a path whose last part is FILE
//   "descriptor FILE ERRNO"  fstat (and fstatat or statx of AT_EMPTY_PATH) of a descriptor of FILE
// Every other call goes to the C library as it is. The program's own calls reach it through
// these exported names whatever the C library does inside (fstat in glibc is fstatat64 or
// statx within it), on 64-bit targets, where stat and stat64 are the same call.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

struct Failure {
  bool byDescriptor = false;
  std::string name;
  int error = 0;
};

const Failure& Wanted() {
  static const Failure failure = [] {
    Failure read;
    const char* text = std::getenv("STAT_FAILURE");
    std::istringstream words(text ? text : "");
    std::string kind;
    if (words >> kind >> read.name >> read.error) read.byDescriptor = kind == "descriptor";
    return read;
  }();
  return failure;
}

bool IsWantedPath(const char* path) {
  const Failure& failure = Wanted();
  if (failure.error == 0 || failure.byDescriptor || path == nullptr) return false;
  const char* slash = std::strrchr(path, '/');
  return failure.name == (slash ? slash + 1 : path);
}

bool IsWantedDescriptor(int fd) {
  const Failure& failure = Wanted();
  if (failure.error == 0 || !failure.byDescriptor) return false;
  char target[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
  if (length <= 0) return false;
  target[length] = '\0';
  const char* slash = std::strrchr(target, '/');
  return failure.name == (slash ? slash + 1 : target);
}

bool IsWantedAt(int fd, const char* path, int flags) {
  if ((flags & AT_EMPTY_PATH) != 0 && path != nullptr && path[0] == '\0') return IsWantedDescriptor(fd);
  return IsWantedPath(path);
}

int Fail() {
  errno = Wanted().error;
  return -1;
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// The status buffers are passed through untouched, so their types do not matter here.
extern "C" {

#define PATH_CALL(name)                                                 \
  int name(const char* path, void* info) noexcept {                     \
    if (IsWantedPath(path)) return Fail();                              \
    static const auto next = Next<int (*)(const char*, void*)>(#name);  \
    return next(path, info);                                            \
  }
#define DESCRIPTOR_CALL(name)                                   \
  int name(int fd, void* info) noexcept {                       \
    if (IsWantedDescriptor(fd)) return Fail();                  \
    static const auto next = Next<int (*)(int, void*)>(#name);  \
    return next(fd, info);                                      \
  }
#define AT_CALL(name)                                                             \
  int name(int fd, const char* path, void* info, int flags) noexcept {            \
    if (IsWantedAt(fd, path, flags)) return Fail();                               \
    static const auto next = Next<int (*)(int, const char*, void*, int)>(#name);  \
    return next(fd, path, info, flags);                                           \
  }

PATH_CALL(stat)
PATH_CALL(stat64)
PATH_CALL(lstat)
PATH_CALL(lstat64)
DESCRIPTOR_CALL(fstat)
DESCRIPTOR_CALL(fstat64)
AT_CALL(fstatat)
AT_CALL(fstatat64)

int statx(int fd, const char* path, int flags, unsigned int mask, void* info) noexcept {
  if (IsWantedAt(fd, path, flags)) return Fail();
  static const auto next = Next<int (*)(int, const char*, int, unsigned int, void*)>("statx");
  return next(fd, path, flags, mask, info);
}

}  // extern "C"
