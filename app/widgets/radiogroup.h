// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A radio group without a caption of its own: a framed box of radio buttons laid out in one or more
// columns, items filling the left column first. One item is always selected.
//
// Keyboard: the group is one stop in the tab order (only the selected button takes Tab focus).
// Up and Down select the previous and next item, wrapping around; Left and Right select the item
// in the same row of the neighbouring column, or the previous / next item where there is none.
#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;

class RadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    RadioGroup(const QStringList& items, int columns, QWidget* parent = nullptr);

    int itemIndex() const { return index_; }
    int count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* button(int index) const { return buttons_.at(index); }
    const QList<QRadioButton*>& buttons() const { return buttons_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutButtons();
    void updateFocusPolicies();
    int rows() const;

    QList<QRadioButton*> buttons_;
    int columns_;
    int index_ = 0;
};
