// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The number pad: keys 1 to 9, 0 and one that erases the last digit, drawn in the program's look,
// for a child who types with a finger on a touch screen and has no keyboard.
//
// Contract:
//   - The pad belongs to one exercise window (the practice or the test sheet window) and lies
//     outside it, below it or beside it on its screen (Arrange), so that it covers none of its
//     controls. It is a window of its own: the exercise windows keep their fixed sizes, and a pad
//     inside them would cover their controls. It never takes the keyboard focus or the activation
//     from the exercise window, and it is the exercise window's child window, so that its input
//     is not blocked while that window is shown modally. A modal window over the exercise window
//     (the error box) blocks it, as it blocks the answer boxes' keys.
//   - It is shown whenever its exercise window is shown (also after being restored from a
//     minimised state) and the choice says so, hidden whenever that window is hidden, and moves
//     with it. On Wayland, where a program cannot place a window of its own, it is never shown
//     and the answer boxes' menus do not offer it.
//   - The choice: the child's own, in the answer boxes' context menu (OfferIn), once made for the
//     rest of the run in every exercise window; until then the windows' services decide (whether
//     a touch screen is there, by default).
//   - A key is a key of a keyboard: a press of it (a finger's touch or a mouse button going down on
//     it) sends that key's press, the finger or button lifting sends its release, to the widget
//     that has the keyboard focus (the active window's; the exercise window's own while another
//     program's window is active). The keys are Qt::Key_0 to Qt::Key_9 with their
//     digit as text and Qt::Key_Backspace; before the erase key's press the answer
//     box's cursor goes to its end, so that it erases the last digit. A key pressed by two fingers
//     at once is pressed once.
#pragma once

#include <QRect>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QLineEdit;
class QScreen;

namespace numberpad {

// The pad's keys in their order: "1" … "9", "0", then erase.
inline constexpr int kKeys = 11;

// The side of a key in logical pixels for `dotsPerInch` logical pixels per inch on the screen: at
// least 12 mm and at least 46 pixels (12 mm at the web's 96 pixels per inch). `comfortable` gives
// the side a child's finger finds easily, 15 mm and at least 58 pixels, where there is room.
int KeySide(double dotsPerInch, bool comfortable);
// The same for a screen, by its physical size; 96 per inch where it reports none.
int KeySide(const QScreen* screen, bool comfortable);

// Where the pad goes and how its keys are laid out: `columns` keys to a row, rows from the top.
struct Arrangement {
    QRect geometry;  // the pad's window, in the screen's coordinates
    int columns = kKeys;
    int keySide = 0;
    // False when no arrangement kept clear of the window; the pad is then below it, kept on the
    // screen.
    bool clear = true;
};

// The margin round the keys and the gap between two keys, in logical pixels.
inline constexpr int kMargin = 8;
inline constexpr int kGap = 6;

// The pad's size for `columns` keys to a row of side `side`.
QSize PadSize(int columns, int side);

// The first arrangement that fits in `available` (the screen's area for windows) without reaching
// over `frame` (the exercise window with its title bar and borders): one row just below the
// window, centred under it; else three keys to a row beside it, to its right or else to its left,
// centred on it; each first with comfortable keys, then with the smallest that still make 12 mm;
// beside it also two keys and then one key to a row. Where none fits, one row of the smallest keys
// below the window, moved up to stay on the screen.
Arrangement Arrange(const QRect& frame, const QRect& available, int comfortableSide,
                    int smallestSide);

class PadKey;

class NumberPad : public QWidget {
    Q_OBJECT
  public:
    // A pad for `exercise`, a top-level window, which owns it. `childChoice` is the program-wide
    // choice, which must outlive the pad; `byDefault` decides while it is unset.
    NumberPad(QWidget* exercise, std::optional<bool>& childChoice, std::function<bool()> byDefault);

    // Whether the pad comes with its window now: the child's choice, else the default.
    bool wanted() const;
    // Adds "すうじの キー" to the context menu of `box`: checked while the pad is wanted; choosing
    // it makes the child's choice the other way and shows or hides the pad at once.
    void OfferIn(QLineEdit* box);
    // Places the pad by Arrange for its window's place now.
    void Place();

    // Sends one key's press or release where the keyboard's would go (see above), if anywhere.
    void Send(int index, bool press, quint64 timestamp);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void Follow();
    void LayOut(int columns, int side);

    QWidget* exercise_;
    std::optional<bool>& childChoice_;
    std::function<bool()> byDefault_;
    std::array<PadKey*, kKeys> keys_{};
};

}  // namespace numberpad
