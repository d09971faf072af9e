// The frame's picture: background restored where last frame drew, the objects
// in play, the texts of the current state, the pause notice and the sparks
// over everything.
#include <cstdio>

#include "enemies/enemy_ship.h"
#include "engine/dirty_grid.h"
#include "engine/screen.h"
#include "play/play_globals.h"
#include "play/primary_mode.h"
#include "play/tenths_text.h"
#include "resources/art_names.h"
#include "shell/shell_globals.h"
#include "shots/ball.h"
#include "shots/shot_type.h"

namespace {

constexpr Colour kGreenText = rgb(200, 255, 200);
constexpr Colour kBlueText = rgb(200, 200, 255);
constexpr Colour kRedText = rgb(255, 200, 200);
constexpr Colour kCyanText = rgb(200, 255, 255);
constexpr Colour kGreyText = rgb(200, 200, 200);

// Painted where the background picture would go when it is missing.
constexpr std::uint32_t kEmptySpacePixel = 0x000000;

// Draws through dirtyGrid instead of straight on the canvas, so the area is marked and the
// background is put back under it in the next frame.
void text(Canvas& canvas, const Font* font, const char* s, HalfOpenRect rect, Colour colour,
          unsigned format) {
  if (!font) return;  // the shell has not made its fonts (tests without text)
  dirtyGrid.drawText(canvas, *font, s, rect, colour, format);
}

// Maps any index onto the ten rainbow pens, starting four along: 6 gives pen 0. The second + 10
// and % 10 are for negative indexes, whose remainder is negative in C++: -7 gives -3, then 7.
const Pen* rainbowPen(int index) {
  return rainbowPens[((index + 4) % 10 + 10) % 10];
}

}  // namespace

void drawPauseNotice(Canvas& canvas) {
  text(canvas, fontVerdana30, "PAUSED", {0, 240, kScreenWidth, 307}, kBlueText, DT_CENTER);
}

void PrimaryMode::drawBackground(Canvas& canvas) {
  int w = 0;
  int h = 0;
  if (background && background->frameCount > 0) {
    w = background->frames[0].width();
    h = background->frames[0].height();
  }
  // Width and height stay 0 when the picture or its frames are missing. Besides choosing the
  // fallback, this test protects the tiling loops below, which would never end with a step of 0.
  if (w <= 0 || h <= 0) {
    // No usable picture: clear what last frame drew, so nothing leaves trails.
    static const std::uint32_t pixel = kEmptySpacePixel;
    // A one-pixel image stretched over each rectangle fills it with the plain colour.
    ImageView dark{&pixel, 1, 1};
    const HalfOpenRect one{0, 0, 1, 1};
    for (const HalfOpenRect& r : dirtyGrid.restoreRects(nullptr)) canvas.drawImage(dark, r, one);
    return;
  }
  // Repeats the picture from the top left corner until the screen is covered, so a picture smaller
  // than the screen works too.
  for (int x = 0; x < kScreenWidth; x += w) {
    for (int y = 0; y < kScreenHeight; y += h) background->drawDirty(canvas, x, y, 0);
  }
}

