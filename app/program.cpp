#include "program.h"

#include <QApplication>
#include <memory>

#include "mainform.h"
#include "rensyudisp.h"
#include "testpeper.h"

namespace program {
namespace {

// The choices the windows now created share; made and freed with them.
std::unique_ptr<Choices> g_choices;

}  // namespace

void CreateWindows() {
    if (MainForm != nullptr) {
        return;
    }
    g_choices = std::make_unique<Choices>();
    MainForm = new TMainForm(*g_choices);
    RensyuForm = new TRensyuForm(*g_choices);
    Form3 = new TForm3(*g_choices);
}

void DestroyWindows() {
    delete Form3;
    Form3 = nullptr;
    delete RensyuForm;
    RensyuForm = nullptr;
    delete MainForm;
    MainForm = nullptr;
    g_choices.reset();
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
