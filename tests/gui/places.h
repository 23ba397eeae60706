// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The windows' fixed places, read from tests/lib/places.json, which the window tests compile in as
// the resource :/places.json (tests/CMakeLists.txt) so that a test finds it wherever it runs,
// under Wine too. The real-window players read the same file (tests/lib/places.py).
//
// The file holds one object per window, keyed by the window's title: its client size ("client")
// and its controls by design name ("controls"), each with the design name of its parent (the
// window's title for a control placed on the window itself) and its geometry in that parent. A
// control marked "widensToText" is a label that widens itself to its text: its left, top and
// height are fixed, its width is the least it has. The test sheet's rows ("sheet") are given as
// tables: for each element of a row, its name prefix, its size and which row tops it takes; the
// lefts of each column's elements. Row r (from 0) of column c is numbered c * rows + r + 1, where
// rows is the length of the row tops.
#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QtTest>

namespace places {

// One control's fixed place.
struct Place {
    QString name;
    QString parent;  // a control's design name, or the window's title
    QRect geometry;  // in the parent
    bool widensToText = false;
};

namespace detail {

inline QRect RectOf(const QJsonArray& values) {
    return {values.at(0).toInt(), values.at(1).toInt(), values.at(2).toInt(), values.at(3).toInt()};
}

// The whole file, read once; an empty object (and a failed test) when it cannot be read.
inline const QJsonObject& Table() {
    static const QJsonObject table = [] {
        QFile file(QStringLiteral(":/places.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            return QJsonObject();
        }
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    if (table.isEmpty()) {
        QTest::qFail("the table of places is missing or unreadable", __FILE__, __LINE__);
    }
    return table;
}

inline QJsonObject Window(const QString& window) {
    const QJsonObject entry = Table().value(window).toObject();
    if (entry.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("no places for the window ") + window), __FILE__,
                     __LINE__);
    }
    return entry;
}

}  // namespace detail

// The client size of the window with this title.
inline QSize ClientSize(const QString& window) {
    const QJsonArray size = detail::Window(window).value(QStringLiteral("client")).toArray();
    return {size.at(0).toInt(), size.at(1).toInt()};
}

// Every fixed place of the window: its controls, then the test sheet's rows when it has them.
inline QList<Place> All(const QString& window) {
    QList<Place> all;
    const QJsonObject entry = detail::Window(window);
    const QJsonObject controls = entry.value(QStringLiteral("controls")).toObject();
    for (auto it = controls.begin(); it != controls.end(); ++it) {
        const QJsonObject control = it.value().toObject();
        all.append({it.key(), control.value(QStringLiteral("parent")).toString(),
                    detail::RectOf(control.value(QStringLiteral("geometry")).toArray()),
                    control.value(QStringLiteral("widensToText")).toBool()});
    }
    const QJsonObject sheet = entry.value(QStringLiteral("sheet")).toObject();
    const QJsonObject tops = sheet.value(QStringLiteral("rowTops")).toObject();
    const QJsonArray columns = sheet.value(QStringLiteral("columnLefts")).toArray();
    const QJsonObject elements = sheet.value(QStringLiteral("elements")).toObject();
    for (auto it = elements.begin(); it != elements.end(); ++it) {
        const QJsonObject element = it.value().toObject();
        const QJsonArray rowTops =
            tops.value(element.value(QStringLiteral("rowTops")).toString()).toArray();
        const QJsonArray size = element.value(QStringLiteral("size")).toArray();
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const int left = columns.at(c).toObject().value(it.key()).toInt();
            for (qsizetype r = 0; r < rowTops.size(); ++r) {
                const qsizetype n = c * rowTops.size() + r + 1;
                all.append(
                    {element.value(QStringLiteral("prefix")).toString() + QString::number(n),
                     sheet.value(QStringLiteral("parent")).toString(),
                     QRect(left, rowTops.at(r).toInt(), size.at(0).toInt(), size.at(1).toInt()),
                     element.value(QStringLiteral("widensToText")).toBool()});
            }
        }
    }
    return all;
}

// The fixed place of the control `name` of the window; a failed test when it has none.
inline Place Of(const QString& window, const QString& name) {
    for (const Place& place : All(window)) {
        if (place.name == name) {
            return place;
        }
    }
    QTest::qFail(qPrintable(QStringLiteral("no place for ") + name), __FILE__, __LINE__);
    return {};
}

// One row for each fixed place of the window, tagged with the control's name, for a data-driven
// test that checks it with Check().
inline void AddRows(const QString& window) {
    QTest::addColumn<QString>("name");
    for (const Place& place : All(window)) {
        QTest::newRow(qPrintable(place.name)) << place.name;
    }
}

// Fails the test unless the control of the place, in `window` (whose title names its places), is
// a child of its parent at its geometry (for a label that widens to its text: at its left, top and
// height, at least as wide).
inline void Check(const QWidget* window, const Place& place) {
    const QWidget* control = window->findChild<QWidget*>(place.name);
    QVERIFY2(control != nullptr, qPrintable(place.name));
    const QWidget* parent =
        place.parent == window->windowTitle() ? window : window->findChild<QWidget*>(place.parent);
    QVERIFY2(parent != nullptr, qPrintable(place.parent));
    QCOMPARE(control->parentWidget(), parent);
    if (place.widensToText) {
        QCOMPARE(control->pos(), place.geometry.topLeft());
        QCOMPARE(control->height(), place.geometry.height());
        QVERIFY2(control->width() >= place.geometry.width(),
                 qPrintable(QStringLiteral("%1 is %2 wide, narrower than %3")
                                .arg(place.name)
                                .arg(control->width())
                                .arg(place.geometry.width())));
    } else {
        QCOMPARE(control->geometry(), place.geometry);
    }
}

}  // namespace places
