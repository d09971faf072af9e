// What a front end asks a backend to show, as plain data: the window's title,
// class name, place and client size, the menu bar, the keyboard accelerators,
// the About box's layout and texts, and the icons as pixels. The backends
// draw and hit-test from this alone, so they never read the game's own tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// '&' marks the mnemonic of a popup or an item ("&Options"); "&&" is one '&'.
struct MenuItemDescription {
  std::string text;
  int command = 0;
};
struct MenuPopupDescription {
  std::string text;
  std::vector<MenuItemDescription> items;
};

// Alt with this typed character gives the command.
struct AcceleratorDescription {
  char character = 0;
  int command = 0;
};

// A rectangle of a dialog template, in dialog units.
struct DialogRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The About box: where it sits (from the owner's client area) and its size,
// then its parts within it. The name is centred with no '&' processing; the
// body is left aligned and word-wrapped; the OK button is the default one.
struct AboutBoxDescription {
  std::string title;
  DialogRect box;
  DialogRect icon;
  DialogRect nameText;
  std::string name;
  DialogRect bodyText;
  std::string body;
  DialogRect okButton;
  std::string okText;
};

// ARGB8888 pixels, rows top-down; alpha 0 is see-through. The pixels belong
// to the front end and outlive the window. No pixels: the backend shows a
// plain stand-in of its own.
struct IconImage {
  int width = 0;
  int height = 0;
  const std::uint32_t* pixels = nullptr;
};

struct WindowDescription {
  std::string title;
  std::string className;
  int x = 0, y = 0;  // the window's preferred top-left on the desktop
  int clientWidth = 0;
  int clientHeight = 0;
  std::vector<MenuPopupDescription> menu;
  std::vector<AcceleratorDescription> accelerators;
  AboutBoxDescription about;
  IconImage largeIcon;  // 32 x 32
  IconImage smallIcon;  // 16 x 16
};
