// The dialog box of the shipped layout on its own: the queue, the answers by
// button and by Escape, requests from outside, and a box missing widgets.
#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Widgets.hpp"
#include "game/GameBoot.hpp"
#include "ui/AlertBox.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Loads the shipped dialog into a scene of its own and steps it frame by frame, collecting the
// answers as text.
class AlertBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
    engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
    // Both sets of components are registered before the template is loaded, since the layout is
    // built from them.
    RegisterGameComponents(engine::ComponentRegistry::Global());
    engine::Scene::SetCurrent(&scene);
    const auto layout = engine::Resources::LoadTemplate("UI/AlertBox");
    ASSERT_TRUE(layout);
    box = scene.Instantiate(*layout).GetComponent<AlertBox>();
    ASSERT_TRUE(box);
    ASSERT_EQ(AlertBox::Instance(), box);
    // A tap of the key: down and up within the frame still reads as down.
    loop.pumpInput = [this] {
      // Feeds the key once for each request; clearing the flag keeps later frames free of input.
      if (!escape) return;
      engine::Input::Feed::KeyDown(engine::KeyCode::Escape);
      engine::Input::Feed::KeyUp(engine::KeyCode::Escape);
      escape = false;
    };
    Frames(1);
  }
  void TearDown() override {
    // The callback captures this fixture, and the current scene is one of its members, so neither
    // may stay in use past the test.
    loop.pumpInput = nullptr;
    engine::Input::Reset();
    engine::Scene::SetCurrent(nullptr);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.Step(1.0f / 60.0f);
  }
  // Arms the key and runs the one frame in which the box can see it.
  void Escape() {
    escape = true;
    Frames(1);
  }
  // Tells whether a button was pressed, so a test can stop when the widget is not there to be
  // pressed.
  bool Press(const char* name) { return engine::Widgets::PressByName(scene, name); }
  // Builds a handler that notes "tag:answer", which lets one list prove the order of answers as
  // well as their values.
  MessageBoxHandler Record(const std::string& tag) {
    return [this, tag](MessageBoxResponse r) {
      answers.push_back(tag + ":" +
                        (r == MessageBoxResponse::YES  ? "YES"
                         : r == MessageBoxResponse::NO ? "NO"
                                                       : "OK"));
    };
  }
  bool Shown(engine::Button* b) const { return b->sceneObject().activeSelf(); }

  engine::Scene scene;
  engine::FrameLoop loop{scene};
  AlertBox* box = nullptr;
  bool escape = false;
  std::vector<std::string> answers;
};

// Show only puts the message in the queue; the box opens in the next frame. Pressing a button
// closes it at once, without another frame. Only the title is put in capitals.
TEST_F(AlertBoxTest, AMessageIsDisplayedByTheNextFrameStepInCapitals) {
  AlertBox::Show("Are You Sure?", "Are you sure you want to quit?", MessageBoxType::YES_NO);
  EXPECT_FALSE(AlertBox::IsShowingDialog());
  EXPECT_FALSE(box->PanelParent->activeSelf());
  Frames(1);
  ASSERT_TRUE(AlertBox::IsShowingDialog());
  EXPECT_TRUE(box->PanelParent->activeSelf());
  EXPECT_EQ(box->titleLabelText->text, "ARE YOU SURE?");
  EXPECT_EQ(box->MainLabelText->text, "Are you sure you want to quit?");
  EXPECT_TRUE(Shown(box->YesButton));
  EXPECT_TRUE(Shown(box->NoButton));
  EXPECT_FALSE(Shown(box->OkButton));
  ASSERT_TRUE(Press("NoButton"));
  EXPECT_FALSE(AlertBox::IsShowingDialog());
  EXPECT_FALSE(box->PanelParent->activeSelf());
}

// Answering the first message opens the second within the same button press, so the panel never
// closes between them.
TEST_F(AlertBoxTest, QueuedMessagesFollowOneAnotherWithoutAGap) {
  AlertBox::Show("First", "one", MessageBoxType::YES_NO, Record("first"));
  AlertBox::Show("Second", "two", MessageBoxType::OK, Record("second"));
  Frames(1);
  EXPECT_EQ(box->MainLabelText->text, "one");
  ASSERT_TRUE(Press("YesButton"));
  // The next one is up at once, its buttons swapped.
  ASSERT_TRUE(AlertBox::IsShowingDialog());
  EXPECT_EQ(box->MainLabelText->text, "two");
  EXPECT_TRUE(box->PanelParent->activeSelf());
  EXPECT_TRUE(Shown(box->OkButton));
  EXPECT_FALSE(Shown(box->YesButton));
  ASSERT_TRUE(Press("OkButton"));
  EXPECT_EQ(answers, (std::vector<std::string>{"first:YES", "second:OK"}));
  EXPECT_FALSE(AlertBox::IsShowingDialog());
}

