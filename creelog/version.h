#pragma once

namespace mirelund {

constexpr const char* kCreelogVersion = "1.0";

}  // namespace mirelund
