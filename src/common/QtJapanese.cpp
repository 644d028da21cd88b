/*
 * Loads Qt's own Japanese catalogue from Qt's translations directory and installs it for the whole
 * application, parented to app. If either the load or the install fails, the translator is deleted
 * and a warning names the directory searched.
 */
#include "common/QtJapanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installQtJapanese(QCoreApplication *app)
{
    auto *translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        qWarning("Qt's Japanese texts (qtbase_ja) were not found in %s",
                 qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        delete translator;
        return false;
    }
    return true;
}
