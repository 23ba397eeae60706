// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A framed box of radio buttons without a caption, in columns filled from the left, one item
// always selected. One stop in the tab order (only the selected button takes Tab); Up and Down
// select the previous and next item, wrapping round; Left and Right the item in the same row of
// the neighbouring column, else the previous or next one.
#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;

class RadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    // The first item is selected; `columns` below 1 is taken as 1.
    RadioGroup(const QStringList& items, int columns, QWidget* parent = nullptr);

    int itemIndex() const { return index_; }
    int count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* button(int index) const { return buttons_.at(index); }
    const QList<QRadioButton*>& buttons() const { return buttons_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void LayOutButtons();
    void UpdateFocusPolicies();
    int rows() const;

    QList<QRadioButton*> buttons_;
    int columns_;
    int index_ = 0;  // the selected item
};
