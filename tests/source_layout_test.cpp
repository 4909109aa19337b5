// The shape of the source tree: the files of src/ include each other without
// a cycle, and the round code reaches the disk only through the platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSources = fs::path(ROUNDEDIT_SOURCE_DIR) / "src";

// The #include lines of a file, quoted ("...") or angled (<...>).
std::vector<std::pair<char, std::string>> includes_of(const fs::path& file) {
  static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<std::pair<char, std::string>> found;
  std::ifstream in(file);
  std::string line;
  std::smatch match;
  while (std::getline(in, line)) {
    if (std::regex_search(line, match, include_line)) found.emplace_back(match[1].str()[0], match[2]);
  }
  return found;
}

std::vector<fs::path> source_files(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) files.push_back(entry.path());
  }
  return files;
}

// Each file of src/ (as "round/file_layer.h") and the files of src/ it
// includes. A .cpp stands for its header's unit: "x.cpp" includes "x.h",
// and whoever includes "x.h" reaches what "x.cpp" includes, so a call from
// one source into another that calls back shows as a cycle too.
std::map<std::string, std::set<std::string>> include_graph() {
  std::map<std::string, std::set<std::string>> graph;
  for (const fs::path& file : source_files(kSources)) {
    fs::path unit = fs::relative(file, kSources);
    unit.replace_extension(".h");
    std::set<std::string>& edges = graph[unit.string()];
    for (const auto& [kind, name] : includes_of(file)) {
      if (kind == '"' && fs::exists(kSources / name) && name != unit.string()) edges.insert(name);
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

TEST(SourceLayout, NoIncludeCycleAmongTheSourceFiles) {
  const auto graph = include_graph();
  ASSERT_GT(graph.size(), 20u);
  std::string chain;
  for (const std::string& file : find_cycle(graph)) chain += file + " -> ";
  EXPECT_EQ(chain, "");
}

TEST(SourceLayout, FinderSeesACycleThroughThreeFiles) {
  const std::map<std::string, std::set<std::string>> graph{
      {"a.h", {"b.h"}}, {"b.h", {"c.h"}}, {"c.h", {"a.h"}}, {"d.h", {"a.h"}}};
  EXPECT_EQ(find_cycle(graph), (std::vector<std::string>{"a.h", "b.h", "c.h", "a.h"}));
}

// The round code includes standard C++ headers and the program's own, never
// a header of the host system (<unistd.h>, <sys/stat.h>, ...).
TEST(SourceLayout, RoundCodeIncludesNoSystemHeader) {
  for (const fs::path& file : source_files(kSources / "round")) {
    for (const auto& [kind, name] : includes_of(file)) {
      if (kind == '<') {
        EXPECT_EQ(name.find(".h"), std::string::npos) << file.filename() << " includes <" << name << ">";
      }
    }
  }
}

}  // namespace
