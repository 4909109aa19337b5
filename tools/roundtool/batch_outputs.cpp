/*
 * Plans where each round's output goes, then runs a command over that plan. PlanBatch settles
 * every path, refuses two rounds that would share one and puts each path to the output rules
 * before it makes the folder. RunBatch takes the finished list, carries on past a job that fails
 * and folds a failed final sync into the exit status. It checks no path itself, so the plan has to
 * come first.
 */
#include "batch_outputs.h"

#include <map>
#include <optional>
#include <set>

#include "round_source.h"
#include "tool_error.h"

namespace roundtool {
namespace {

namespace fs = std::filesystem;

// A path that is missing or cannot be examined counts as no folder: this overload reports through
// the error code and does not throw.
bool is_folder(const fs::path& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

// Two rounds of one name would overwrite each other's output.
void refuse_shared_outputs(const std::vector<BatchJob>& jobs, const char* verb) {
  std::map<fs::path, const std::string*> owner;
  for (const BatchJob& job : jobs) {
    // Paths are compared as normalised text, so out/./a and out/a clash. A failed emplace leaves
    // the first round in place for the message.
    const auto [at, fresh] = owner.emplace(job.output.lexically_normal(), &job.round);
    if (!fresh) {
      throw ToolError(shown(*at->second) + " and " + shown(job.round) + " would both be " + verb + " " +
                      shown(job.output.string()));
    }
  }
}

}  // namespace

std::vector<BatchJob> PlanBatch(const BatchNaming& naming, const std::vector<std::string>& rounds,
                                const OutputRules& rules) {
  // Goes by the names given, not the rounds left: two names of which one was skipped still mean a
  // folder.
  const bool into_folder =
      !naming.output.empty() && (naming.always_folder || naming.names_given > 1 || is_folder(naming.output));
  std::vector<BatchJob> jobs;
  for (const std::string& round : rounds) {
    fs::path output = naming.output;
    if (naming.output.empty()) output = naming.beside(round);
    if (into_folder) output = fs::path(naming.output) / naming.in_folder(round);
    jobs.push_back({round, output});
  }
  refuse_shared_outputs(jobs, naming.verb);
  for (const BatchJob& job : jobs) rules.check(job.output);
  if (into_folder) make_folder(naming.output);
  return jobs;
}

namespace {

// Where the outputs go, each folder once.
std::vector<fs::path> folders_of(const std::vector<BatchJob>& jobs) {
  std::set<fs::path> folders;
  for (const BatchJob& job : jobs) {
    // A bare file name has no parent path, so its folder is the current one.
    folders.insert(job.output.has_parent_path() ? job.output.parent_path() : ".");
  }
  return {folders.begin(), folders.end()};
}

}  // namespace

int RunBatch(const std::vector<BatchJob>& jobs, const std::function<void(const BatchJob&)>& each,
             const std::function<void()>& before_error) {
  const std::optional<BatchOfSaves> batch =
      jobs.size() > 1 ? std::optional<BatchOfSaves>(std::in_place, folders_of(jobs)) : std::nullopt;
  int status = each_of(jobs, each, before_error);
  try {
    if (batch) batch->sync();
  } catch (const ToolError& error) {
    report_error(error.what());
    status = kExitError;
  }
  return status;
}

}  // namespace roundtool
