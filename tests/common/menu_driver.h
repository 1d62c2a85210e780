// Drives a panel's menu bar as an operator does: the title and the items are found by the
// texts the operator reads and clicked with the mouse, so a test notices a menu whose items
// call the wrong command or whose title does nothing.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <initializer_list>
#include <string>

#include "uikit/uikit.h"

namespace suite_test {

inline QMenuBar *PanelMenuBar(int panel) {
  QWidget *w = PanelWidget(panel);
  if (w == nullptr) return nullptr;
  // The panel's own bar, not one of the panels it holds.
  for (QMenuBar *bar : w->findChildren<QMenuBar *>(Qt::FindDirectChildrenOnly))
    if (!bar->isHidden()) return bar;
  return nullptr;
}

inline QAction *ActionNamed(const QList<QAction *> &actions, const std::string &text) {
  for (QAction *a : actions)
    if (a->text() == QString::fromStdString(text)) return a;
  return nullptr;
}

// Clicks the title path[0] of the panel's menu bar and then each further item by its text.
// Returns false (and fails the test) when a text is not there or is dimmed.
inline bool ChooseMenu(int panel, std::initializer_list<std::string> path) {
  QMenuBar *bar = PanelMenuBar(panel);
  if (bar == nullptr) {
    ADD_FAILURE() << "panel " << panel << " shows no menu bar";
    return false;
  }
  if (!bar->isVisible()) {
    ADD_FAILURE() << "the menu bar of panel " << panel << " is not shown";
    return false;
  }
  auto it = path.begin();
  QAction *title = ActionNamed(bar->actions(), *it);
  if (title == nullptr || !title->isEnabled()) {
    ADD_FAILURE() << "menu bar has no usable title \"" << *it << "\"";
    return false;
  }
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
  QMenu *menu = title->menu();
  for (++it; it != path.end(); ++it) {
    if (menu == nullptr || !menu->isVisible()) {
      ADD_FAILURE() << "no open menu holds \"" << *it << "\"";
      return false;
    }
    QAction *item = ActionNamed(menu->actions(), *it);
    if (item == nullptr || !item->isEnabled()) {
      ADD_FAILURE() << "menu \"" << menu->title().toStdString() << "\" has no usable item \"" << *it << "\"";
      menu->close();
      return false;
    }
    QMenu *next = item->menu();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    if (next != nullptr && !next->isVisible()) next->popup(menu->mapToGlobal(menu->actionGeometry(item).topRight()));
    menu = next;
  }
  QApplication::processEvents();
  return true;
}

// Clicks the toolbar button of the panel (or of the toolbars it hosts) whose tooltip is `tip`.
inline bool ClickToolButton(int panel, const std::string &tip) {
  QWidget *w = PanelWidget(panel);
  if (w != nullptr)
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
      if (b->toolTip() == QString::fromStdString(tip) && b->isVisible() && b->isEnabled()) {
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QApplication::processEvents();
        return true;
      }
  ADD_FAILURE() << "no usable tool button \"" << tip << "\"";
  return false;
}

}  // namespace suite_test
