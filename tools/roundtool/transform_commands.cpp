// mirror and shift: each round moved as a whole and saved as the editor
// saves, 931 bytes.
#include "batch_outputs.h"
#include "commands.h"
#include "file_io.h"
#include "round/round_regions.h"
#include "round_source.h"
#include "tool_error.h"

namespace roundtool {
namespace {

namespace fs = std::filesystem;

using Transform = std::function<rounds::RoundData(const rounds::RoundData&)>;

// The rounds are the inputs that no output may replace.
int run_transform(const TransformOptions& options, const Transform& transform) {
  OutputRules rules(options.force);
  for (const std::string& round : options.rounds) rules.add_input(round);
  const BatchNaming naming{options.output, options.rounds.size(), nullptr,
                           [](const std::string& round) { return fs::path(round).filename(); },
                           "written to"};
  const std::vector<BatchJob> jobs =
      PlanBatch(naming, rounds_to_read(options.rounds, options.any_size), rules);
  // One unreadable round in a batch spoils only its own output.
  return RunBatch(jobs, [&](const BatchJob& job) {
    const rounds::RoundData moved = transform(read_round(job.round).cells);
    rules.save_round(job.output, moved);
  });
}

}  // namespace

int run_mirror(const TransformOptions& options) { return run_transform(options, rounds::MirrorRound); }

int run_shift(const TransformOptions& options, int rows, int columns) {
  return run_transform(options, [rows, columns](const rounds::RoundData& round) {
    return rounds::ShiftRound(round, rows, columns);
  });
}

}  // namespace roundtool
