/*
 * Returns icons from the desktop theme by name, falling back to the bundled SVG resource of the
 * same name.
 */
#include "ProgramIcons.h"

#include <QFile>

QIcon ThemeIcon(const QString& name) {
    const QString bundled = QStringLiteral(":/icons/%1.svg").arg(name);
    return QIcon::fromTheme(name, QIcon(bundled));
}

QIcon ProgramIcon() {
    return ThemeIcon(QStringLiteral("quillex"));
}
