// Where a command that takes several rounds writes each one's output: the
// named file for one round, a file named after each round inside the named
// folder for several (or for one, when the name is a folder already), and
// beside each round when no output is named.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_io.h"

namespace roundtool {

struct BatchJob {
  std::string round;
  std::filesystem::path output;
};

using OutputName = std::function<std::filesystem::path(const std::string& round)>;

struct BatchNaming {
  std::string output;          // as given; empty for none
  std::size_t names_given;     // on the command line, before any was left out
  OutputName beside;           // the output with none named
  OutputName in_folder;        // the output's name inside a folder
  const char* verb;            // "rendered to", for the refusal of two alike
  bool always_folder = false;  // `output` a folder even for one round (a world's maps)
};

// Every output's place, checked by `rules` before anything is written (so a
// refusal leaves the disk as it was), the folder made where one is named.
std::vector<BatchJob> PlanBatch(const BatchNaming& naming, const std::vector<std::string>& rounds,
                                const OutputRules& rules);

// `each` on every job: one that throws ToolError is told on one line (after
// `before_error`) and the others still run. A batch of more than one syncs
// once at its end; a single output is saved as the editor saves. kExitError
// when any job or the sync failed.
int RunBatch(const std::vector<BatchJob>& jobs, const std::function<void(const BatchJob&)>& each,
             const std::function<void()>& before_error = {});

}  // namespace roundtool
