// The shell's resources as data: the window's title and class name, the menu
// bar, the accelerators and the About box. Front ends build their window from
// these tables (game_window.h gathers them into a WindowDescription); ids are
// the resource and command ids the game uses.
#pragma once

#include <iterator>

#include "engine/screen.h"
#include "platform/window_description.h"

namespace res {

constexpr int kMenuId = 109;
constexpr int kAcceleratorsId = 109;
constexpr int kAboutDialogId = 103;
constexpr int kLargeIconId = 107;
constexpr int kSmallIconId = 108;
constexpr int kClassNameStringId = 109;

constexpr int kCommandAbout = 104;
constexpr int kCommandToggleSound = 32773;

constexpr const char* kWindowTitle = "Kembrik   by Velmora";
constexpr const char* kWindowClassName = "KEMBRIK";
constexpr int kWindowX = 100;
constexpr int kWindowY = 10;

// '&' marks the mnemonic of a popup or an item, as in the original resource.
struct MenuItem {
  const char* text;
  int command;
};
struct MenuPopup {
  const char* text;
  const MenuItem* items;
  int itemCount;
};

inline constexpr MenuItem kOptionsItems[] = {{"Toggle Sound on/off", kCommandToggleSound}};
inline constexpr MenuItem kHelpItems[] = {{"&About ...", kCommandAbout}};
inline constexpr MenuPopup kMenuBar[] = {
    {"&Options", kOptionsItems, static_cast<int>(std::size(kOptionsItems))},
    {"&Help", kHelpItems, static_cast<int>(std::size(kHelpItems))},
};
constexpr int kMenuPopupCount = static_cast<int>(std::size(kMenuBar));

// Alt with a typed character gives a command.
struct Accelerator {
  char character;
  int command;
};
inline constexpr Accelerator kAccelerators[] = {{'?', kCommandAbout}, {'/', kCommandAbout}};

// The About box, in dialog units (font "System" 8 points).
using ::DialogRect;
constexpr const char* kAboutTitle = "About";
constexpr DialogRect kAboutBox = {22, 17, 230, 114};
constexpr DialogRect kAboutIcon = {14, 9, 20, 20};
constexpr DialogRect kAboutNameText = {53, 5, 119, 18};  // centred, no '&' processing
constexpr const char* kAboutName = "Kembrik\nby Velmora";
constexpr DialogRect kAboutBodyText = {36, 30, 186, 78};  // left aligned
constexpr const char* kAboutBody =
    "Use your Power Sling to protect your planet from invasion!\n"
    "\n"
    "Click and drag the ball downwards, then let go to shoot it up the screen at the enemy "
    "ships.\n"
    "\n"
    "Press ESC, Pause, or P to pause the game.\n"
    "\n"
    "Good Luck!";
constexpr DialogRect kAboutOkButton = {195, 6, 30, 11};  // default push button, id 1
constexpr const char* kAboutOkText = "OK";

}  // namespace res
