#include "program.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QTimer>
#include <memory>

#include "mainform.h"
#include "picturecontrol.h"
#include "rensyudisp.h"
#include "testpeper.h"

namespace program {
namespace {

// The choices the windows now created share; made and freed with them.
std::unique_ptr<Choices> g_choices;
// Runs its work once, at the first idle moment after the watched window's first paint.
class AfterFirstPaint : public QObject {
  public:
    AfterFirstPaint(QWidget* window, std::function<void()> work)
        : QObject(window), work_(std::move(work)) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                work_();
                deleteLater();
            });
        }
        return false;
    }

  private:
    std::function<void()> work_;
};

// Lays out, polishes and draws a hidden window once into an image, so that its first showing finds
// its style and its fonts' glyphs ready. Its native window is left to its first showing: made
// this early, a screen reader's review of the screen later found no lines in the shown window.
void PrepareWindow(QWidget* window) {
    window->ensurePolished();
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    window->render(&image);
}

void PrepareWindowsAndPictures() {
    if (RensyuForm != nullptr) {
        QTimer::singleShot(0, RensyuForm, [] { PrepareWindow(RensyuForm); });
    }
    if (Form3 != nullptr) {
        QTimer::singleShot(0, Form3, [] { PrepareWindow(Form3); });
    }
    QTimer::singleShot(0, [] {
        QList<PictureControl*> controls;
        if (RensyuForm != nullptr) {
            // The ten award pictures, and one counting picture: all ten slots share its scaling.
            for (int i = 0; i < TRensyuForm::kAwards; ++i) {
                controls.append(RensyuForm->Image[static_cast<std::size_t>(i)]);
            }
            controls.append(RensyuForm->Image[TRensyuForm::kAwards]);
        }
        if (Form3 != nullptr) {
            controls.append(Form3->Image[0]);  // the one correct mark, shared by all rows
        }
        PrepareWhenIdle(controls);
    });
}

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

void PrepareWhenIdleAfterFirstPaint() {
    new AfterFirstPaint(MainForm, PrepareWindowsAndPictures);
}

int Run(QApplication& app) {
    CreateWindows();
    // Closing the main window ends the program, whatever other window is merely hidden.
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    PrepareWhenIdleAfterFirstPaint();
    MainForm->show();
    app.exec();
    DestroyWindows();
    return 0;
}

}  // namespace program
