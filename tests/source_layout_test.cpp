// The shape of the source tree: the files of src/ include each other without
// a cycle, each folder only looks down the layers, the backends meet only
// through the platform's interface folders, each host library stays in the
// one folder that wraps it, and the round code reaches the disk only through
// the platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSources = fs::path(ROUNDEDIT_SOURCE_DIR) / "src";

struct Include {
  char kind;  // '"' or '<'
  std::string name;
};

// Each file of src/ by its path below src/ ("round/file_layer.h"), with its
// #include lines and whether it names __EMSCRIPTEN__ or _WIN32.
struct SourceFile {
  std::vector<Include> includes;
  bool names_emscripten_macro = false;
  bool names_windows_macro = false;
};
using SourceTree = std::map<std::string, SourceFile>;

SourceFile read_source(const fs::path& file) {
  static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  SourceFile source;
  std::ifstream in(file);
  std::string line;
  std::smatch match;
  while (std::getline(in, line)) {
    if (std::regex_search(line, match, include_line)) {
      source.includes.push_back({match[1].str()[0], match[2]});
    }
    if (line.find("__EMSCRIPTEN__") != std::string::npos) source.names_emscripten_macro = true;
    if (line.find("_WIN32") != std::string::npos) source.names_windows_macro = true;
  }
  return source;
}

SourceTree read_tree(const fs::path& top) {
  SourceTree tree;
  for (const auto& entry : fs::recursive_directory_iterator(top)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) {
      tree[fs::relative(entry.path(), top).generic_string()] = read_source(entry.path());
    }
  }
  return tree;
}

const SourceTree& sources() {
  static const SourceTree tree = read_tree(kSources);
  return tree;
}

std::string folder_of(const std::string& file) { return fs::path(file).parent_path().generic_string(); }

std::string with_extension(const std::string& file, const char* extension) {
  return fs::path(file).replace_extension(extension).generic_string();
}

// The headers whose unit a file belongs to. "x.cpp" implements "x.h". A
// .cpp without a header of its name implements the headers of its folder
// that it includes and that have no .cpp of their own (posix_replace.cpp
// and posix_in_place.cpp implement posix_save_paths.h); with none such it
// is a unit of its own (main.cpp).
std::vector<std::string> units_of(const SourceTree& tree, const std::string& file) {
  if (!file.ends_with(".cpp")) return {file};
  const std::string header = with_extension(file, ".h");
  if (tree.contains(header)) return {header};
  std::vector<std::string> units;
  for (const Include& include : tree.at(file).includes) {
    if (include.kind == '"' && tree.contains(include.name) && folder_of(include.name) == folder_of(file) &&
        !tree.contains(with_extension(include.name, ".cpp"))) {
      units.push_back(include.name);
    }
  }
  if (units.empty()) units.push_back(header);
  return units;
}

// Each unit and the files of the tree it includes: whoever includes "x.h"
// reaches what "x.cpp" includes, so a call from one source into another
// that calls back shows as a cycle too.
std::map<std::string, std::set<std::string>> include_graph(const SourceTree& tree) {
  std::map<std::string, std::set<std::string>> graph;
  for (const auto& [file, source] : tree) {
    for (const std::string& unit : units_of(tree, file)) {
      std::set<std::string>& edges = graph[unit];
      for (const Include& include : source.includes) {
        if (include.kind == '"' && tree.contains(include.name) && include.name != unit) {
          edges.insert(include.name);
        }
      }
    }
  }
  return graph;
}

// The first cycle found, as the chain of files, or empty.
std::vector<std::string> find_cycle(const std::map<std::string, std::set<std::string>>& graph) {
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::vector<std::string> cycle;
  std::function<bool(const std::string&)> visit = [&](const std::string& node) {
    state[node] = 1;
    path.push_back(node);
    const auto edges = graph.find(node);
    if (edges != graph.end()) {
      for (const std::string& next : edges->second) {
        if (state[next] == 1) {
          cycle.assign(std::find(path.begin(), path.end(), next), path.end());
          cycle.push_back(next);
          return true;
        }
        if (state[next] == 0 && visit(next)) return true;
      }
    }
    path.pop_back();
    state[node] = 2;
    return false;
  };
  for (const auto& [node, edges] : graph) {
    if (state[node] == 0 && visit(node)) return cycle;
  }
  return {};
}

std::string chain_of(const std::vector<std::string>& cycle) {
  std::string chain;
  for (const std::string& file : cycle) chain += file + " -> ";
  return chain;
}

// The layers, lowest first: each folder of src/ includes its own and lower
// ones only.
const std::vector<std::string> kLayers{"platform", "pictures", "prompts", "round", "editors", "shell"};

