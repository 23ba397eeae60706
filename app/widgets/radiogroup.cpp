// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/radiogroup.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>

// Lays out one button per item and keeps the selected item's number in index_. Clicks and the
// arrow keys caught by eventFilter both end in a button being checked; the exclusive button group
// then unchecks the previous one, and its idToggled signal updates index_ and the focus policies.
// Button ids equal positions in buttons_, which the key and layout arithmetic relies on.
RadioGroup::RadioGroup(const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(parent), columns_(columns < 1 ? 1 : columns) {
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        button->installEventFilter(this);
        group->addButton(button, i);
        buttons_.append(button);
    }
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && id != index_) {
            index_ = id;
            UpdateFocusPolicies();
        }
    });
    if (!buttons_.isEmpty()) {
        buttons_.first()->setChecked(true);
    }
    // Needed although the first button was just checked: its id 0 equals the initial index_, so
    // the handler above skipped the policies.
    UpdateFocusPolicies();
}

// Rounds up, so 5 items in 2 columns make 3 rows; no items make 0, which LayOutButtons must not
// divide by.
int RadioGroup::rows() const {
    return (count() + columns_ - 1) / columns_;
}

void RadioGroup::UpdateFocusPolicies() {
    for (int i = 0; i < count(); ++i) {
        buttons_.at(i)->setFocusPolicy(i == index_ ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QGroupBox::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int current = static_cast<int>(buttons_.indexOf(static_cast<QRadioButton*>(watched)));
    if (current < 0 || count() == 0) {
        return false;
    }
    int next = -1;
    if (key == Qt::Key_Up) {
        next = (current + count() - 1) % count();
    } else if (key == Qt::Key_Down) {
        next = (current + 1) % count();
    } else if (key == Qt::Key_Left) {
        // With 8 items in 4 rows, Left takes item 5 to 1, but 1 to 0 and 0 round to 7.
        next = current - rows() >= 0 ? current - rows() : (current + count() - 1) % count();
    } else if (key == Qt::Key_Right) {
        next = current + rows() < count() ? current + rows() : (current + 1) % count();
    }
    if (next < 0) {
        return false;
    }
    buttons_.at(next)->setChecked(true);
    buttons_.at(next)->setFocus(Qt::TabFocusReason);
    // Consumed, so that the button's own arrow key handling does not move the selection again.
    return true;
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    LayOutButtons();
}

void RadioGroup::LayOutButtons() {
    if (count() == 0) {
        return;
    }
    // Items share the box evenly inside a margin off the frame, less of it on the right, which only
    // the longest text's end comes near ("ちょーむずかしい" at 19 pixels all but fills 169 pixels).
    constexpr int kMarginLeft = 6;
    constexpr int kMarginRight = 3;
    constexpr int kMarginY = 6;
    const int columnWidth = (width() - kMarginLeft - kMarginRight) / columns_;
    const int rowHeight = (height() - 2 * kMarginY) / rows();
    for (int i = 0; i < count(); ++i) {
        // In a box of 281 by 121 with 8 items in 2 columns, cells are 136 by 27, and item 5 falls
        // in column 1, row 1, at (142, 33).
        const int column = i / rows();
        const int row = i % rows();
        buttons_.at(i)->setGeometry(kMarginLeft + column * columnWidth, kMarginY + row * rowHeight,
                                    columnWidth, rowHeight);
    }
}
