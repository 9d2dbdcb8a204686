// The engine's modules and the game's subsystems stand in layers: no folder includes one that
// includes it back, however long the way round, and the CMake targets agree. The engine includes
// nothing of the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads the include lines and the game_module calls under the source root, turns each set into a
// directed graph, and fails when a graph has a cycle. Includes are reduced to layers by LayerOf,
// while target names are taken straight from the CMake text. Both kinds of edge go through
// Graph::Add, which keeps a reason that FindCycle later prints for each step. The engine test
// reads the include edges directly, and the last test runs the finder on a small graph made by
// hand.
const fs::path kRoot = GAME_SOURCE_DIR;

// "engine/core", "game/runner", "game/levels/stack"; empty for files outside the layers.
std::string LayerOf(const std::string& path) {
    std::vector<std::string> parts;
    for (const auto& p : fs::path(path)) parts.push_back(p.string());
    // "engine/core/Core.h" has three parts and gives "engine/core"; "game/GameTypes.h" has two, so
    // it belongs to no layer and its includes add no edges.
    if (parts.size() < 3 || (parts[0] != "engine" && parts[0] != "game")) return {};
    // These folders are split one level deeper: a file in game/levels/stack gives
    // "game/levels/stack", one directly in game/levels gives nothing.
    if (parts[0] == "game" && (parts[1] == "levels" || parts[1] == "endings"))
        return parts.size() > 3 ? parts[0] + "/" + parts[1] + "/" + parts[2] : std::string();
    return parts[0] + "/" + parts[1];
}

// Each edge needs an entry in `example`, since FindCycle reads it with at(), which throws when it
// is missing. The ordered containers make the search order repeatable.
struct Graph {
    std::map<std::string, std::set<std::string>> edges;
    std::map<std::pair<std::string, std::string>, std::string> example;  // one reason for each edge

    void Add(const std::string& from, const std::string& to, const std::string& why) {
        // Files of one layer include each other freely; kept as an edge, that would count as a
        // cycle.
        if (from == to) return;
        edges[from].insert(to);
        // emplace keeps the first reason and ignores later ones for the same edge.
        example.emplace(std::make_pair(from, to), why);
    }

    // One cycle as "a -> b -> a", with a reason for each step, or nothing.
    std::optional<std::string> FindCycle() const {
        std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
        // Holds the nodes in state 1, in the order they were entered.
        std::vector<std::string> path;
        std::optional<std::string> found;
        std::function<void(const std::string&)> visit = [&](const std::string& node) {
            state[node] = 1;
            path.push_back(node);
            if (auto it = edges.find(node); it != edges.end())
                for (const std::string& next : it->second) {
                    if (found) break;
                    // An edge to a node still on the path closes a cycle; a node in state 2 was
                    // searched already and is skipped.
                    if (state[next] == 1) {
                        std::string text;
                        // Nodes before `next` only lead to the cycle and are left out: path x, a,
                        // b with next a prints a -> b and b -> a.
                        auto start = std::find(path.begin(), path.end(), next);
                        for (auto p = start; p != path.end(); ++p) {
                            const std::string& to = (p + 1 == path.end()) ? next : *(p + 1);
                            text += *p + " -> " + to + "   (" + example.at({*p, to}) + ")\n";
                        }
                        found = text;
                    } else if (state[next] == 0) {
                        visit(next);
                    }
                }
            path.pop_back();
            state[node] = 2;
        };
        // Each node with outgoing edges is tried, because the graph may fall into separate parts.
        for (const auto& [node, _] : edges)
            if (!found && state[node] == 0) visit(node);
        return found;
    }
};

Graph IncludeGraph() {
    Graph g;
    const std::regex include(R"re(^\s*#\s*include\s*"((engine|game)/[^"]+)")re");
    for (const char* top : {"engine", "game"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / top)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp" && ext != ".inl") continue;
            // LayerOf needs the path to begin with "engine" or "game", which an absolute path
            // would not.
            const std::string file = fs::relative(entry.path(), kRoot).generic_string();
            const std::string from = LayerOf(file);
            std::ifstream in(entry.path());
            int lineNo = 0;
            for (std::string line; std::getline(in, line);) {
                ++lineNo;
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string to = LayerOf(m[1]);
                if (!from.empty() && !to.empty()) g.Add(from, to, file + ":" + std::to_string(lineNo));
            }
        }
    }
    return g;
}

// game_module(NAME ... DEPS a b c) in every CMakeLists.txt of the engine and the game.
Graph TargetGraph() {
    Graph g;
    // The list ends at the first closing parenthesis and may span several lines.
    const std::regex call(R"(game_module\s*\(([^)]*)\))");
    for (const char* top : {"engine", "game"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / top)) {
            if (entry.path().filename() != "CMakeLists.txt") continue;
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Comments go first: a ")" in one would end the match early, and its words could pass
            // for dependencies.
            text = std::regex_replace(text, std::regex("#[^\n]*"), "");
            for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
                std::istringstream words((*it)[1].str());
                std::string name, word;
                words >> name;
                bool inDeps = false;
                while (words >> word) {
                    // The keywords switch the mode, so "x SOURCES a.cpp DEPS y" adds only x -> y.
                    if (word == "SOURCES" || word == "DEPS") {
                        inDeps = word == "DEPS";
                        continue;
                    }
                    if (inDeps && word.find("::") == std::string::npos)
                        g.Add(name, word, fs::relative(entry.path(), kRoot).generic_string());
                }
            }
        }
    }
    return g;
}

TEST(Layers, NoFolderIncludesOneThatIncludesItBack) {
    const Graph g = IncludeGraph();
    // An empty graph has no cycle, so without this check a wrong root would pass.
    ASSERT_GT(g.edges.size(), 10u) << "the sources were not found under " << kRoot;
    const std::optional<std::string> cycle = g.FindCycle();
    // The message is built only on failure, so `cycle` is dereferenced only when it holds a value.
    EXPECT_FALSE(cycle) << "include cycle:\n" << *cycle;
}

TEST(Layers, NoTargetDependsOnOneThatDependsOnIt) {
    const Graph g = TargetGraph();
    ASSERT_GT(g.edges.size(), 10u) << "no game_module calls found under " << kRoot;
    const std::optional<std::string> cycle = g.FindCycle();
    EXPECT_FALSE(cycle) << "target cycle:\n" << *cycle;
}

TEST(Layers, TheEngineIncludesNothingOfTheGame) {
    const Graph g = IncludeGraph();
    for (const auto& [from, tos] : g.edges)
        for (const std::string& to : tos)
            if (from.rfind("engine/", 0) == 0) EXPECT_NE(to.rfind("game/", 0), 0u) << g.example.at({from, to});
}

// The finder itself: a fixture with a cycle three folders long.
TEST(Layers, ACycleIsFoundWithItsWayRound) {
    Graph g;
    g.Add("game/a", "game/b", "a.cpp:1");
    g.Add("game/b", "game/c", "b.cpp:2");
    g.Add("game/c", "game/a", "c.cpp:3");
    // A dead end beside the cycle: game/d has no entry in `edges`.
    g.Add("game/c", "game/d", "c.cpp:4");
    const std::optional<std::string> cycle = g.FindCycle();
    ASSERT_TRUE(cycle);
    EXPECT_NE(cycle->find("game/c -> game/a   (c.cpp:3)"), std::string::npos) << *cycle;
    // What remains is a -> b -> c -> d, which the finder must walk to its end without reporting
    // anything.
    g.edges["game/c"].erase("game/a");
    EXPECT_FALSE(g.FindCycle());
}

}  // namespace
