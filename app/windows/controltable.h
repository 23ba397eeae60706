// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the windows' tables of controls share: the member a row's control is kept in. Each window
// has its own row type, kinds and table, in its own source.
#pragma once

#include <QWidget>
#include <functional>

// A window's member that the control made from a row is kept in, or none (a row that makes
// several controls keeps them itself). The row's kind must make the member's type.
class ControlSlot {
  public:
    ControlSlot() = default;
    template <typename Control>
    ControlSlot(Control** member)  // implicit, so that a row names its member bare: &title_
        : keep_([member](QWidget* made) {
              Q_ASSERT(qobject_cast<Control*>(made) != nullptr);
              *member = static_cast<Control*>(made);
          }) {}

    void Keep(QWidget* made) const {
        if (keep_) {
            keep_(made);
        }
    }

  private:
    std::function<void(QWidget*)> keep_;
};
