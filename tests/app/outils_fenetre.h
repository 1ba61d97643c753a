// Helpers shared by the tests that drive the real window.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <fstream>
#include <iterator>
#include <string>

namespace qorvel::test {

// The one QApplication of the test process, created on first use (offscreen unless
// the environment names a platform).
inline QApplication& App() {
    static int argc = 1;
    static char nom[] = "test_app";
    static char* argv[] = {nom, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = qApp ? qApp : new QApplication(argc, argv); // one per process
    return *app;
}

// A file's bytes ("" when it cannot be read).
inline std::string Lire(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void Ecrire(const std::string& chemin, const std::string& texte) {
    std::ofstream f(chemin, std::ios::binary);
    f << texte;
}

// Deletes the windows whose deletion is pending.
inline void Purger() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace qorvel::test
