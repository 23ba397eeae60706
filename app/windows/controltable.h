// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the windows' tables of controls share: the row and the member a row's control is kept in.
// Each window has its own kinds and table, in its own source.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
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

// One control of a window's table: where it is kept, what kind of control it is (the window's own
// enumeration), its place in its parent, and its text, font and colour where its kind takes them.
template <typename Kind>
struct ControlRow {
    ControlSlot member;
    Kind kind;
    QRect place;
    const char* text = nullptr;  // UTF-8
    int font = 0;                // pixels; none for the kinds that set their own
    QColor colour = {};          // invalid: the palette's

    QString Text() const { return text == nullptr ? QString() : QString::fromUtf8(text); }
};
