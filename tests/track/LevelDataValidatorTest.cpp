/*
 * Breaks a copy of the game's assets in one respect per case and checks that ValidateLevelData
 * reports it. Each entry of kFlaws pairs an edit with a fragment of the expected problem. The test
 * makes the copy, applies the edit, points the global resource root at the copy and runs the
 * validator; TearDown then puts the root back.
 */
#include "track/LevelDataValidator.hpp"

#include "../app/AssetCopy.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/Resources.hpp"
#include "game/GameBoot.hpp"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::json;

// Calls `edit` on every node of a template tree.
void EachNode(Json& node, const std::function<void(Json&)>& edit) {
  // The node comes before its children, so children that the edit changes or adds are visited as
  // edited.
  edit(node);
  if (node.contains("children")) {
    for (Json& child : node["children"]) EachNode(child, edit);
  }
}

bool HasBoxCollider(const Json& node) {
  // operator[] on a const Json must not be given an absent key, so its presence is tested first.
  if (!node.contains("components")) return false;
  for (const Json& c : node["components"]) {
    if (c.value("type", "") == "BoxCollider") return true;
  }
  return false;
}

// Gives every shape under the node named `group` one colour.
void Recolour(Json& root, const std::string& group, const std::string& colour) {
  EachNode(root, [&](Json& n) {
    // This return leaves only the lambda. The walk still goes on to the node's children, so the
    // group is found at any depth.
    if (n.value("name", "") != group) return;
    // The inner walk starts at the group itself, so shapes directly on it are dyed too.
    EachNode(n, [&](Json& part) {
      if (!part.contains("components")) return;
      for (Json& c : part["components"]) {
        if (c.value("type", "") == "Shape") c["color"] = colour;
      }
    });
  });
}

struct Flaw {
  // Names both the test and its asset copy, so it has to be unique and fit for a GoogleTest name.
  const char* name;
  std::function<void(const AssetCopy&)> makeIt;
  const char* problem;
};

