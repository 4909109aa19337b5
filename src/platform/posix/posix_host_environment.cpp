#include <cstdlib>

#include "platform/files/host_environment.h"

namespace platform {

const char* host_variable(const char* name) {
  const char* value = std::getenv(name);
  return (value && *value) ? value : nullptr;
}

}  // namespace platform
