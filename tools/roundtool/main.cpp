// roundtool: the round files and picture files of roundedit outside the
// editor, on the editor's own round file, round view and glyph drawing.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "platform/console/end_requests.h"
#include "platform/files/host_environment.h"
#include "file_io.h"
#include "tool_error.h"

namespace roundtool {

namespace {

// Each help page ends with what belongs to its own subcommand: the exit
// statuses it gives, and how rows and columns count where it names cells.
constexpr const char* kToolStatus =
    "Exit status: 0 done (check: clean, diff: the same), 1 check found a broken rule\n"
    "or diff a difference, 2 a usage, read or write error.";
// Status 1 is kept for a finding: check and diff give it for a broken rule or a difference, so
// that a script can tell either from an error, which is 2. Subcommands that only do work have no
// status 1 to name.
constexpr const char* kDoneStatus = "Exit status: 0 done, 2 a usage, read or write error.";
constexpr const char* kCheckStatus = "Exit status: 0 every round clean, 1 a rule broken, 2 a usage or read error.";
constexpr const char* kDiffStatus = "Exit status: 0 the same, 1 they differ, 2 a usage or read error.";

enum class Cells { kNamed, kUnnamed };

std::string footer(const char* status, Cells cells) {
  // Both arms of the conditional are plain character pointers, so the std::string on the right is
  // what makes the + join text.
  return (cells == Cells::kNamed ? "Rows and columns count from 0.\n" : "") + std::string(status);
}

constexpr const char* kForceHelp = "Replace an output that exists already";
constexpr const char* kAnySizeHelp =
    "With several rounds, read files of any length too (else only those of 931 bytes)";

// The options of the subcommands write into these members. CLI11 keeps references to them, so the
// object has to stay where it is for as long as the parser lives. Some members serve two
// subcommands (`rounds` for show and check, `convert` for export and import), which works because
// one subcommand runs in a call.
struct Arguments {
  RenderOptions render;
  SheetOptions sheet;
  // Text, since the option takes fractions such as 1/2 too. add_sheet's callback turns it into the
  // scale in `sheet`, so a change here has no effect once that callback has run.
  std::string sheet_scale = "1";
  // Shared by sheet and export; set_order turns it into the enumeration in either callback.
  std::string order = "natural";
  ConvertOptions convert;
  std::string round;
  std::string other_round;
  std::string output;
  std::string assets = ".";
  std::vector<std::string> rounds;
  bool cells = false;
  bool force = false;
  bool any_size = false;
  TransformOptions transform;
  // Both stay 0 when not given, so a shift with just one of the two options passes 0 for the other
  // direction.
  int rows = 0;
  int columns = 0;
};

// A full disk or a closed pipe behind standard output must not pass for
// success.
int checked_standard_output(int status) {
  // ferror may tell of a write that failed long ago, when errno has since come to mean something
  // else. Cleared here, errno is non-zero below only if the flush itself set it, and otherwise the
  // message says just "write error".
  errno = 0;
  // The flush brings out what is still buffered, and ferror remembers an earlier write that failed
  // even if this flush succeeds. Both have to pass before the command's own status, 0 or 1, is
  // handed on.
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return status;
  report_error(std::string("cannot write standard output: ") + (errno != 0 ? std::strerror(errno) : "write error"));
  return kExitError;
}

// Any text but "given" counts as natural. The IsMember checks on both --order options let no third
// word get this far.
SetOrder set_order(const std::string& order) { return order == "given" ? SetOrder::kGiven : SetOrder::kNatural; }

// Runs the chosen subcommand when parsing ends; its status lands in `status`.
class CommandLine {
 public:
  // The options are bound to members of args_ and the callbacks capture `this`, so the object must
  // neither be copied nor moved after construction. main builds it in place.
  CommandLine() : app_("Sees, checks, compares and converts roundedit's round files and picture files.", "roundtool") {
    app_.set_version_flag("--version", "roundtool " ROUNDTOOL_VERSION);
    // Exactly one subcommand has to be named, so one callback sets status_ and no second one can
    // overwrite it.
    app_.require_subcommand(1);
    add_render();
    add_sheet();
    add_show();
    add_check();
    add_diff();
    add_export();
    add_import();
    add_pictures();
    add_transforms();
    // After the subcommands, which would otherwise take it over.
    app_.footer(kToolStatus);
  }

