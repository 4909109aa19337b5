// export and import: rounds to roundtool's JSON or to Tiled's maps (JSON
// .tmj, XML .tmx) with their tileset pictures, and back; one file, or many
// into a folder.
#include <functional>
#include <optional>
#include <string>

#include "batch_outputs.h"
#include "commands.h"
#include "file_io.h"
#include "json_document.h"
#include "picture_source.h"
#include "round_json.h"
#include "round_source.h"
#include "tiled_map.h"
#include "tiled_tilesets.h"
#include "convert_shared.h"
#include "tool_error.h"

namespace roundtool {

namespace fs = std::filesystem;

namespace {

// A map of Tiled holds about 65 KB for a round of random bytes; what is
// left leaves room for what Tiled and other programs add.
constexpr SizeLimit kMapLimit{4 << 20, "a round's map"};

enum class Form { kJson, kTmj, kTmx };

// Indexed by Form, and form_of_extension casts an index back to Form, so the order here must stay
// that of the enum.
constexpr const char* kExtensions[] = {".json", ".tmj", ".tmx"};

std::optional<Form> form_named(const std::string& name) {
  if (name == "json") return Form::kJson;
  if (name == "tmj") return Form::kTmj;
  if (name == "tmx") return Form::kTmx;
  return std::nullopt;
}

// The match is exact and looks at the last extension only: round.1.tmj is a Tiled map, while
// round.1 has the extension .1 and so no form.
std::optional<Form> form_of_extension(const fs::path& path) {
  const std::string extension = path.extension().string();
  for (int i = 0; i < 3; ++i) {
    if (extension == kExtensions[i]) return static_cast<Form>(i);
  }
  return std::nullopt;
}

// Only meaningful for the two map forms; kJson would come out as kTmj, so text_of sorts it out
// first.
MapFormat map_format(Form form) { return form == Form::kTmx ? MapFormat::kTmx : MapFormat::kTmj; }

std::string text_of(const rounds::RoundData& cells, Form form) {
  return form == Form::kJson ? round_json(cells) : map_text(cells, map_format(form));
}

// ----- export -----

struct ExportPlan {
  Form form = Form::kJson;
  bool batch = false;  // several rounds into the folder of -o
};

// A named format wins, and run_export must have checked it already, since the optional is
// dereferenced without a test. A batch names a folder, whose extension says nothing, so it gets
// .tmj. A single output goes by its extension: map.tmx gives TMX, while no output or an unknown
// extension gives JSON.
Form export_form(const ConvertOptions& options, bool batch) {
  if (!options.format.empty()) return *form_named(options.format);
  if (batch) return Form::kTmj;
  return form_of_extension(options.output).value_or(Form::kJson);
}

ExportPlan plan_export(const ConvertOptions& options) {
  // Counts the inputs as given, before rounds_to_read drops any, so the kind of output does not
  // depend on what the files hold.
  const bool batch = options.inputs.size() > 1;
  if (batch && options.output.empty()) throw ToolError("several rounds are exported into a folder: give -o FOLDER");
  const ExportPlan plan{export_form(options, batch), batch};
  // Its tileset pictures would have no folder of their own (/dev/ for
  // /dev/stdout).
  if (plan.form != Form::kJson && (options.output.empty() || is_standard_output(options.output))) {
    throw ToolError("a Tiled map is written to a file, with its tileset pictures beside it: give -o MAP.tmj or -o MAP.tmx");
  }
  return plan;
}

// A single output is the name given (none for standard output), as it was
// before batches: even a folder's name, which the output rules refuse.
std::vector<BatchJob> export_jobs(const ConvertOptions& options, const ExportPlan& plan,
                                  const std::vector<std::string>& rounds, const OutputRules& rules) {
  if (!plan.batch) {
    const fs::path output = options.output == "-" ? "" : options.output;
    rules.check(output);
    return {{options.inputs.front(), output}};
  }
  const char* extension = kExtensions[static_cast<int>(plan.form)];
  // The empty function is the name beside a round. PlanBatch calls it only when no output is
  // named, which plan_export has already refused for a batch.
  const BatchNaming naming{options.output, options.inputs.size(), {},
                           [extension](const std::string& round) {
                             // The extension is added to the whole file name, not put in place of
                             // its last part: round.1 and round.2 become round.1.tmj and
                             // round.2.tmj, where replacing would make both round.tmj. round_name
                             // undoes this on import.
                             return fs::path(fs::path(round).filename().string() + extension);
                           },
                           "exported to"};
  return PlanBatch(naming, rounds, rules);
}

// A single file's error ends the command; a batch tells each error and
// goes on.
int run_jobs(const std::vector<BatchJob>& jobs, bool batch, const std::function<void(const BatchJob&)>& each) {
  if (!batch) {
    for (const BatchJob& job : jobs) each(job);
    return kExitOk;
  }
  return RunBatch(jobs, each);
}

// ----- import -----

bool looks_like_xml(std::span<const std::uint8_t> bytes) {
  // Skips blanks and the three bytes of a UTF-8 byte order mark, then lets the first other byte
  // decide: EF BB BF followed by '<' is XML, '{' is not. Empty input is not XML and goes on to the
  // JSON parser.
  for (const std::uint8_t byte : bytes) {
    if (byte == '<') return true;
    if (byte != ' ' && byte != '\n' && byte != '\r' && byte != '\t' && byte != 0xEF && byte != 0xBB && byte != 0xBF) {
      return false;
    }
  }
  return false;
}

// The cells of a document, by its extension, else by its content: XML is
// a TMX map, a JSON object with "layers" and no "rows" a Tiled map.
rounds::RoundData cells_of_document(const std::string& input, std::span<const std::uint8_t> bytes) {
  // A known extension settles the form without a look at the content, so a .json file that begins
  // with '<' still goes to the JSON parser.
  const std::optional<Form> form = form_of_extension(input);
  if (form == Form::kTmx || (!form && looks_like_xml(bytes))) return round_of_map(read_tmx(bytes));
  const nlohmann::json document = parse_document(bytes);
  // A document with both "layers" and "rows" is read as roundtool's own JSON, unless its extension
  // is .tmj.
  const bool tiled = form == Form::kTmj ||
                     (form != Form::kJson && document.is_object() && document.contains("layers") &&
                      !document.contains("rows"));
  return tiled ? round_of_map(read_tmj(document)) : round_of_json(document);
}

// A single input goes to the output exactly as named, without PlanBatch, so an existing folder
// given as the output is not filled but put to the rules as it stands.
std::vector<BatchJob> import_jobs(const ConvertOptions& options, const OutputRules& rules) {
  if (options.inputs.size() == 1) {
    rules.check(options.output);
    return {{options.inputs.front(), options.output}};
  }
  for (const std::string& input : options.inputs) {
    // Standard input has no file name to call a round after, and it can be read through only once.
    if (input == "-") throw ToolError("standard input (-) is read only as the one input");
  }
  const BatchNaming naming{options.output, options.inputs.size(), {},
                           [](const std::string& input) { return fs::path(round_name(input)); }, "imported to"};
  return PlanBatch(naming, options.inputs, rules);
}

}  // namespace

// The order matters: tileset_pictures is given no folder, so the glyph tables have to be loaded
// from the assets first. An empty folder, as for the output map.tmj, leaves bare file names in the
// current folder.
std::vector<SharedPicture> tileset_pictures_for(const fs::path& folder, const fs::path& assets) {
  load_glyph_tables(assets);
  TilesetPictures pictures = tileset_pictures();
  return {{folder / kBackPicture, std::move(pictures.back_png)}, {folder / kItemsPicture, std::move(pictures.items_png)}};
}

// The picture files of the assets folder count as inputs beside the rounds, so the rules know each
// of them as a file that this export reads.
OutputRules export_rules(const ConvertOptions& options) {
  OutputRules rules(options.force);
  for (const std::string& round : options.inputs) rules.add_input(round);
  for (const PictureFile* file : kPictureFiles) rules.add_input(fs::path(options.assets) / file->name);
  return rules;
}

// Runs before any file is written. A map on a tileset picture's path is refused even with force,
// as one would overwrite the other. A picture that already holds the same bytes is not put to the
// rules, so a second export into the same folder is not refused over its unchanged pictures.
void check_pictures(const OutputRules& rules, const std::vector<SharedPicture>& pictures,
                    const std::vector<BatchJob>& maps) {
  for (const SharedPicture& picture : pictures) {
    for (const BatchJob& map : maps) {
      if (map.output.lexically_normal() == picture.path.lexically_normal()) {
        throw ToolError("cannot write " + shown(map.output.string()) + ": it is the map's tileset picture");
      }
    }
    if (!OutputRules::holds(picture.path, picture.png)) rules.check(picture.path);
  }
}

void write_pictures(const OutputRules& rules, const std::vector<SharedPicture>& pictures) {
  for (const SharedPicture& picture : pictures) {
    // The same test as in check_pictures, so a picture that was let through there as unchanged is
    // not written here.
    if (!OutputRules::holds(picture.path, picture.png)) rules.write(picture.path, picture.png);
  }
}

// Takes off one known extension and no other: round.1.tmj becomes round.1, while round.1 stays
// whole because .1 is not a form.
std::string round_name(const std::string& input) {
  const fs::path name = fs::path(input).filename();
  return form_of_extension(name) ? name.stem().string() : name.string();
}

void import_one(const BatchJob& job, const OutputRules& rules) {
  // Picks the size limit before the content is known. Standard input gets the JSON limit; a file
  // with an unknown extension gets the map limit, since it may turn out to be a map.
  const bool json_form = form_of_extension(job.round) == Form::kJson || job.round == "-";
  const std::vector<std::uint8_t> bytes = read_whole_file(job.round, json_form ? kJsonLimit : kMapLimit);
  rounds::RoundData cells{};
  try {
    cells = cells_of_document(job.round, bytes);
  } catch (const ToolError& refusal) {
    // The parsers see only bytes, so the input's name is added here. The document is read in full
    // before save_round, so a refused one leaves the output alone.
    throw ToolError(shown(job.round) + ": " + refusal.what());
  }
  // The editor's own save, or the bytes to standard output as a stream.
  rules.save_round(job.output, cells);
}

int run_export(const ConvertOptions& options) {
  if (is_world(options.output)) return run_export_world(options);
  // Has to come before plan_export, which dereferences the result of form_named.
  if (!options.format.empty() && !form_named(options.format)) {
    throw ToolError("--format " + options.format + ": not json, tmj or tmx");
  }
  const OutputRules rules = export_rules(options);
  const ExportPlan plan = plan_export(options);
  const std::vector<std::string> rounds = rounds_to_read(options.inputs, options.any_size);
  const std::vector<BatchJob> jobs = export_jobs(options, plan, rounds, rules);
  std::vector<SharedPicture> pictures;
  if (plan.form != Form::kJson) {
    // Tiled maps in a batch share one pair of pictures in the output folder; a single map has them
    // beside it.
    pictures = tileset_pictures_for(plan.batch ? fs::path(options.output) : fs::path(options.output).parent_path(),
                                    options.assets);
    check_pictures(rules, pictures, jobs);
  }
  // No file is written above this line, so a refused path leaves existing files as they were. The
  // pictures go first, so a map is not written if they fail.
  write_pictures(rules, pictures);
  return run_jobs(jobs, plan.batch, [&](const BatchJob& job) {
    rules.write(job.output, text_of(read_round(job.round).cells, plan.form));
  });
}

int run_import(const ConvertOptions& options) {
  // A world is taken only as the one input; among several inputs it is treated like any other
  // document.
  if (options.inputs.size() == 1 && is_world(options.inputs.front())) return run_import_world(options);
  OutputRules rules(options.force);
  for (const std::string& input : options.inputs) rules.add_input(input);
  const std::vector<BatchJob> jobs = import_jobs(options, rules);
  return run_jobs(jobs, options.inputs.size() > 1, [&](const BatchJob& job) { import_one(job, rules); });
}

// Fills the options by position, so the order must follow the fields of ConvertOptions. The empty
// format lets the output's extension choose the form, and the pictures come from the current
// folder.
int run_export(const std::string& round, const std::string& output, bool force) {
  return run_export(ConvertOptions{{round}, output, "", ".", force, false});
}

int run_import(const std::string& input, const std::string& round, bool force) {
  return run_import(ConvertOptions{{input}, round, "", ".", force, false});
}

}  // namespace roundtool
