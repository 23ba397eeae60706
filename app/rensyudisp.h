// The practice window, in which both practices run.
#pragma once

#include <QWidget>
#include <cstdint>

// Seconds of the round shown in the practice window; 0 at every showing.
extern std::int32_t ElapsedSeconds;

class TRensyuForm : public QWidget {
    Q_OBJECT
  public:
    explicit TRensyuForm(QWidget* parent = nullptr);

    // Arranges the window for a repeat round at the level chosen by the level item index and puts
    // the first problem in it; sets Level.
    void OpenRepeatRound(int levelItemIndex);
    // Arranges the window for a combination round for the target item index; sets RensyuIndex.
    void OpenCombinationRound(int targetItemIndex);
};

extern TRensyuForm* RensyuForm;
