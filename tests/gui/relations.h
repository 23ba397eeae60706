// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a child notices of a window's arrangement, whatever the numbers: a control cut off at its
// parent's edge, two controls lying partly over each other, a caption clipped by its box.
#pragma once

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <QtTest>
#include <utility>

#include "widgets/panelbutton.h"

namespace relations {

// Two sibling controls, by design name, that lie partly over each other by design.
using Overlap = std::pair<QString, QString>;

namespace detail {

// A control as a message names it: its design name, or what it is and says, in its parent.
inline QString Describe(const QWidget* control) {
    if (!control->objectName().isEmpty()) {
        return control->objectName();
    }
    if (control->isWindow()) {
        return control->windowTitle();
    }
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        text = QStringLiteral(" \"%1\"").arg(button->text());
    }
    return QStringLiteral("%1%2 in %3")
        .arg(QString::fromLatin1(control->metaObject()->className()), text,
             Describe(control->parentWidget()));
}

// A button's caption as drawn: "&S" shows as an underlined S, "&&" as one ampersand.
inline QString WithoutMnemonic(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        shown.append(text.at(i));
    }
    return shown;
}

struct Caption {
    QString text;
    QRect room;               // where the control draws it
    Qt::Alignment alignment;  // how it sits there
    QSize besides;            // what shares the room beside it: a button's icon and its gap
    bool wraps = false;
};

// The caption a label or a button draws and the room it has for it; an empty text for anything
// else.
inline Caption CaptionOf(const QWidget* control) {
    Caption caption;
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        caption.text = label->text();
        caption.room = label->contentsRect();
        caption.alignment = label->alignment();
        caption.wraps = label->wordWrap();
    } else if (const auto* panel = qobject_cast<const PanelButton*>(control)) {
        caption.text = panel->caption();
        // Inside its bevel: one pixel of spacing and two of the bevel itself on every side.
        caption.room = panel->rect().adjusted(3, 3, -3, -3);
        caption.alignment = Qt::AlignCenter;
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        caption.text = WithoutMnemonic(button->text());
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const bool radio = qobject_cast<const QRadioButton*>(control) != nullptr;
        caption.room = control->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents, &option,
            control);
        caption.alignment = radio ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
        if (!radio && !button->icon().isNull()) {
            // The gap Qt's styles leave between a push button's icon and its caption.
            caption.besides = QSize(button->iconSize().width() + 4, button->iconSize().height());
        }
    }
    return caption;
}

// Across, the caption's advance must fit: the room its font asks for the text. Down, its ink must:
// the fixed boxes are only as high as their font's pixel size, which is less than the Japanese
// Gothics' line height (ascent and descent, 1.1 em), but their glyphs stay inside the em.
inline void CheckCaption(const QWidget* control, QStringList* problems) {
    const Caption caption = CaptionOf(control);
    if (caption.text.isEmpty()) {
        return;
    }
    const auto* label = qobject_cast<const QLabel*>(control);
    if (caption.wraps && label != nullptr) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height()) {
            problems->append(QStringLiteral("%1: \"%2\" wraps to %3 pixels, its box is %4 high")
                                 .arg(Describe(control), caption.text)
                                 .arg(needed)
                                 .arg(label->height()));
        }
        return;
    }
    const QFontMetrics metrics(control->font());
    const int width = metrics.horizontalAdvance(caption.text) + caption.besides.width();
    const QRect line = QStyle::alignedRect(Qt::LeftToRight, caption.alignment,
                                           QSize(width, metrics.height()), caption.room);
    const QRect ink = metrics.tightBoundingRect(caption.text)
                          .translated(line.left(), line.top() + metrics.ascent());
    if (width > caption.room.width() || ink.top() < caption.room.top() ||
        ink.bottom() > caption.room.bottom() || caption.besides.height() > caption.room.height()) {
        problems->append(QStringLiteral("%1: \"%2\" needs %3 pixels across and its ink rows %4 "
                                        "to %5; it has %6 across, rows %7 to %8")
                             .arg(Describe(control), caption.text)
                             .arg(width)
                             .arg(ink.top())
                             .arg(ink.bottom())
                             .arg(caption.room.width())
                             .arg(caption.room.top())
                             .arg(caption.room.bottom()));
    }
}

inline bool Designed(const QList<Overlap>& designed, const QWidget* a, const QWidget* b) {
    for (const auto& [first, second] : designed) {
        if ((a->objectName() == first && b->objectName() == second) ||
            (a->objectName() == second && b->objectName() == first)) {
            return true;
        }
    }
    return false;
}

// The children of `parent` shown when its window is, the child windows left out.
inline QList<QWidget*> VisibleChildren(const QWidget* parent, const QWidget* window) {
    QList<QWidget*> shown;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && child->isVisibleTo(window)) {
            shown.append(child);
        }
    }
    return shown;
}

inline void CheckChildren(const QWidget* parent, const QWidget* window,
                          const QList<Overlap>& designed, QStringList* problems) {
    const QList<QWidget*> children = VisibleChildren(parent, window);
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QWidget* child = children.at(i);
        if (!parent->rect().contains(child->geometry())) {
            problems->append(QStringLiteral("%1 at (%2, %3) %4x%5 reaches out of %6 (%7x%8)")
                                 .arg(Describe(child))
                                 .arg(child->x())
                                 .arg(child->y())
                                 .arg(child->width())
                                 .arg(child->height())
                                 .arg(Describe(parent))
                                 .arg(parent->width())
                                 .arg(parent->height()));
        }
        for (qsizetype j = i + 1; j < children.size(); ++j) {
            const QRect a = child->geometry();
            const QRect b = children.at(j)->geometry();
            if (a.intersects(b) && !a.contains(b) && !b.contains(a) &&
                !Designed(designed, child, children.at(j))) {
                problems->append(QStringLiteral("%1 and %2 lie partly over each other")
                                     .arg(Describe(child), Describe(children.at(j))));
            }
        }
        CheckCaption(child, problems);
        CheckChildren(child, window, designed, problems);
    }
}

}  // namespace detail

// What a child would notice in `window` as it is now shown, each fault in a sentence: a visible
// control reaching out of its parent; two visible controls of one parent lying partly over each
// other (rather than apart, or one holding the other: a frame round a number, an answer box over
// its frame), the pairs in `designed` excepted; a visible label's or button's caption that does
// not fit the room its box draws it in, in its font: its advance across (a button's icon and the
// gap beside it included, its mnemonic's ampersand not), its ink down, or the height a
// word-wrapping label needs at its width.
inline QStringList Problems(const QWidget* window, const QList<Overlap>& designed = {}) {
    QStringList problems;
    detail::CheckChildren(window, window, designed, &problems);
    return problems;
}

// Fails the test, naming every fault, unless Problems() finds none.
inline void Check(const QWidget* window, const QList<Overlap>& designed = {}) {
    const QStringList problems = Problems(window, designed);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

}  // namespace relations