  // Gives the exit status: what the chosen callback left in status_, or what usage() makes of a
  // parse error. Other exceptions, a ToolError from a subcommand among them, pass through to main.
  int run(const std::vector<std::string>& arguments) {
    // A bare "roundtool" asks what the tool does: the usage answers it.
    if (arguments.empty()) {
      // Goes to standard error because the call counts as an error; a pipe reading standard output
      // gets nothing.
      std::cerr << app_.help();
      return kExitError;
    }
    try {
      // CLI11 takes the arguments last first.
      std::vector<std::string> last_first(arguments.rbegin(), arguments.rend());
      // The callback of the chosen subcommand runs inside this call, so the whole work is done and
      // status_ is set by the time it returns.
      app_.parse(last_first);
    } catch (const CLI::ParseError& error) {
      // A request for --help or --version arrives here as well, since CLI11 throws for those too;
      // usage() tells them from real mistakes.
      return usage(error);
    }
    return status_;
  }

 private:
  void add_render() {
    CLI::App* render = app_.add_subcommand("render", "Draws each round as the editor's load does, into a PNG image.");
    render->add_option("ROUND", args_.render.rounds, "Round files")->required();
    render->add_option("-o,--output", args_.render.output,
                       "The PNG file for one round, or a folder that receives NAME.png for each "
                       "(default: NAME.png beside each round)");
    // CLI::Range includes both ends: 1 and 16 pass, 0 and 17 are usage errors.
    render->add_option("--scale", args_.render.scale, "Whole-pixel enlargement")->check(CLI::Range(1, 16));
    // Both corners belong to the area, hence 623 - 16 + 1 = 608 columns and 377 - 18 + 1 = 360
    // rows of pixels.
    render->add_flag("--crop", args_.render.crop, "Only the cells' area (16, 18)-(623, 377), 608 x 360 pixels");
    render->add_flag("--grid", args_.render.grid, "Faint grey cell lines where the picture is black");
    render->add_option("--assets", args_.render.assets,
                       "Folder of title, back.fnt and item.fnt; a missing file is taken from the "
                       "bundled artwork (default: the current folder)");
    render->add_flag("--force", args_.render.force, kForceHelp);
    render->add_flag("--any-size", args_.render.any_size, kAnySizeHelp);
    render->footer(kDoneStatus);
    // args_ is read when the callback runs, after the options have been parsed. Taking its value
    // while the parser is being built would give the defaults.
    render->callback([this] { status_ = run_render(args_.render); });
  }

  void add_sheet() {
    CLI::App* sheet = app_.add_subcommand(
        "sheet", "Draws many rounds in one PNG image, each as render --crop draws it, with its file name under it.");
    sheet->add_option("ROUND", args_.sheet.rounds, "Round files")->required();
    sheet->add_option("-o,--output", args_.sheet.output, "The PNG file, - for standard output")->required();
    sheet->add_option("--columns", args_.sheet.columns, "Rounds a row (default: the grid closest to a square)")
        ->check(CLI::Range(1, kMostSheetColumns));
    sheet->add_option("--scale", args_.sheet_scale,
                      "1 to 4 for whole-pixel enlargement, 1/2, 1/4 or 1/8 for a reduction in which "
                      "mixed pixels are grey (default: 1)")
        ->check([](const std::string& text) {
          // CLI11 takes an empty string from a check as a pass and any other text as the message
          // of the usage error.
          return parse_sheet_scale(text) ? std::string() : "not 1 to 4, 1/2, 1/4 or 1/8: " + text;
        });
    sheet->add_option("--order", args_.order, "natural (round.2 before round.10) or given (default: natural)")
        ->check(CLI::IsMember({"natural", "given"}));
    sheet->add_option("--assets", args_.sheet.assets,
                      "Folder of back.fnt and item.fnt; a missing file is taken from the bundled "
                      "artwork (default: the current folder)");
    sheet->add_flag("--force", args_.sheet.force, kForceHelp);
    sheet->add_flag("--any-size", args_.sheet.any_size, kAnySizeHelp);
    sheet->footer(kDoneStatus);
    sheet->callback([this] {
      // Dereferenced without a test: a scale from the command line has passed the check above. The
      // default does not go through that check, so it has to stay a text that parse_sheet_scale
      // can read.
      args_.sheet.scale = *parse_sheet_scale(args_.sheet_scale);
      args_.sheet.order = set_order(args_.order);
      status_ = run_sheet(args_.sheet);
    });
  }

  void add_show() {
    CLI::App* show = app_.add_subcommand("show", "Writes each round as a map of letters with a legend.");
    show->add_option("ROUND", args_.rounds, "Round files")->required();
    show->add_flag("--cells", args_.cells, "List every non-empty cell with its seven fields instead");
    show->add_flag("--any-size", args_.any_size, kAnySizeHelp);
    show->footer(footer(kDoneStatus, Cells::kNamed));
    // The letter map and the cell list are one call; `cells` picks between them.
    show->callback([this] { status_ = run_show(args_.rounds, args_.cells, args_.any_size); });
  }

