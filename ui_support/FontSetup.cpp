/*
 * Loads the bundled font once, in the initialiser of a static local; later calls return the stored
 * id, even a failed -1.
 */
#include "ui_support/FontSetup.h"

#include "core/LogCategories.h"

#include <QFontDatabase>
#include <QtDebug>

int registerApplicationFonts()
{
    static const int id = [] {
        const QString path = QStringLiteral(":/fonts/HarmonyOS_Sans_SC_Medium.ttf");
        const int fontId = QFontDatabase::addApplicationFont(path);
        if (fontId < 0)
            qCWarning(lcApp) << "registerApplicationFonts failed. file=" << path;
        return fontId;
    }();
    return id;
}
