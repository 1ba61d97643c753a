#include "impression.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinterInfo>
#include <QPrinter>
#include <QShortcut>

#include "data/codepage.h"
#include "data/platform.h"
#include "data/temporaires.h"
#include "data/types.h"
#include "apropos.h"
#include "dialoguesqt.h"
#include "reports/imprime.h"

namespace qorvel {

FichierTemporaire::FichierTemporaire() : chemin_(NomFichierTemp()) {}

FichierTemporaire::~FichierTemporaire() {
    if (!chemin_.empty()) SupprimerFichierTemp(chemin_);
}

void FichierTemporaire::Supprimer() {
    if (int e = SupprimerFichierTemp(chemin_))
        throw RunTimeError(A("Impossible de supprimer le fichier ") + CheminAffiche(chemin_) + " : " + TexteErreurSysteme(e));
    chemin_.clear();
}

void AideSurF1(QWidget* dialogue, int contexte) {
    // A shortcut of the dialog's window: F1 works wherever the focus is inside it
    // (an event filter on the dialog alone never sees the key its edits take).
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), dialogue);
    f1->setObjectName(QStringLiteral("AideF1"));
    QObject::connect(f1, &QShortcut::activated, dialogue, [contexte] { OuvrirAide(contexte); });
}

QPrinter& Imprimante() {
    static QPrinter* p = new QPrinter(QPrinter::HighResolution); // lives until the program ends
    return *p;
}

QFont PoliceImpression(const std::string& nom, int taille) {
    // The reports are laid out in columns: a font that this system does not have
    // is replaced by its own fixed-pitch font, never by whatever the font matching
    // finds (a proportional font would break the columns).
    // The system's fixed font may be named by an alias ("monospace"): the font
    // dialog lists the family it stands for.
    // A blank name is no font, although the font matching may resolve it to the
    // system's first sans-serif family (and Qt then says that it exists).
    const QString famille = QString::fromStdString(nom);
    const bool existe = !famille.trimmed().isEmpty() && QFontDatabase::hasFamily(famille);
    QFont f(existe ? famille : QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family());
    f.setPointSize(taille >= 1 && taille <= 500 ? taille : 10);
    return f;
}

std::vector<PageImpr> ImprimerRapports(QPrinter& imprimante, const QFont& police, const std::string& partie, int tour,
                                       const std::string& repertoire, const std::vector<int>& joueurs,
                                       const std::string& titre) {
    std::vector<PageImpr> toutes;
    if (joueurs.empty()) return toutes; // a job without a report would print a blank page
    imprimante.setDocName(Q(titre));
    const std::string pasPrete = A("Impossible de commencer l'impression : aucune imprimante n'est prête.\r"
                                   "Choisissez une imprimante ou un fichier PDF dans \"Configuration de l'imprimante...\"");
    // Starting a print on a printer that is not there would leave it in use for good
    // (the printer set-up could no longer give it a PDF file): on a system without
    // printers, a print that names no file is refused before it starts.
    if (imprimante.outputFileName().isEmpty() && QPrinterInfo::availablePrinters().isEmpty())
        throw RunTimeError(pasPrete);
    QPainter p;
    if (!p.begin(&imprimante)) throw RunTimeError(pasPrete);
    // Text in the print font at the printer's resolution, on a transparent background.
    QFont f(police, &imprimante);
    p.setFont(f);
    p.setBackgroundMode(Qt::TransparentMode);
    QFontMetrics fm(f, &imprimante);
    const int h = fm.height() + 2;
    const int largeur = imprimante.width(), hauteur = imprimante.height();
    auto largeurTexte = [&fm](const std::string& s) { return fm.horizontalAdvance(Q(s)); };
    bool premiere = true;
    for (int j : joueurs) {
        FichierTemporaire temp;
        ImprimerTour(partie, tour, j, repertoire, temp.Chemin(), ImprCreer);
        std::vector<std::string> lignes = LignesRapport(LireFichier(temp.Chemin()));
        temp.Supprimer();
        auto pages = MiseEnPage(lignes, EnteteImpression(partie, tour), largeur, hauteur, h, largeurTexte);
        for (const auto& page : pages) {
            if (!premiere) imprimante.newPage();
            premiere = false;
            for (const auto& t : page.Traces) p.drawText(t.X, t.Y + fm.ascent(), Q(t.Texte));
            toutes.push_back(page);
        }
    }
    p.end();
    return toutes;
}

} // namespace qorvel
