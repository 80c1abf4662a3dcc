/*
 * Registers substitute families with Qt for three named fonts, leaving alone those the system
 * already has.
 */
#include "app/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace veska {

// Needs the GUI application object to exist, because it queries the font database.
void installFontSubstitutions()
{
    const QStringList families = QFontDatabase::families();
    auto map = [&](const char *designed, const char *replacement) {
        if (!families.contains(QString::fromLatin1(designed)))
            QFont::insertSubstitution(QString::fromLatin1(designed), QString::fromLatin1(replacement));
    };
    map("MS Sans Serif", "Liberation Sans");
    map("Small Fonts", "Liberation Sans");
    map("Times New Roman", "Liberation Serif");
}

} // namespace veska