// The handler of A asks for C while B is already waiting. B must come next, and C must not be lost
// although it was added while an answer was being handled.
TEST_F(AlertBoxTest, AMessageAskedForByAnAnswerWaitsBehindTheQueue) {
  AlertBox::Show("A", "a", MessageBoxType::OK, [this](MessageBoxResponse) {
    answers.push_back("a");
    AlertBox::Show("C", "c", MessageBoxType::OK, Record("c"));
  });
  AlertBox::Show("B", "b", MessageBoxType::OK, Record("b"));
  Frames(1);
  ASSERT_TRUE(Press("OkButton"));
  EXPECT_EQ(box->MainLabelText->text, "b");
  ASSERT_TRUE(Press("OkButton"));
  EXPECT_EQ(box->MainLabelText->text, "c");
  ASSERT_TRUE(Press("OkButton"));
  EXPECT_EQ(answers, (std::vector<std::string>{"a", "b:OK", "c:OK"}));
}

struct EscapeCase {
  MessageBoxType type;
  const char* answer;
};
// Found by GoogleTest through its argument type, so a failing case is reported by its answer and
// not as raw bytes.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.answer; }

class AlertEscape : public AlertBoxTest, public testing::WithParamInterface<EscapeCase> {};

// The message is queued when the first Escape arrives, and the frame that opens it must not also
// answer it, or the player would never see it. The second Escape gives NO to a question and OK to
// a notice.
TEST_P(AlertEscape, AnswersTheRefusalOrTheAcknowledgement) {
  AlertBox::Show("Title", "message", GetParam().type, Record("x"));
  Escape();  // displayed in this frame's step, answered by a later one
  EXPECT_TRUE(answers.empty());
  Escape();
  EXPECT_EQ(answers, (std::vector<std::string>{std::string("x:") + GetParam().answer}));
  EXPECT_FALSE(AlertBox::IsShowingDialog());
}

INSTANTIATE_TEST_SUITE_P(Types, AlertEscape,
                         testing::Values(EscapeCase{MessageBoxType::YES_NO, "NO"},
                                         EscapeCase{MessageBoxType::OK, "OK"}));

// The first part becomes the title, the second the message, and further parts are dropped. Text
// without a hash has no message part, so nothing is queued.
TEST_F(AlertBoxTest, AnOutsideRequestIsSplitAtTheHashes) {
  box->ShowOkDialogFromExternalRequest("Error#No Internet Connection#ignored");
  Frames(1);
  ASSERT_TRUE(AlertBox::IsShowingDialog());
  EXPECT_EQ(box->titleLabelText->text, "ERROR");
  EXPECT_EQ(box->MainLabelText->text, "No Internet Connection");
  EXPECT_TRUE(Shown(box->OkButton));
  ASSERT_TRUE(Press("OkButton"));
  box->ShowOkDialogFromExternalRequest("no separator here");
  Frames(1);
  EXPECT_FALSE(AlertBox::IsShowingDialog());
  EXPECT_EQ(box->queued(), 0u);
}

// One missing button is enough to make the box unusable for every type, even OK, whose own button
// is still there. Callers get YES or OK inside Show itself, so whatever waits for the answer can
// go on.
TEST_F(AlertBoxTest, ABoxWithoutItsButtonsAnswersAtOnceWithTheAcceptingAnswer) {
  engine::CapturingLogSink log;
  box->YesButton = nullptr;
  AlertBox::Show("Are You Sure?", "quit?", MessageBoxType::YES_NO, Record("yn"));
  AlertBox::Show("Note", "ok?", MessageBoxType::OK, Record("ok"));
  // Has no handler, so the immediate answer must cope with there being nothing to call.
  AlertBox::Show("Note", "no answer wanted");
  EXPECT_EQ(answers, (std::vector<std::string>{"yn:YES", "ok:OK"}));
  EXPECT_TRUE(log.Contains("Show() - Could not show message box so invoking function"));
  // A frame later still nothing opens, which shows that the answered messages were not queued as
  // well.
  Frames(1);
  EXPECT_FALSE(AlertBox::IsShowingDialog());
  EXPECT_FALSE(box->PanelParent->activeSelf());
}

// Here the handler is not called at all, in contrast to a box that exists but lacks a button.
TEST_F(AlertBoxTest, WithoutABoxOnlyAWarningIsLogged) {
  scene.Destroy(box->sceneObject());
  // Lets the destruction take effect; box points to a dead component from here on and must not be
  // used.
  Frames(1);
  ASSERT_EQ(AlertBox::Instance(), nullptr);
  engine::CapturingLogSink log;
  AlertBox::Show("Title", "message", MessageBoxType::YES_NO, Record("x"));
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(log.Contains("Show() - _Instance is null!!!"));
  EXPECT_FALSE(AlertBox::IsShowingDialog());
}

}  // namespace
