// The game master's workbench.
#include <QApplication>

#include "dialoguesqt.h"
#include "icone.h"
#include "qorform.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qorvel"));
    qorvel::InstallerIconeQorvel();
    qorvel::DialoguesQt dialogues;
    qorvel::DefinirDialogues(&dialogues);
    int r = 0;
    {
        qorvel::TQorForm fenetre;
        fenetre.show();
        r = app.exec();
    }
    qorvel::DefinirDialogues(nullptr);
    return r;
}
