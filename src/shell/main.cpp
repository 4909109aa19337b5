#include "platform/services.h"
#include "shell/shell.h"

#include <cstdio>

int main() {
  try {
    platform::install(platform::make_backend_from_environment());
  } catch (const platform::ProgramExit& exit) {
    std::fprintf(stderr, "%s\n", exit.message.c_str());
    return exit.status;
  }
  return shell::RunProgram();
}
