// The size of the game's one window in client pixels: the back buffer, the
// dirty grid, the walls and the sling are all laid out on it.
#pragma once

constexpr int kScreenWidth = 288;
constexpr int kScreenHeight = 576;
