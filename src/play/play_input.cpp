// Mouse and keyboard: a click on the title starts a game, a drag pulls the
// ball in the sling, a release lets it go, and keys type the initials of a
// new high score.
#include <cstring>

#include "engine/dirty_grid.h"
#include "platform/game_folders.h"
#include "platform/services.h"
#include "play/primary_mode.h"
#include "shots/ball.h"

namespace {

// The mouse is captured during a drag, so it can report positions left of or
// above the window: 16-bit values above 32000 are negative.
int signedCoordinate(int v) {
  return v > 32000 ? v - 65536 : v;
}

// The ball cannot be pulled higher than this.
constexpr float kDragTopLimit = 300.0f;

}  // namespace

LResult PrimaryMode::handleMessage(const Message& msg) {
  switch (msg.message) {
    case WM_LBUTTONDOWN:
      services().setCapture();
      if (state == TITLE) {
        dirtyGrid.markScreen();
        startGame();
      } else if (state == PLAYING) {
        dragStartX = loWord(static_cast<std::uintptr_t>(msg.lParam));
        dragStartY = hiWord(static_cast<std::uintptr_t>(msg.lParam));
      }
      break;

    case WM_MOUSEMOVE: {
      int x = signedCoordinate(loWord(static_cast<std::uintptr_t>(msg.lParam)));
      int y = signedCoordinate(hiWord(static_cast<std::uintptr_t>(msg.lParam)));
      if (!slingBall || slingBall->launched || dragStartX == kNoDrag) break;
      slingBall->x = static_cast<float>(x - dragStartX) + kRestX;
      slingBall->y = static_cast<float>(y - dragStartY) + kRestHeight;
      if (slingBall->y < kDragTopLimit) slingBall->y = kDragTopLimit;
      break;
    }

    case WM_LBUTTONUP:
      if (slingBall) {
        slingBall->launched = 1;
        slingBall->vy = 0;
        slingBall->vx = 0;
        reloadTimer = kReloadFrames;
      }
      dragStartX = kNoDrag;
      services().releaseCapture();
      break;

    case WM_KEYUP:
      if (state == ENTER_INITIALS) typeInitial(static_cast<int>(msg.wParam & 0xFF));
      break;

    default:
      break;
  }
  return 0;
}

void PrimaryMode::typeInitial(int key) {
  std::size_t length = std::strlen(initials);
  if (key == VK_BACK) {
    if (length > 0) initials[length - 1] = 0;
  } else if (key == VK_RETURN) {
    if (length == 0) std::strcpy(initials, "-");
    NewHighScore entry{};
    std::memcpy(entry.before, highScores, sizeof entry.before);
    std::memcpy(entry.entry.initials, initials, sizeof entry.entry.initials);
    entry.entry.score = score;
    entry.entry.level = level;
    insertHighScore(highScores, initials, score, level);
    if (!highScoreFile.empty()) {
      makeDataFolder();  // the first save of a new player makes it
      if (keepNewHighScore) {
        keepNewHighScore(entry);
      } else {
        saveNewHighScore(highScoreFile, entry, {});
      }
    }
    returnToTitle();
  } else if (length < 3) {
    initials[length] = static_cast<char>(key);
    initials[length + 1] = 0;
  }
}
