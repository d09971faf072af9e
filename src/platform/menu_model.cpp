/*
 * Holds the popups and answers lookups by command, by position or by mnemonic. The searches go
 * front to back and stop at the first match, so a duplicate command or mnemonic further on is not
 * reached.
 */
#include "platform/menu_model.h"

#include <cctype>

#include "platform/label_text.h"

namespace {
char lower(char key) {
  // The cast matters because tolower is undefined for negative values other than EOF, which a
  // plain char above 127 can be.
  return static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
}
}  // namespace

MenuModel::MenuModel(std::vector<MenuPopupDescription> popups) : popups_(std::move(popups)) {}

bool MenuModel::setItemText(int command, const std::string& text) {
  for (MenuPopupDescription& p : popups_) {
    for (MenuItemDescription& item : p.items) {
      if (item.command == command) {
        item.text = text;
        return true;
      }
    }
  }
  return false;
}

std::string MenuModel::itemText(int command) const {
  for (const MenuPopupDescription& p : popups_)
    for (const MenuItemDescription& item : p.items)
      if (item.command == command) return item.text;
  return {};
}

int MenuModel::itemCount(int popup) const {
  // A popup index out of range counts as zero items, which also guards itemCommand and
  // itemWithMnemonic.
  return popup >= 0 && popup < popupCount() ? static_cast<int>(popups_[popup].items.size()) : 0;
}

int MenuModel::itemCommand(int popup, int item) const {
  if (item < 0 || item >= itemCount(popup)) return 0;
  return popups_[popup].items[item].command;
}

const std::string& MenuModel::popupTitle(int popup) const {
  // Not range-checked, unlike itemCommand: popup must be from 0 to popupCount() - 1.
  return popups_[popup].text;
}

const std::string& MenuModel::itemLabel(int popup, int item) const {
  return popups_[popup].items[item].text;
}

int MenuModel::popupWithMnemonic(char key) const {
  key = lower(key);
  // A label without a mnemonic yields 0, so a zero key must not be compared.
  for (int p = 0; p < popupCount(); ++p)
    if (key != 0 && mnemonicOf(popups_[p].text) == key) return p;
  return -1;
}

int MenuModel::itemWithMnemonic(int popup, char key) const {
  key = lower(key);
  for (int i = 0; i < itemCount(popup); ++i)
    if (key != 0 && mnemonicOf(popups_[popup].items[i].text) == key) return i;
  return -1;
}