  void add_check() {
    CLI::App* check = app_.add_subcommand(
        "check", "Tells, cell by cell, where a round breaks the rules that rounds made with the editors keep.");
    check->add_option("ROUND", args_.rounds, "Round files")->required();
    check->add_flag("--any-size", args_.any_size, kAnySizeHelp);
    check->footer(footer(kCheckStatus, Cells::kNamed));
    // A broken rule is not an exception: its status 1 comes back as a return value and travels
    // through status_ like a success.
    check->callback([this] { status_ = run_check(args_.rounds, args_.any_size); });
  }

  void add_diff() {
    CLI::App* diff = app_.add_subcommand("diff", "Lists the fields in which two rounds differ, cell by cell.");
    // Two single options rather than a list: CLI11 fills A and then B, and as both are required
    // and nothing else is accepted, one file or three is a usage error.
    diff->add_option("A", args_.round, "First round file")->required();
    diff->add_option("B", args_.other_round, "Second round file")->required();
    diff->footer(footer(kDiffStatus, Cells::kNamed));
    diff->callback([this] { status_ = run_diff(args_.round, args_.other_round); });
  }

  void add_export() {
    CLI::App* exporter = app_.add_subcommand(
        "export", "Writes a round as JSON, or as a map of Tiled (.tmj, .tmx) with its tileset pictures.");
    exporter->add_option("ROUND", args_.convert.inputs, "Round files")->required();
    // Not required, unlike import's -o, because one round without it goes to standard output as
    // JSON.
    exporter->add_option("-o,--output", args_.convert.output,
                         "The file for one round: .tmj or .tmx a map of Tiled, else JSON (default: JSON on "
                         "standard output); a folder that receives NAME.tmj for each of several; SET.world "
                         "a Tiled world of them all, with NAME.tmj for each beside it");
    exporter->add_option("--columns", args_.convert.columns,
                         "A world's maps a row (default: as the sheet of the same rounds)")
        ->check(CLI::Range(1, kMostSheetColumns));
    exporter->add_option("--order", args_.order, "A world's maps natural (round.2 before round.10) or as given")
        ->check(CLI::IsMember({"natural", "given"}));
    exporter->add_option("--format", args_.convert.format, "json, tmj or tmx, whatever the output's name")
        ->check(CLI::IsMember({"json", "tmj", "tmx"}));
    exporter->add_option("--assets", args_.convert.assets,
                         "Folder of back.fnt and item.fnt for the tileset pictures; a missing file is taken "
                         "from the bundled artwork (default: the current folder)");
    exporter->add_flag("--force", args_.convert.force, kForceHelp);
    exporter->add_flag("--any-size", args_.convert.any_size, kAnySizeHelp);
    exporter->footer(footer(kDoneStatus, Cells::kNamed));
    exporter->callback([this] {
      // Has to come before run_export, which gets args_.convert and never sees the text in
      // args_.order.
      args_.convert.order = set_order(args_.order);
      status_ = run_export(args_.convert);
    });
  }

  void add_import() {
    CLI::App* importer = app_.add_subcommand(
        "import", "Makes a round file from its JSON form or from a map of Tiled (.tmj, .tmx).");
    // CLI11 does not take a lone - for an option, so it lands among the inputs like a file name.
    importer->add_option("MAP", args_.convert.inputs,
                         "JSON, .tmj or .tmx files, - for standard input, or one Tiled world (.world)")
        ->required();
    importer->add_option("-o,--output", args_.convert.output,
                         "Round file to write; a folder that receives NAME for each of several, or for each "
                         "map of a world (NAME.tmj gives NAME)")
        ->required();
    importer->add_flag("--force", args_.convert.force, kForceHelp);
    importer->footer(footer(kDoneStatus, Cells::kNamed));
    // Uses the same ConvertOptions as export but fills in only inputs, output and force; the other
    // members reach run_import with their defaults.
    importer->callback([this] { status_ = run_import(args_.convert); });
  }

