// cargas-host: a small stand-in for the ERP that loads the module and calls its entry points.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Cargas - host de demonstração"));
    window.menuBar()->addMenu(QStringLiteral("&Arquivo"))->addAction(QStringLiteral("&Sair"), &window, &QMainWindow::close);
    window.resize(900, 600);
    window.show();
    return app.exec();
}
