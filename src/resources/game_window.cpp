/*
 * Builds the description from constant tables, keeping their order for the popups, their items and
 * the accelerators. Popups and icons go through small converters while the other values are copied
 * straight across, and an icon id that is not found gives an empty image instead of stopping the
 * build.
 */
#include "resources/game_window.h"

#include "resources/icons.h"
#include "resources/shell_resources.h"

namespace {

MenuPopupDescription popupOf(const res::MenuPopup& popup) {
  MenuPopupDescription out{popup.text, {}};
  for (int i = 0; i < popup.itemCount; ++i)
    out.items.push_back(MenuItemDescription{popup.items[i].text, popup.items[i].command});
  return out;
}

// A build without icons still opens its window: the backend stands in.
IconImage iconOf(int id) {
  const IconResource* icon = findIcon(id);
  if (!icon) return {};
  return IconImage{icon->width, icon->height, icon->pixels};
}

}  // namespace

WindowDescription gameWindow() {
  WindowDescription w;
  w.title = res::kWindowTitle;
  w.className = res::kWindowClassName;
  w.x = res::kWindowX;
  w.y = res::kWindowY;
  // The same constants size the back buffer Application creates, so the client area matches it.
  w.clientWidth = kScreenWidth;
  w.clientHeight = kScreenHeight;
  for (const res::MenuPopup& popup : res::kMenuBar) w.menu.push_back(popupOf(popup));
  for (const res::Accelerator& a : res::kAccelerators)
    w.accelerators.push_back(AcceleratorDescription{a.character, a.command});
  // Matched by position: two swapped rectangles would still compile.
  w.about = AboutBoxDescription{res::kAboutTitle,    res::kAboutBox,      res::kAboutIcon,
                                res::kAboutNameText, res::kAboutName,     res::kAboutBodyText,
                                res::kAboutBody,     res::kAboutOkButton, res::kAboutOkText};
  w.largeIcon = iconOf(res::kLargeIconId);
  w.smallIcon = iconOf(res::kSmallIconId);
  return w;
}
