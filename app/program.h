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
// Once the main window has painted for the first time, prepares the practice and test sheet
// windows (polished, their native windows made, drawn once unseen) and their pictures at idle
// moments, one window or picture at a time, so that no event a child causes later decodes or
// scales a picture or pays for a window's first drawing. Needs the windows created; Run() calls it
// before showing the main window.
void PrepareWhenIdleAfterFirstPaint();
// Shows the main window and runs the event loop until it is closed; returns the exit status, 0.
int Run(QApplication& app);

}  // namespace program
