#pragma once
// The error of an encoder that cannot make its file.

#include "core/errors.h"

namespace pexolar {

// A picture that a format cannot hold, or a library that failed while
// encoding it; what() says which format and why.
class EEncodeError : public EPexolarError {
 public:
  using EPexolarError::EPexolarError;
};

}  // namespace pexolar