// Later steps paint over earlier ones, so the order of the calls is the layering: background,
// targets, effects, texts, pause notice, sparks. The list walks keep their position in the list
// itself, so nothing called inside a loop may start another walk of the same list.
void PrimaryMode::draw(Canvas& canvas) {
  dirtyGrid.resetClip();
  drawBackground(canvas);

  for (NamedObject* n = targetList.first(); n; n = targetList.next()) {
    auto* obj = static_cast<GameObject*>(n);
    if (obj->category == CAT_SHIP) {
      auto* ship = static_cast<EnemyShip*>(obj);
      // A ship a freezer ball stopped shows in blue.
      ship->drawHull(canvas, ship->speed > 0 ? redPen : bluePen, rainbowPen(ship->hullIndex()));
    } else if (obj->category == CAT_ARMORED_SHIP) {
      auto* ship = static_cast<EnemyShip*>(obj);
      ship->drawHull(canvas, yellowPen, rainbowPen(ship->hullIndex()));
    } else if (obj->category == CAT_POWERUP || obj->category == CAT_SLIDEOUT) {
      obj->draw(canvas);
    }
  }

  for (NamedObject* n = effectList.first(); n; n = effectList.next())
    static_cast<GameObject*>(n)->draw(canvas);

  switch (state) {
    case TITLE:
      drawTitleTexts(canvas);
      break;
    case PLAYING:
      drawPlayingTexts(canvas);
      break;
    case GAME_OVER:
      text(canvas, fontVerdana30, "GAME OVER", {0, 340, kScreenWidth, 407}, kBlueText, DT_CENTER);
      break;
    case ENTER_INITIALS:
      drawInitialsTexts(canvas);
      break;
    default:
      break;
  }

  if (paused) drawPauseNotice(canvas);

  // The table's entries are null unless createSharedPensAndEmitters has run. The constructor sees
  // to that, and the loop relies on it without a test.
  LineEmitter* const* emitters = allEmitters();
  for (int i = 0; i < kEmitterCount; ++i) emitters[i]->draw(canvas);
}

// Stands in for draw where no picture is made, keeping up the changes to game state that drawing
// brings with it. A new side effect in draw needs its counterpart here, or play would depend on
// which frames are drawn.
void PrimaryMode::keepDrawingEffects() {
  // The objects draw calls, in its order.
  for (NamedObject* n = targetList.first(); n; n = targetList.next()) {
    auto* obj = static_cast<GameObject*>(n);
    if (obj->category == CAT_POWERUP || obj->category == CAT_SLIDEOUT) obj->keepDrawingEffects();
  }
  for (NamedObject* n = effectList.first(); n; n = effectList.next())
    static_cast<GameObject*>(n)->keepDrawingEffects();
  // updateTargets scores dead ships with sharpshooterPercent, so it has to be refreshed here just
  // as drawPlayingTexts refreshes it.
  if (state == PLAYING) workOutSharpshooter();
}

// The limit of ten shots also keeps the divisor above zero. Until it is reached the percentage
// stays at the 0 set by startGame, which means a multiplier of 1. With 8 hits and 2 misses in 10
// shots the result is 60, a multiplier of 3.
bool PrimaryMode::workOutSharpshooter() {
  if (shotsFired < 10) return false;
  sharpshooterPercent = accuracyPercent(shotHits, shotsMissed, shotsFired);
  return true;
}

void PrimaryMode::drawTitleTexts(Canvas& canvas) {
  if (ArtObject* title = dirtyGrid.getArt(art::kTitle)) title->drawDirty(canvas, 0, 20, 0);

  text(canvas, fontArial16, "High Scores", {0, 170, kScreenWidth, 190}, kGreenText, DT_CENTER);
  text(canvas, fontArial16, "INITIALS", {0, 200, 76, 220}, kBlueText, DT_RIGHT);
  text(canvas, fontArial16, "SCORE", {124, 200, kScreenWidth, 220}, kBlueText, DT_LEFT);
  text(canvas, fontArial16, "LEVEL", {164, 200, 258, 220}, kBlueText, DT_RIGHT);
  char buffer[64];
  for (int r = 0; r < kHighScoreRows; ++r) {
    const HighScoreRow& row = highScores[r];
    // Rows are 20 pixels apart: row 0 spans 218 to 238 and row 9 spans 398 to 418.
    int top = 218 + 20 * r;
    int bottom = 238 + 20 * r;
    std::snprintf(buffer, sizeof buffer, "%s", row.initials);
    text(canvas, fontArial16, buffer, {0, top, 76, bottom}, kGreyText, DT_RIGHT);
    // Scores are held in tens, so a literal 0 follows the six padded digits: 1600 shows as
    // 0016000.
    std::snprintf(buffer, sizeof buffer, "%06ld0", static_cast<long>(row.score));
    text(canvas, fontArial16, buffer, {124, top, kScreenWidth, bottom}, kGreyText, DT_LEFT);
    std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(row.level));
    text(canvas, fontArial16, buffer, {164, top, 258, bottom}, kGreyText, DT_RIGHT);
  }
  text(canvas, fontArial16, "Click mouse to start playing", {0, 540, kScreenWidth, 607}, kGreenText,
       DT_CENTER);
}

