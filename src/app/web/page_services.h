// The browser backend as the page uses it. Its one difference: the About box
// is a page element over the canvas (kembrikPage.showAbout in page.js), which
// fits a phone's screen and takes a tap on its OK button, where a box drawn
// on the canvas would run off its right edge. It has the same texts, and the
// game gets the same messages from it: the tracker sends the dialog procedure
// WM_INITDIALOG when it opens and the choice (OK, or Esc's cancel) as
// WM_COMMAND, and the game stands still while it is open.
#pragma once

#include <memory>

#include "platform/about_box_tracker.h"
#include "platform/web/web_services.h"

class PageServices : public WebServices {
 public:
  using WebServices::WebServices;

  void showAboutBox() override;
  bool aboutOpen() const { return about_ != nullptr; }
  // A tap or click on the box's OK button.
  void aboutOk();
  // A key pressed or let go while the box is open.
  void aboutKey(bool down, int vk);

 private:
  void closeAboutIfDone();

  std::unique_ptr<AboutBoxTracker> about_;
};
