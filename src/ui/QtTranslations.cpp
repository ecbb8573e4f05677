#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallQtKorean() {
    // Lives as long as the application, which keeps using it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Qt's installed translations, else the copy a static build carries inside.
    if (!translator->load(QStringLiteral("qtbase_ko"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        !translator->load(QStringLiteral("qtbase_ko"), QStringLiteral(":/qt-translations"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
