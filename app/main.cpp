#include <QApplication>

#include "program.h"
#include "style.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    style::SetupApplication(app);
    return program::Run(app);
}
