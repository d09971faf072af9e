// The pictures the game reads from its folder, each named once: the game
// asks for them by these names, the art generator draws one file of each
// name, and the build reads this table (the quoted .bmp names below) for the
// files it makes.
#pragma once

namespace art {

inline constexpr const char kBackground[] = "spaceback1.bmp";
inline constexpr const char kTitle[] = "title.bmp";
inline constexpr const char kShot[] = "shot.bmp";
inline constexpr const char kMassiveShot[] = "shot-massive.bmp";
inline constexpr const char kFreezeShot[] = "shot-freeze.bmp";
inline constexpr const char kNukeShot[] = "shot-nuke.bmp";
inline constexpr const char kExplosiveShot[] = "shot-explo.bmp";
inline constexpr const char kFragShot[] = "shot-frag.bmp";
inline constexpr const char kFragment[] = "shot-fragment.bmp";
inline constexpr const char kPellet[] = "shot-pellet.bmp";
inline constexpr const char kSmoke[] = "smoke.bmp";

// Every picture, in the order the generator draws them.
inline constexpr const char* kAll[] = {kBackground, kTitle,    kShot,          kMassiveShot,
                                       kFreezeShot, kNukeShot, kExplosiveShot, kFragShot,
                                       kFragment,   kPellet,   kSmoke};

}  // namespace art
