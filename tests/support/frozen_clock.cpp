// Test-only stand-in for the system clock, preloaded (LD_PRELOAD) into a program run by
// scripts/cross-test: the wall clock reads FROZEN_CLOCK (seconds since 1970, UTC) and not a
// nanosecond more, for as long as the program runs, so the same program built for two
// architectures sees the same date and draws the same random numbers. Other clocks (the
// monotonic one) stay real. It is built for each architecture with that architecture's compiler,
// without _TIME_BITS, so on a 32-bit target it stands in for both the 32-bit calls (made by
// the C++ runtime) and the 64-bit ones (made by code built with _TIME_BITS=64).
#include <dlfcn.h>
#include <sys/time.h>
#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

std::int64_t FrozenSeconds() {
  static const std::int64_t seconds = [] {
    const char* text = std::getenv("FROZEN_CLOCK");
    return text ? std::strtoll(text, nullptr, 10) : 0;
  }();
  return seconds;
}

bool IsWallClock(clockid_t clock) { return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE; }

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

time_t time(time_t* out) noexcept {
  const auto now = static_cast<time_t>(FrozenSeconds());
  if (out) *out = now;
  return now;
}

int clock_gettime(clockid_t clock, struct timespec* out) noexcept {
  if (!IsWallClock(clock)) {
    static const auto next = Next<int (*)(clockid_t, struct timespec*)>("clock_gettime");
    return next(clock, out);
  }
  std::memset(out, 0, sizeof *out);
  out->tv_sec = static_cast<time_t>(FrozenSeconds());
  return 0;
}

int gettimeofday(struct timeval* out, void*) noexcept {
  std::memset(out, 0, sizeof *out);  // the C library declares it never null
  out->tv_sec = static_cast<time_t>(FrozenSeconds());
  return 0;
}

#if __TIMESIZE == 32
// The 64-bit time calls of a 32-bit C library, which code built with _TIME_BITS=64 makes:
// a 64-bit second count, and 64-bit seconds then 32 bits of nanoseconds padded to 16 bytes
// (seconds and microseconds of 64 bits each for a timeval).
struct Timespec64 {
  std::int64_t seconds;
  std::int32_t nanoseconds;
  std::int32_t padding;
};
struct Timeval64 {
  std::int64_t seconds;
  std::int64_t microseconds;
};

std::int64_t __time64(std::int64_t* out) {
  if (out) *out = FrozenSeconds();
  return FrozenSeconds();
}

int __clock_gettime64(clockid_t clock, Timespec64* out) {
  if (!IsWallClock(clock)) {
    static const auto next = Next<int (*)(clockid_t, Timespec64*)>("__clock_gettime64");
    return next(clock, out);
  }
  *out = Timespec64{FrozenSeconds(), 0, 0};
  return 0;
}

int __gettimeofday64(Timeval64* out, void*) {
  if (out) *out = Timeval64{FrozenSeconds(), 0};
  return 0;
}
#endif

}  // extern "C"
