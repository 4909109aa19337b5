#include <cstdlib>

#include "platform/files/host_environment.h"

namespace platform {

const char* host_variable(const char* name) {
  const char* value = std::getenv(name);
  return (value && *value) ? value : nullptr;
}

std::vector<std::string> start_on_host(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace platform
