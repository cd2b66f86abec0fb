/*
 * Runs scripts/check_floors under python3 on small temporary source trees and checks its exit
 * status and printed text. Each test builds a FloorTree from a floors text, writes files whose
 * include lines keep or break those floors, then calls Check. Output reads what the latest Check
 * left in out.txt, so Check has to run first.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace sv {
namespace {

// A small source tree with its own README floors, checked by the real script.
class FloorTree {
 public:
  explicit FloorTree(const std::string& floors) {
    // The closing fence is appended directly, so `floors` must end with a newline or the fence
    // would join its last line.
    Write("README.md", "# Tree\n\n## Layout\n\n```floors\n" + floors + "```\n");
  }
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::path full = dir_.Path() / path;
    std::filesystem::create_directories(full.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // script runs. Writing a path again replaces its content.
    std::ofstream(full) << text;
  }
  // The script's exit status.
  int Check() const {
    std::string command = std::string("python3 ") + STARVANE_SOURCE_DIR + "/scripts/check_floors " +
                          dir_.Path().string() + " > " + dir_.File("out.txt") + " 2>&1";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. A script ended by a signal gives -1,
    // which matches neither expected result.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const {
    std::ifstream in(dir_.File("out.txt"));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  testing::TempDir dir_;
};

// Floors rise from left to right; a comma puts folders on one floor, so run and shop may not
// include each other.
const char* kFloors =
    "layers: engine < game < apps\n"
    "engine: core < physics\n"
    "game: names < run, shop < scenes/screens < scenes\n";

TEST(CheckFloors, AcceptsIncludesOfLowerFloorsAndOwnFolder) {
  FloorTree tree(kFloors);
  tree.Write("engine/physics/world.h", "#include \"engine/core/scene.h\"\n");
  tree.Write("game/run/ship.cpp",
             "#include \"game/run/ship.h\"\n#include \"game/names/tags.h\"\n"
             "#include \"engine/physics/world.h\"\n");
  tree.Write("game/scenes/game_scene.cpp", "#include \"game/scenes/screens/menu.h\"\n");
  tree.Write("apps/main.cpp", "#include \"game/scenes/game_scene.h\"\n");
  EXPECT_EQ(tree.Check(), 0) << tree.Output();
}

TEST(CheckFloors, RejectsAnIncludeOfTheSameFloor) {
  FloorTree tree(kFloors);
  tree.Write("game/run/ship.cpp", "#include \"game/shop/ship_list.h\"\n");
  EXPECT_EQ(tree.Check(), 1);
  EXPECT_NE(tree.Output().find("game/run/ship.cpp:1"), std::string::npos) << tree.Output();
}

TEST(CheckFloors, RejectsAnIncludeUpward) {
  FloorTree tree(kFloors);
  tree.Write("game/scenes/screens/menu.cpp", "#include \"game/scenes/game_scene.h\"\n");
  // Blanks around # are legal, and the count of 2 below needs this line recognized as an include.
  tree.Write("engine/core/scene.h", "  #  include \"engine/physics/world.h\"\n");
  EXPECT_EQ(tree.Check(), 1);
  EXPECT_NE(tree.Output().find("2 include(s)"), std::string::npos) << tree.Output();
}

TEST(CheckFloors, RejectsALowerLayerIncludingAHigherOne) {
  FloorTree tree(kFloors);
  tree.Write("engine/core/scene.cpp", "#include \"game/names/tags.h\"\n");
  EXPECT_EQ(tree.Check(), 1) << tree.Output();
}

TEST(CheckFloors, RejectsAFolderOnNoFloor) {
  FloorTree tree(kFloors);
  // With no include in the file, the folder alone causes the failure.
  tree.Write("game/extras/thing.cpp", "int x;\n");
  EXPECT_EQ(tree.Check(), 1);
  EXPECT_NE(tree.Output().find("no floor"), std::string::npos) << tree.Output();
}

TEST(CheckFloors, LetsAnOpenDoorPassUntilItIsClosed) {
  FloorTree tree(std::string(kFloors) + "open: engine/core > engine/physics\n");
  tree.Write("engine/core/scene.h", "#include \"engine/physics/world.h\"\n");
  EXPECT_EQ(tree.Check(), 0) << tree.Output();
  // Once the include is gone, the leftover "open:" line is itself the error.
  tree.Write("engine/core/scene.h", "\n");
  EXPECT_EQ(tree.Check(), 1);
  EXPECT_NE(tree.Output().find("is closed now"), std::string::npos) << tree.Output();
}

}  // namespace
}  // namespace sv