  void add_pictures() {
    CLI::App* pictures = app_.add_subcommand("pictures", "Turns the picture files into PNG images and back.");
    // pictures has no callback of its own, so without this a bare "roundtool pictures" would parse
    // and do nothing.
    pictures->require_subcommand(1);
    // Set before unpack and pack are added: a subcommand takes over its parent's footer at the
    // moment it is made, and neither of the two sets one.
    pictures->footer(kDoneStatus);
    CLI::App* unpack = pictures->add_subcommand(
        "unpack", "Writes title.png (640 x 400), back.png (320 x 8) and item.png (448 x 32).");
    unpack->add_option("--assets", args_.assets,
                       "Folder of the picture files; a missing one is taken from the bundled "
                       "artwork (default: the current folder)");
    unpack->add_option("-o,--output", args_.output, "Folder for the PNG images")->required();
    unpack->add_flag("--force", args_.force, kForceHelp);
    unpack->callback([this] { status_ = run_pictures_unpack(args_.assets, args_.output, args_.force); });
    CLI::App* pack = pictures->add_subcommand(
        "pack", "Makes title, back.fnt and item.fnt from the black and white PNG images in FOLDER.");
    // The folder is kept in args_.round, the member that diff uses for its first file.
    pack->add_option("FOLDER", args_.round, "Folder with title.png, back.png and/or item.png")->required();
    pack->add_option("-o,--output", args_.output, "Folder for the picture files")->required();
    pack->add_flag("--force", args_.force, kForceHelp);
    pack->callback([this] { status_ = run_pictures_pack(args_.round, args_.output, args_.force); });
  }

  // Adds what mirror and shift have in common. The caller still has to give the returned command
  // its footer and its callback; app_ owns the command, so the pointer is not to be deleted.
  CLI::App* add_transform(const char* name, const char* description) {
    CLI::App* command = app_.add_subcommand(name, description);
    command->add_option("ROUND", args_.transform.rounds, "Round files")->required();
    command->add_option("-o,--output", args_.transform.output,
                        "The round file for one round, or a folder that receives a file of the "
                        "same name for each")
        ->required();
    command->add_flag("--force", args_.transform.force, kForceHelp);
    command->add_flag("--any-size", args_.transform.any_size, kAnySizeHelp);
    return command;
  }

  void add_transforms() {
    CLI::App* mirror = add_transform(
        "mirror", "Mirrors each round left to right; a first move of 0 (left) becomes 1 (right) and 1 becomes 0.");
    mirror->footer(kDoneStatus);
    mirror->callback([this] { status_ = run_mirror(args_.transform); });
    CLI::App* shift = add_transform(
        "shift", "Moves every cell of each round by whole rows and columns; cells pushed past an edge are dropped, those coming in are empty.");
    // A negative number may follow after a space, because an option that needs a value takes the
    // next argument even if it starts with a dash: "--rows -2 --columns 3" means two rows up and
    // three columns right.
    shift->add_option("--rows", args_.rows, "Rows down (negative: up)");
    shift->add_option("--columns", args_.columns, "Columns right (negative: left)");
    shift->footer(kDoneStatus);
    shift->callback([this] { status_ = run_shift(args_.transform, args_.rows, args_.columns); });
  }

  // The deepest subcommand named so far, for the hint after an error.
  std::string command_path() const {
    std::string path = "roundtool";
    const CLI::App* at = &app_;
    for (;;) {
      // Called without a filter, get_subcommands gives the subcommands met on this command line,
      // not those that exist. A mistake in "pictures pack" therefore gives "roundtool pictures
      // pack", and one before any subcommand gives "roundtool" alone.
      const auto chosen = at->get_subcommands();
      if (chosen.empty()) return path;
      at = chosen.front();
      path += " " + at->get_name();
    }
  }

  int usage(const CLI::ParseError& error) {
    // Help and version requests carry the success code. CLI11's exit then prints the text to
    // standard output and returns 0.
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      return app_.exit(error, std::cout, std::cerr);
    }
    report_error(std::string(error.what()) + " (see " + command_path() + " --help)");
    // Returned in place of the code that CLI11 has for the error, to keep to the statuses that the
    // help pages list.
    return kExitError;
  }

  CLI::App app_;
  Arguments args_;
  // Starts as an error, so that a path on which no callback ran could not pass for success.
  int status_ = kExitError;
};

}  // namespace
}  // namespace roundtool

int main(int argc, char** argv) {
  // A save past the file size limit fails as on a full disk, named.
  platform::ignore_file_size_signal();
  const std::vector<std::string> arguments = platform::start_on_host(argc, argv);
  try {
    roundtool::CommandLine command_line;
    // Standard output is checked after the command has ended, since a short text may sit in the
    // buffer until then. An exception skips the check, which loses nothing: the status is
    // kExitError in any case.
    return roundtool::checked_standard_output(command_line.run(arguments));
  } catch (const roundtool::ToolError& error) {
    roundtool::report_error(error.what());
  } catch (const std::exception& error) {
    roundtool::report_error(error.what());
  }
  return roundtool::kExitError;
}
