// Modal showing and the error box, each behind a seam so that tests can drive the windows without
// a nested event loop blocking them.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace modal {

// Shows a window application-modally: every other window of the program ignores input until it is
// hidden again. The default runner returns only when the window has been hidden (closed).
void ShowModal(QWidget* window);

// The error report of the practice window: an error box with the error icon and an OK button,
// titled with the application title. The default runner returns when the box is dismissed.
void ShowError(QWidget* parent, const QString& text);

using ModalRunner = std::function<void(QWidget* window)>;
using ErrorRunner = std::function<void(QWidget* parent, const QString& text)>;

// Replace the runners (tests); an empty function restores the default.
void SetModalRunner(ModalRunner runner);
void SetErrorRunner(ErrorRunner runner);

// The non-blocking form that tests install: makes the window application-modal and shows it.
void ShowModalWithoutWaiting(QWidget* window);

}  // namespace modal
