// Mode changes carried out by the shell, and their two failure boxes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/dirty_grid.h"
#include "platform/headless/headless_services.h"
#include "resources/game_window.h"
#include "shell/mode_stack.h"
#include "shell/shell.h"

namespace {

// Records the calls the shell makes on its modes during a change and checks their order. A test
// makes one mode current, may queue another in nextMode, and then requests a push or pop, directly
// or from within a message. The old mode is left first, a popped one is then destroyed, and the
// mode that becomes current is entered last. When a mode is missing, the shell shows a box and
// posts quit. The journal, mode pointers and stack are globals, so the fixture resets them around
// each test.
std::vector<std::string> journal;

class RecordingMode : public GameMode {
 public:
  explicit RecordingMode(const char* name) : GameMode(7, name) {}
  // Logging the deletion lets a test see whether the shell destroyed a mode or kept it on the
  // stack.
  ~RecordingMode() override { journal.push_back(std::string("destroy ") + name); }
  int enter() override {
    journal.push_back(std::string("enter ") + name);
    return 0;
  }
  int leave() override {
    journal.push_back(std::string("leave ") + name);
    return 0;
  }
  LResult handleMessage(const Message& msg) override {
    // Other messages go unrecorded, so they cannot disturb the expected journal.
    if (msg.message == WM_PAINT) journal.push_back(std::string("message ") + name);
    // Zero means no request, leaving transition as it is.
    if (requestOnMessage) transition = requestOnMessage;
    return 0;
  }
  int requestOnMessage = 0;
};

class TransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Deleting leftover modes in TearDown adds destroy entries, so the journal must be emptied
    // before the next test.
    journal.clear();
    svc_.setWindowProc(windowProc);
    installServices(&svc_);
    nextMode = nullptr;
  }
  void TearDown() override {
    while (GameMode* m = modeStack.pop()) delete m;
    // The loop above deleted the modes left on the stack, so these pointers may dangle until
    // cleared.
    currentMode = nullptr;
    nextMode = nullptr;
    installServices(nullptr);
  }
  // Sets the stack top and currentMode together without calling enter, so a journal begins with
  // the change under test. The stack's modes are deleted by a pop or by TearDown, not by the test.
  RecordingMode* pushCurrent(const char* name) {
    auto* m = new RecordingMode(name);
    modeStack.push(m);
    currentMode = m;
    return m;
  }
  // The mode the next change brings in.
  static RecordingMode* queueNext(const char* name) {
    auto* m = new RecordingMode(name);
    nextMode = m;
    return m;
  }
  // The running mode asks for a change, which the shell then carries out.
  static void request(GameMode* mode, int transition) {
    mode->transition = transition;
    applyTransition();
  }
  static bool wholeScreenMarked() {
    for (int i = 0; i < DirtyGrid::kTiles; ++i) {
      const TileRect& t = dirtyGrid.tile(dirtyGrid.currentBuffer, i);
      if (t.left != 0 || t.top != 0 || t.right != 32 || t.bottom != 32) return false;
    }
    return true;
  }
  // Run before the request, so that marks found afterwards come from the change itself.
  void clearMarks() {
    for (int i = 0; i < 3; ++i) dirtyGrid.rotate();
  }

  HeadlessServices svc_{gameWindow()};
};

TEST_F(TransitionTest, PushWithoutNextModeShowsTheBoxAndReentersTheSameMode) {
  RecordingMode* a = pushCurrent("a");
  clearMarks();
  request(a, TRANSITION_PUSH);
  EXPECT_EQ(journal, (std::vector<std::string>{"leave a", "enter a"}));
  ASSERT_EQ(svc_.messageBoxes().size(), 1u);
  EXPECT_EQ(svc_.messageBoxes()[0], "Game Failure: No new game mode; expected one!");
  EXPECT_EQ(currentMode, a);
  // The failed push clears the request, unlike a successful one, which leaves it set on the
  // covered mode.
  EXPECT_EQ(a->transition, 0);
  EXPECT_TRUE(wholeScreenMarked());
  EXPECT_TRUE(svc_.quitPosted());
}

TEST_F(TransitionTest, PushPutsNextModeOnTop) {
  RecordingMode* a = pushCurrent("a");
  RecordingMode* b = queueNext("b");
  request(a, TRANSITION_PUSH);
  // No destroy entry: the covered mode stays alive under the new one.
  EXPECT_EQ(journal, (std::vector<std::string>{"leave a", "enter b"}));
  EXPECT_EQ(currentMode, b);
  EXPECT_EQ(a->transition, TRANSITION_PUSH) << "the mode under the new one keeps its request";
  EXPECT_TRUE(svc_.messageBoxes().empty());
}

TEST_F(TransitionTest, PopOfTheOnlyModeLeavesNoModeAndQuits) {
  RecordingMode* a = pushCurrent("a");
  request(a, TRANSITION_POP);
  // The pop deletes the mode, so a must not be used after the request.
  EXPECT_EQ(journal, (std::vector<std::string>{"leave a", "destroy a"}));
  ASSERT_EQ(svc_.messageBoxes().size(), 1u);
  EXPECT_EQ(svc_.messageBoxes()[0], "Game Failure: No game mode on stack; expected one!");
  EXPECT_EQ(currentMode, nullptr);
  EXPECT_TRUE(svc_.quitPosted());
}

TEST_F(TransitionTest, PopWithNextModeReplacesTheMode) {
  RecordingMode* a = pushCurrent("a");
  RecordingMode* b = queueNext("b");
  request(a, TRANSITION_POP);
  // The old mode is destroyed before the new one is entered, so enter cannot rely on it.
  EXPECT_EQ(journal, (std::vector<std::string>{"leave a", "destroy a", "enter b"}));
  EXPECT_EQ(currentMode, b);
  EXPECT_EQ(nextMode, b) << "a change does not clear nextMode";
  EXPECT_TRUE(svc_.messageBoxes().empty());
}

TEST_F(TransitionTest, OtherValuesAreIgnoredAndStaySet) {
  RecordingMode* a = pushCurrent("a");
  // 5 is neither push nor pop, so no mode is left or entered.
  request(a, 5);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(a->transition, 5);
  EXPECT_EQ(currentMode, a);
}

TEST_F(TransitionTest, RequestFromAMessageIsCarriedOutBeforeTheShellHandlesIt) {
  RecordingMode* a = pushCurrent("a");
  RecordingMode* b = queueNext("b");
  a->requestOnMessage = TRANSITION_PUSH;
  clearMarks();
  windowProc(Message{WM_PAINT, 0, 0});
  // The change is complete when windowProc returns, and the paint message reached only the old
  // mode.
  EXPECT_EQ(journal, (std::vector<std::string>{"message a", "leave a", "enter b"}));
  EXPECT_EQ(currentMode, b);
}

}  // namespace
