// render: the round view of each file as the editor's load draws it, on a
// black screen, as PNG.
#include <filesystem>
#include <optional>

#include "batch_outputs.h"
#include "bit_image.h"
#include "commands.h"
#include "file_io.h"
#include "picture_source.h"
#include "png_image.h"
#include "progress.h"
#include "round/grid.h"
#include "round/round_file.h"
#include "round_picture.h"
#include "round_source.h"
#include "tool_error.h"

namespace roundtool {
namespace {

namespace fs = std::filesystem;

fs::path png_name(const std::string& round) { return fs::path(round).filename().string() + ".png"; }

std::vector<BatchJob> plan_jobs(const RenderOptions& options, const std::vector<std::string>& rounds,
                                const OutputRules& rules) {
  const BatchNaming naming{options.output, options.rounds.size(),
                           [](const std::string& round) { return fs::path(round + ".png"); },
                           png_name, "rendered to"};
  return PlanBatch(naming, rounds, rules);
}

// The rounds and the picture files are the inputs that no picture may
// replace.
OutputRules output_rules(const RenderOptions& options) {
  OutputRules rules(options.force);
  for (const std::string& round : options.rounds) rules.add_input(round);
  for (const PictureFile* file : kPictureFiles) rules.add_input(fs::path(options.assets) / file->name);
  return rules;
}

// The faint cell lines: each column's left edge, each row's top, and the
// right and bottom edges of the cells.
platform::Framebuffer grid_lines() {
  platform::Framebuffer lines;
  lines.setfillstyle(platform::kSolidFill, 1);
  for (int c = 0; c < rounds::kColumns; ++c) {
    lines.bar(rounds::cell_x(c), rounds::kAreaTop, rounds::cell_x(c), kCellsBottom);
  }
  lines.bar(rounds::kAreaRight, rounds::kAreaTop, rounds::kAreaRight, kCellsBottom);
  lines.bar(rounds::kAreaLeft, rounds::kAreaTop, rounds::kAreaRight, rounds::kAreaTop);
  for (int r = 1; r < rounds::kRows; ++r) {
    lines.bar(rounds::kAreaLeft, rounds::upper_block_y(r), rounds::kAreaRight, rounds::upper_block_y(r));
  }
  lines.bar(rounds::kAreaLeft, kCellsBottom, rounds::kAreaRight, kCellsBottom);
  return lines;
}

BitImage picture_of(const platform::Framebuffer& screen, const RenderOptions& options) {
  const BitImage whole = options.crop
      ? cells_area(screen)
      : screen_region(screen, 0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1);
  return scaled(whole, options.scale);
}

class Renderer {
 public:
  Renderer(const RenderOptions& options, const OutputRules& rules) : options_(options), rules_(rules) {
    load_glyph_tables(options.assets);
    if (options.grid) grid_ = picture_of(grid_lines(), options);
  }

  void render(const BatchJob& job) {
    const BitImage view = picture_of(draw_round_view(read_round(job.round).cells), options_);
    rules_.write(job.output, encode_png(view, grid_ ? &*grid_ : nullptr));
  }

 private:
  const RenderOptions& options_;
  const OutputRules& rules_;
  std::optional<BitImage> grid_;
};

}  // namespace

int run_render(const RenderOptions& options) {
  const OutputRules rules = output_rules(options);
  Renderer renderer(options, rules);
  const std::vector<BatchJob> jobs = plan_jobs(options, rounds_to_read(options.rounds, options.any_size), rules);
  ProgressBar progress(jobs.size());
  // One unreadable round in a batch spoils only its own picture.
  return RunBatch(
      jobs,
      [&](const BatchJob& job) {
        progress.step();
        renderer.render(job);
      },
      [&] { progress.clear_line(); });
}

}  // namespace roundtool
