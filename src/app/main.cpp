// The game master's workbench.
#include <QApplication>
#include <ctime>

#include "data/temporaires.h"
#include "dialoguesqt.h"
#include "icone.h"
#include "qorform.h"
#include "data/platform.h"
#include "reports/courrier.h"

int main(int argc, char** argv) {
    const std::time_t debut = std::time(nullptr);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qorvel"));
    qorvel::InstallerIconeQorvel();
    qorvel::DialoguesQt dialogues;
    qorvel::DefinirDialogues(&dialogues);
    // Temporary files that an earlier run could not delete (it was killed, or the
    // mail program of a message outlived it); those still in use stay.
    qorvel::SupprimerTemporairesOublies(debut, {qorvel::SuffixeMessage});
    int r = 0;
    {
        qorvel::TQorForm fenetre;
        fenetre.show();
        r = app.exec();
    }
    qorvel::DefinirDialogues(nullptr);
    return r;
}
