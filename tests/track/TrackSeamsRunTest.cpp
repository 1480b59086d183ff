// Long autopilot games over the shipped content: wherever two live cells
// meet, the ground of the first's far end goes on as the second's near end
// begins, through every area transition, revive and rebuild.
#include "bot/AutopilotDriver.hpp"
#include "bot/MenuPilot.hpp"
#include "core/GameConstants.hpp"
#include "fixtures/ShippedSceneFixture.hpp"
#include "game/GameBoot.hpp"
#include "track/CellGround.hpp"
#include "track/GameManager.hpp"
#include "track/stCell.hpp"
#include "world/KitManagedObject.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using End = CellGround::End;

// Counts the seams on the live track, one for each pair of neighbouring
// cells that comes to stand with mismatched ground (however long it stands).
class SeamWatch {
 public:
  using Strips = std::vector<CellGround::Strip>;

  void Look(const std::vector<std::unique_ptr<stCell>>& cells) {
    std::set<Pair> now;
    for (std::size_t i = 1; i < cells.size(); ++i) {
      const stCell& a = *cells[i - 1];
      const stCell& b = *cells[i];
      const KitManagedObject* modelA = a.CellModel();
      const KitManagedObject* modelB = b.CellModel();
      if (!modelA || !modelB || !modelA->templateObject() || !modelB->templateObject()) continue;
      const engine::Vector3 gap = b.CellPosition - a.CellPosition;
      if (std::fabs(gap.z - GameConstants::CellSpacing) > 0.01f || std::fabs(gap.x) > 0.01f) continue;
      ++pairsSeen;
      const Pair pair{&a, &b, modelA, modelB};
      now.insert(pair);
      if (standing_.count(pair)) continue;
      const Strips& farEnd = Ends(*modelA->templateObject()).second;
      const Strips& nearEnd = Ends(*modelB->templateObject()).first;
      // No ground found at an end would make every comparison pass.
      if (farEnd.empty() || nearEnd.empty()) ++bareEnds;
      if (!CellGround::Same(farEnd, nearEnd)) {
        ++seams;
        if (examples.size() < 5) {
          examples.push_back(modelA->templateObject()->name() + " -> " + modelB->templateObject()->name() +
                             " at z " + std::to_string(b.CellPosition.z));
        }
      }
    }
    standing_ = std::move(now);
  }

  long seams = 0;
  long bareEnds = 0;
  long pairsSeen = 0;
  std::vector<std::string> examples;

 private:
  using Pair = std::tuple<const stCell*, const stCell*, const KitManagedObject*, const KitManagedObject*>;

  // Near and far end of a template, worked out once.
  const std::pair<Strips, Strips>& Ends(const engine::SceneObject& model) {
    auto it = ends_.find(&model);
    if (it == ends_.end()) {
      it = ends_
               .emplace(&model, std::make_pair(CellGround::AtEnd(model, End::Near),
                                               CellGround::AtEnd(model, End::Far)))
               .first;
    }
    return it->second;
  }

  std::set<Pair> standing_;
  std::map<const engine::SceneObject*, std::pair<Strips, Strips>> ends_;
};

class TrackSeamsRun : public ShippedSceneFixture, public testing::WithParamInterface<std::uint64_t> {
 protected:
  TrackSeamsRun() : ShippedSceneFixture(GetParam()) {}
};

TEST_P(TrackSeamsRun, HalfAnHourOfAutopilotLeavesNoSeam) {
  AutopilotDriver pilot;
  // As the game's own autopilot plays: attention lapses end rides, so the
  // game is full of starts, revives, transitions and rebuilds.
  pilot.SetLapses({15.0f, 60.0f, 2600.0f});
  pilot.Attach(loop);
  MenuPilot menus;
  menus.Attach(loop, scene);
  bool failed = false;
  StartBootScene(scene, &failed);
  SeamWatch watch;
  int transitions = 0;
  enCellSubTheme theme = TempData::CurrentSubTheme;
  constexpr int kFrames = 60 * 1800;
  for (int frame = 0; frame < kFrames && !failed; ++frame) {
    loop.Step(1.0f / 60.0f);
    if (GameManager* gm = GameManager::Instance()) watch.Look(gm->m_cells);
    if (TempData::CurrentSubTheme != theme) {
      theme = TempData::CurrentSubTheme;
      ++transitions;
    }
  }
  menus.Detach();
  pilot.Detach();
  ASSERT_FALSE(failed);
  // The games went through many changes of scenery, on a track that was looked at.
  EXPECT_GT(transitions, 20);
  EXPECT_GT(watch.pairsSeen, 100000);
  EXPECT_EQ(watch.bareEnds, 0);
  EXPECT_EQ(watch.seams, 0) << testing::PrintToString(watch.examples);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TrackSeamsRun, testing::Values(11u, 12u),
                         [](const auto& p) { return "Seed" + std::to_string(p.param); });

}  // namespace
