/*
 * Fixes the practice window's size and caption, and keeps what each kind of round was opened with:
 * a level converted from its item index, or the target index as given.
 */
#include "rensyudisp.h"

#include "levels.h"
#include "mainform.h"
#include "style.h"

std::int32_t ElapsedSeconds = 0;
TRensyuForm* RensyuForm = nullptr;

TRensyuForm::TRensyuForm(QWidget* parent) : QWidget(parent) {
    style::SetupFixedWindow(this, QStringLiteral("RensyuForm"), 781, 561);
}

void TRensyuForm::OpenRepeatRound(int levelItemIndex) {
    Level = drill::LevelFromItemIndex(levelItemIndex);
}

void TRensyuForm::OpenCombinationRound(int targetItemIndex) {
    RensyuIndex = targetItemIndex;
}