void PrimaryMode::drawPlayingTexts(Canvas& canvas) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "Score: %06ld0", static_cast<long>(score));
  text(canvas, fontArial16, buffer, {30, 546, kScreenWidth, 573}, kGreenText, DT_LEFT);
  std::snprintf(buffer, sizeof buffer, "Level: %ld", static_cast<long>(level));
  text(canvas, fontArial16, buffer, {0, 546, 258, 573}, kGreenText, DT_RIGHT);

  // stateTimer restarts at 0 with the game and stands still while paused. The two hints share one
  // rectangle, so their time spans must not overlap.
  if (stateTimer < 400) {
    text(canvas, fontArial16, "Click, drag, and release to\nfire the ball like a slingshot.",
         {0, 340, kScreenWidth, 407}, kBlueText, DT_CENTER);
  }
  if (stateTimer > 500 && stateTimer < 800) {
    text(canvas, fontArial16, "Don't let the enemy ships\nreach your slingshot!",
         {0, 340, kScreenWidth, 407}, kRedText, DT_CENTER);
  }

  // The count includes the ball waiting in the sling.
  bool specialWaiting = !slingBall || slingBall->shotType() != SHOT_PLAIN;
  // reloadSling takes a special ball off the count as it loads it, hence the + 1 below: with 3
  // left, loading one leaves 2 and the text still says 3. An empty sling counts as waiting, so the
  // number drops when the next ball is loaded, not on release. The range test keeps the name
  // lookup inside its array.
  if (specialShotsLeft >= 0 && specialWaiting && specialShotType >= 0 &&
      specialShotType < kShotTypeCount) {
    std::snprintf(buffer, sizeof buffer, "%s: %d", shotTypeNames[specialShotType],
                  specialShotsLeft + 1);
    text(canvas, fontVerdana30, buffer, {0, 496, kScreenWidth, 544}, kCyanText, DT_CENTER);
  }

  if (workOutSharpshooter()) {
    // Always at least "0.0", so the "%3.1f" width adds no padding.
    char percent[48];
    formatTenths(percent, sizeof percent, sharpshooterPercent);
    int length = std::snprintf(buffer, sizeof buffer, "Sharpshooter: %s%%", percent);
    // Below 25 % the multiplier is 1 and is not shown. The length test makes sure the first text
    // was written whole, so the second starts inside the buffer: 62.5 gives "Sharpshooter: 62.5%
    // 3X MULT".
    if (sharpshooterPercent >= 25.0f && length > 0 && length < static_cast<int>(sizeof buffer)) {
      std::snprintf(buffer + length, sizeof buffer - length, "   %dX MULT",
                    accuracyMultiplier(sharpshooterPercent));
    }
    text(canvas, fontArial16, buffer, {0, 476, kScreenWidth, 496}, kCyanText, DT_CENTER);
  }
}

void PrimaryMode::drawInitialsTexts(Canvas& canvas) {
  text(canvas, fontArial16, "You made a high score!\nType in your initials and\npress ENTER:",
       {0, 340, kScreenWidth, 407}, kGreenText, DT_CENTER);
  // Room for three initials, the cursor and the closing NUL. For stateTimer 0 to 4 the cursor is
  // hidden, for 5 to 9 it shows, and so on.
  char buffer[16];
  // A cursor blinking 5 frames on, 5 off.
  std::snprintf(buffer, sizeof buffer, (stateTimer / 5) % 2 ? "%s_" : "%s", initials);
  text(canvas, fontArial16, buffer, {100, 410, kScreenWidth, 430}, kGreenText, DT_LEFT);
}
