// The operator's answers to the popups of an editor GUI test: every popup is recorded in order;
// file dialogs and two-button popups take the answers scripted for them, first in first out (a
// two-button popup with none left gets the first button), any other popup is acknowledged.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "uikit/uikit.h"

namespace suite_test {

struct ShownPopup {
  PopupRequest::Kind kind;
  std::string title, text;
  std::vector<std::string> buttons;
};

struct PopupScript {
  std::vector<ShownPopup> shown;
  std::deque<PopupAnswer> files;
  std::deque<int> buttons;

  PopupAnswer Respond(const PopupRequest &r) {
    shown.push_back({r.kind, r.title, r.text, r.buttons});
    PopupAnswer a;
    if (r.kind == PopupRequest::FileSelect) {
      if (!files.empty()) {
        a = files.front();
        files.pop_front();
      }
    } else if (r.kind == PopupRequest::Generic) {
      a.result = buttons.empty() ? 1 : buttons.front();
      if (!buttons.empty()) buttons.pop_front();
    } else {
      a.result = 1;
    }
    return a;
  }
};

}  // namespace suite_test