const Flaw kFlaws[] = {
    {"Hoop",
     [](const AssetCopy& a) {
       a.Edit("JSON/LevelData/ServerData_tiles", [](Json& j) {
         // The braces build an array of one object, which replaces whatever obstacles the second
         // tile had.
         j["Tiles"][1]["Obstacles"] = Json::array({{{"type", "HOOP"}, {"locationNodes", {"0,0,0"}}}});
       });
     },
     "uses HOOP"},
    {"TutorialNameWithoutPrompt",
     [](const AssetCopy& a) {
       a.Edit("JSON/LevelData/ServerData_tiles", [](Json& j) {
         for (Json& t : j["Tiles"]) {
           if (t["Name"] == "Tutorial Introduction") t["Name"] = "Tutorial Introductions";
         }
       });
       // The segments have to follow the renaming. Otherwise they would name an unknown tile, and
       // that would be a different problem from the missing prompt.
       a.Edit("JSON/LevelData/ServerData_segments", [](Json& j) {
         for (Json& s : j["Segments"]) {
           for (Json& t : s["Tiles"]) {
             if (t == "Tutorial Introduction") t = "Tutorial Introductions";
           }
         }
       });
     },
     "tutorial tile \"Tutorial Introductions\" matches no tutorial prompt"},
    {"TransitionSegmentWithoutTransition",
     [](const AssetCopy& a) {
       a.Edit("JSON/LevelData/ServerData_tiles", [](Json& j) {
         for (Json& t : j["Tiles"]) {
           // Run is a valid type, so the file still parses and only the rule about transitions is
           // broken.
           if (t["Type"] == "AreaTransition") t["Type"] = "Run";
         }
       });
     },
     "has no AreaTransition tile"},
    {"NothingAtTheLowestStep",
     [](const AssetCopy& a) {
       a.Edit("JSON/LevelData/ServerData_segments", [](Json& j) {
         for (Json& s : j["Segments"]) {
           // Raises the start of each Park2 segment to 0.7, which leaves that location nothing to
           // offer at the slowest speeds.
           if (s.value("location", "") == "Park2") s["MinSpawnDistance"] = 0.7;
         }
       });
     },
     "location Park2 has no segment at the lowest speed step"},
    {"GroundMissing",
     [](const AssetCopy& a) {
       a.Edit("Environments/IceTheme/IceEnv1", [](Json& root) {
         EachNode(root, [](Json& n) {
           // The collider stays and only its layer changes, from 14 to 13, so the case shows that
           // the ground is recognised by layer.
           if (n.value("layer", 0) == 14 && HasBoxCollider(n)) n["layer"] = 13;
         });
       });
     },
     "environment \"Environments/IceTheme/IceEnv1\" has no ground collider"},
    {"SpringUntagged",
     [](const AssetCopy& a) {
       a.Edit("Obstacles/Ramp", [](Json& root) {
         EachNode(root, [](Json& n) {
           // The plate and its layer remain; only the tag is lost.
           if (n.value("tag", "") == "Spring") n["tag"] = "Untagged";
         });
       });
     },
     "obstacle Ramp (\"Obstacles/Ramp\") needs a plate on layer 16 tagged \"Spring\""},
    // The look of one end of a transition dyed another colour: a seam.
    {"TransitionEndsInOtherGround",
     [](const AssetCopy& a) {
       a.Edit("Environments/DesertTheme/DesertEnv5", [](Json& root) { Recolour(root, "LookTo", "#e8c27a"); });
     },
     "transition City2 -> Park2 (\"Environments/DesertTheme/DesertEnv5\") ends in other ground than "
     "\"Environments/ForestTheme/ForestEnv1\" begins with"},
    {"TransitionBeginsInOtherGround",
     [](const AssetCopy& a) {
       // The seam is at the other end this time, so the message names the environment before the
       // transition, not the one after it.
       a.Edit("Environments/IceTheme/IceEnv3", [](Json& root) { Recolour(root, "LookFrom", "#5fa83a"); });
     },
     "transition Park1 -> City1 (\"Environments/IceTheme/IceEnv3\") begins in other ground than "
     "\"Environments/IceTheme/IceEnv2\" ends with"},
    {"TypoInAComponentType",
     [](const AssetCopy& a) {
       a.Edit("Obstacles/Bench", [](Json& root) { root["components"].push_back({{"type", "BoxColider"}}); });
     },
     "unknown component type \"BoxColider\""},
};

class ValidatorFlaws : public testing::TestWithParam<Flaw> {
 protected:
  // Runs once before the first case and fills the global registry, so that in the typo case the
  // misspelt type is the one that stands out as unknown.
  static void SetUpTestSuite() {
    engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
    RegisterGameComponents(engine::ComponentRegistry::Global());
  }
  // Undoes the SetRoot of the test body, also when the case has failed, so that later tests do not
  // read the broken copy.
  void TearDown() override { engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources"); }
};

}  // namespace

TEST_P(ValidatorFlaws, AreReportedByName) {
  const Flaw& flaw = GetParam();
  AssetCopy assets(flaw.name);
  flaw.makeIt(assets);
  // ValidateLevelData takes no path, so the global root is what leads it to the copy. It has to be
  // set before the call.
  engine::Resources::SetRoot(assets.resources().string());
  const LevelDataReport report = ValidateLevelData();
  bool found = false;
  // One edit may cause several problems, so a single match is enough and the others are not
  // judged. The whole list is printed on failure.
  for (const std::string& p : report.problems) found = found || p.find(flaw.problem) != std::string::npos;
  EXPECT_TRUE(found) << Json(report.problems).dump(1);
}

INSTANTIATE_TEST_SUITE_P(Each, ValidatorFlaws, testing::ValuesIn(kFlaws),
                         [](const auto& p) { return std::string(p.param.name); });