int layer_of(const std::string& file) {
  const std::string top = file.substr(0, file.find('/'));
  return static_cast<int>(std::find(kLayers.begin(), kLayers.end(), top) - kLayers.begin());
}

// The platform's folders: the interfaces the program logic and every backend
// use, and the backends, each of which only its own folder and the build see
// (so the program logic, too, sees the platform only through the interfaces).
const std::set<std::string> kInterfaceFolders{"platform/console", "platform/files"};
const std::set<std::string> kBackendFolders{"platform/headless", "platform/posix", "platform/windows",
                                            "platform/window", "platform/browser"};

// Each host library's headers, by the start of their names, and the one
// folder that may include them.
struct HostLibrary {
  std::string header_start;
  std::string folder;
};
const std::vector<HostLibrary> kHostLibraries{
    {"SDL", "platform/window"},           {"emscripten", "platform/browser"},
    {"sys/xattr.h", "platform/posix"},    {"sys/file.h", "platform/posix"},
    {"dirent.h", "platform/posix"},       {"windows.h", "platform/windows"},
    {"shellapi.h", "platform/windows"},
};

// One line per include that breaks a rule, for the tree given.
using Rule = std::function<std::vector<std::string>(const SourceTree&)>;

// The complaint about one include of a file, or empty where it keeps the rule.
using IncludeCheck = std::function<std::string(const std::string& file, const Include& include)>;

std::vector<std::string> complaints(const SourceTree& tree, const IncludeCheck& check) {
  std::vector<std::string> broken;
  for (const auto& [file, source] : tree) {
    for (const Include& include : source.includes) {
      if (std::string complaint = check(file, include); !complaint.empty()) broken.push_back(complaint);
    }
  }
  return broken;
}

std::vector<std::string> includes_of_a_higher_layer(const SourceTree& tree) {
  return complaints(tree, [&](const std::string& file, const Include& include) {
    const bool higher =
        include.kind == '"' && tree.contains(include.name) && layer_of(include.name) > layer_of(file);
    return higher ? file + " includes the higher " + include.name : "";
  });
}

std::vector<std::string> backends_met_outside_their_folder(const SourceTree& tree) {
  return complaints(tree, [](const std::string& file, const Include& include) {
    const std::string folder = folder_of(include.name);
    const bool foreign = include.kind == '"' && kBackendFolders.contains(folder) && folder_of(file) != folder;
    return foreign ? file + " includes the backend's " + include.name : "";
  });
}

std::vector<std::string> host_libraries_outside_their_folder(const SourceTree& tree) {
  std::vector<std::string> broken = complaints(tree, [](const std::string& file, const Include& include) {
    for (const HostLibrary& library : kHostLibraries) {
      const bool foreign = folder_of(file) != library.folder;
      if (include.kind == '<' && include.name.starts_with(library.header_start) && foreign) {
        return file + " includes <" + include.name + ">, which belongs to " + library.folder;
      }
    }
    return std::string();
  });
  for (const auto& [file, source] : tree) {
    if (source.names_emscripten_macro && folder_of(file) != "platform/browser") {
      broken.push_back(file + " asks for __EMSCRIPTEN__: the build picks the browser's folder instead");
    }
    if (source.names_windows_macro && folder_of(file) != "platform/windows") {
      broken.push_back(file + " asks for _WIN32: the build picks the Windows folder instead");
    }
  }
  return broken;
}

std::string lines_of(const std::vector<std::string>& broken) {
  std::ostringstream text;
  for (const std::string& line : broken) text << line << "\n";
  return text.str();
}

TEST(SourceLayout, NoIncludeCycleAmongTheSourceFiles) {
  const auto graph = include_graph(sources());
  ASSERT_GT(graph.size(), 20u);
  EXPECT_EQ(chain_of(find_cycle(graph)), "");
}

TEST(SourceLayout, FinderSeesACycleThroughThreeFiles) {
  const std::map<std::string, std::set<std::string>> graph{
      {"a.h", {"b.h"}}, {"b.h", {"c.h"}}, {"c.h", {"a.h"}}, {"d.h", {"a.h"}}};
  EXPECT_EQ(find_cycle(graph), (std::vector<std::string>{"a.h", "b.h", "c.h", "a.h"}));
}

