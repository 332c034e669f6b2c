// The one exception class every library failure derives from. It carries the
// fixed message text in the model's UTF-16 form; what() gives it as UTF-8.
#pragma once

#include <exception>
#include <string>

#include "platform/gfx/Types.h"

namespace qx {

class Exception : public std::exception {
 public:
  explicit Exception(const String& message) : FMessage(message), FUtf8(ToUtf8(message)) {}
  explicit Exception(const std::string& utf8Message) : FMessage(FromUtf8(utf8Message)), FUtf8(utf8Message) {}
  explicit Exception(const char* utf8Message) : Exception(std::string(utf8Message)) {}

  const String& Message() const { return FMessage; }
  const char* what() const noexcept override { return FUtf8.c_str(); }

 private:
  String FMessage;
  std::string FUtf8;
};

// A file or stream could not be read or written, or its content is not understood.
class EImageError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace qx
