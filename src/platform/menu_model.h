// The menu bar's contents as its rules see them: the popups in order, each
// with its items' texts and commands, and the mnemonics their '&' marks give.
// The game may change an item's text while it runs (the sound item does).
#pragma once

#include <string>
#include <vector>

#include "platform/window_description.h"

class MenuModel {
 public:
  explicit MenuModel(std::vector<MenuPopupDescription> popups);

  // Replaces the text of the item with this command; false if there is none.
  bool setItemText(int command, const std::string& text);
  std::string itemText(int command) const;

  int popupCount() const { return static_cast<int>(popups_.size()); }
  int itemCount(int popup) const;
  // The command of an item, or 0 when there is no such item.
  int itemCommand(int popup, int item) const;
  const std::string& popupTitle(int popup) const;
  const std::string& itemLabel(int popup, int item) const;

  // The popup whose title has this mnemonic (case-insensitive), or -1.
  int popupWithMnemonic(char key) const;
  // The item of a popup with this mnemonic (case-insensitive), or -1.
  int itemWithMnemonic(int popup, char key) const;

 private:
  std::vector<MenuPopupDescription> popups_;
};
