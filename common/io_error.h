// The one error type of file access: the error number and the file it concerns.
#pragma once

#include <stdexcept>
#include <string>

namespace mirelund {

// Error numbers of our own, beside the system's errno values.
constexpr int kErrorShortRead = 100;   // a read returned fewer bytes than the record
constexpr int kErrorShortWrite = 101;  // a write stored fewer bytes than asked

class IoError : public std::runtime_error {
 public:
  IoError(int code, std::string file, std::string reason)
      : std::runtime_error(file + ": " + reason),
        code_(code),
        file_(std::move(file)),
        reason_(std::move(reason)) {}

  // An error from the system's errno, with its standard description as the reason.
  static IoError FromErrno(int errorNumber, std::string file, const std::string& action);

  // "Runtime error N": the first line every program shows of this error.
  std::string RuntimeErrorLine() const;

  int Code() const { return code_; }
  const std::string& File() const { return file_; }
  const std::string& Reason() const { return reason_; }

 private:
  int code_;
  std::string file_;
  std::string reason_;
};

}  // namespace mirelund
