/*
 * Wraps an errno as an IoError whose reason is the action plus the system's text, and formats
 * "Runtime error N" from the stored code.
 */
#include "common/io_error.h"

#include <cstring>

namespace mirelund {

IoError IoError::FromErrno(int errorNumber, std::string file, const std::string& action) {
  return IoError(errorNumber, std::move(file), action + ": " + std::strerror(errorNumber));
}

std::string IoError::RuntimeErrorLine() const { return "Runtime error " + std::to_string(code_); }

}  // namespace mirelund
