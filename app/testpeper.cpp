/*
 * Sets up the fixed-size Form3 window and its initially null pointer.
 */
#include "testpeper.h"

#include "style.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : QWidget(parent) {
    style::SetupFixedWindow(this, QStringLiteral("Form3"), 786, 558);
}
