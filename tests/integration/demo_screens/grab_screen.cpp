// Saves what the X display shows as a PNG: grab_screen <file.png>
// Used by the demo screenshots; a Qt client of the same display, so no image
// tool has to be installed.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 3;
    const QPixmap shot = screen->grabWindow(0);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG"))
        return 4;
    return 0;
}
