#include "program.h"

#include <QApplication>

#include "mainform.h"
#include "rensyudisp.h"
#include "testpeper.h"

namespace program {

void CreateWindows() {
    if (MainForm == nullptr) {
        MainForm = new TMainForm;
    }
    if (RensyuForm == nullptr) {
        RensyuForm = new TRensyuForm;
    }
    if (Form3 == nullptr) {
        Form3 = new TForm3;
    }
}

void DestroyWindows() {
    delete Form3;
    Form3 = nullptr;
    delete RensyuForm;
    RensyuForm = nullptr;
    delete MainForm;
    MainForm = nullptr;
}

int Run(QApplication& app) {
    CreateWindows();
    // Closing the main window ends the program, whatever other window is merely hidden.
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    MainForm->show();
    app.exec();
    DestroyWindows();
    return 0;
}

}  // namespace program
