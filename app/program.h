// The program's start and end: the three windows are created in the order main window, practice
// window, test sheet window; the last two stay hidden until opened. All three live until exit.
#pragma once

class QApplication;

namespace program {

// Creates the program-wide choices (Level 0, RensyuIndex 0) and then MainForm, RensyuForm and
// Form3 (in this order), each given those choices, if the windows do not exist yet.
void CreateWindows();
// Frees the three windows again (in the reverse order) and their choices; a CreateWindows()
// after it starts the program's state afresh.
void DestroyWindows();
// Shows the main window and runs the event loop until it is closed; returns the exit status, 0.
int Run(QApplication& app);

}  // namespace program