// A source with no header of its name (as posix_replace.cpp implements
// posix_save_paths.h) still carries its includes into the graph.
TEST(SourceLayout, FinderSeesACycleThroughASourceWithoutItsOwnHeader) {
  const SourceTree tree{
      {"p/paths.h", {}},
      {"p/replace.cpp", {{{'"', "p/paths.h"}, {'"', "p/system.h"}}}},
      {"p/system.h", {}},
      {"p/system.cpp", {{{'"', "p/system.h"}, {'"', "p/paths.h"}}}},
  };
  EXPECT_EQ(chain_of(find_cycle(include_graph(tree))), "p/paths.h -> p/system.h -> p/paths.h -> ");
}

TEST(SourceLayout, AProgramEntryWithoutAHeaderIsAUnitOfItsOwn) {
  const SourceTree tree{
      {"s/shell.h", {{{'"', "s/options.h"}}}},
      {"s/shell.cpp", {{{'"', "s/shell.h"}}}},
      {"s/options.h", {}},
      {"s/options.cpp", {{{'"', "s/options.h"}}}},
      {"s/main.cpp", {{{'"', "s/options.h"}, {'"', "s/shell.h"}}}},
  };
  EXPECT_EQ(units_of(tree, "s/main.cpp"), std::vector<std::string>{"s/main.h"});
  EXPECT_EQ(chain_of(find_cycle(include_graph(tree))), "");
}

struct RuleCase {
  const char* name;
  Rule rule;
  SourceTree breaking;  // a small tree that breaks the rule once
  const char* message;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class LayoutRule : public testing::TestWithParam<RuleCase> {};

TEST_P(LayoutRule, HoldsForTheSourceTree) { EXPECT_EQ(lines_of(GetParam().rule(sources())), ""); }

TEST_P(LayoutRule, SeesABreakingInclude) {
  const RuleCase& c = GetParam();
  EXPECT_EQ(lines_of(c.rule(c.breaking)), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LayoutRule,
    testing::Values(
        RuleCase{"NoFolderIncludesAHigherOne",
                 includes_of_a_higher_layer,
                 {{"platform/browser/browser_leave.cpp", {{{'"', "round/round_changes.h"}}}},
                  {"round/round_changes.h", {{{'"', "platform/console/services.h"}}}},
                  {"platform/console/services.h", {}}},
                 "platform/browser/browser_leave.cpp includes the higher round/round_changes.h\n"},
        RuleCase{"BackendsMeetOnlyThroughTheInterfaceFolders",
                 backends_met_outside_their_folder,
                 {{"platform/window/window_backend.cpp",
                   {{{'"', "platform/window/window_keys.h"}, {'"', "platform/headless/headless_backend.h"}}}},
                  {"platform/window/window_keys.h", {}},
                  {"shell/shell.cpp", {{{'"', "platform/console/services.h"}}}}},
                 "platform/window/window_backend.cpp includes the backend's "
                 "platform/headless/headless_backend.h\n"},
        RuleCase{"HostLibrariesStayInTheirFolders",
                 host_libraries_outside_their_folder,
                 {{"platform/window/window_video.cpp", {{{'<', "SDL.h"}}}},
                  {"platform/console/services.cpp", {{{'<', "SDL.h"}}, true}},
                  {"platform/posix/posix_replace.cpp", {{{'<', "sys/xattr.h"}}}},
                  {"platform/files/file.cpp", {{{'<', "windows.h"}}, false, true}},
                  {"platform/windows/windows_file.cpp", {{{'<', "windows.h"}}, false, true}}},
                 "platform/console/services.cpp includes <SDL.h>, which belongs to platform/window\n"
                 "platform/files/file.cpp includes <windows.h>, which belongs to platform/windows\n"
                 "platform/console/services.cpp asks for __EMSCRIPTEN__: the build picks the browser's "
                 "folder instead\n"
                 "platform/files/file.cpp asks for _WIN32: the build picks the Windows folder instead\n"}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// Every file of the platform sits in one of its folders.
TEST(SourceLayout, ThePlatformHasNoFileOfItsOwn) {
  for (const auto& [file, source] : sources()) {
    if (layer_of(file) != 0) continue;
    const std::string folder = folder_of(file);
    EXPECT_TRUE(kInterfaceFolders.contains(folder) || kBackendFolders.contains(folder)) << file;
  }
}

// The round code includes standard C++ headers and the program's own, never
// a header of the host system (<unistd.h>, <sys/stat.h>, ...).
TEST(SourceLayout, RoundCodeIncludesNoSystemHeader) {
  for (const auto& [file, source] : sources()) {
    if (!file.starts_with("round/")) continue;
    for (const Include& include : source.includes) {
      if (include.kind == '<') {
        EXPECT_EQ(include.name.find(".h"), std::string::npos) << file << " includes <" << include.name << ">";
      }
    }
  }
}

}  // namespace
