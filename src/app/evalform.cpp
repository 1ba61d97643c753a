/*
 * The progress window of the long runs, driven through IProgression. Demarrer sets the range and
 * step and shows the window; Avancer moves the bar by that step; AfficherEtape changes the label;
 * Terminer hides the window. PermettreAnnulation makes the window modal and shows Annuler, whose
 * click sets the flag read through Annulee. Patienter lets events through while a run works.
 */
#include "evalform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

#include "data/codepage.h"
#include "dialoguesqt.h"

namespace qorvel {

TEvalForm::TEvalForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("EvalForm"));
    setWindowTitle(QStringLiteral("Evaluation"));
    setModal(false);
    auto* l = new QVBoxLayout(this);
    Etape = new QLabel(QStringLiteral("Progression : "), this);
    Etape->setObjectName(QStringLiteral("Etape"));
    Etape->setAlignment(Qt::AlignCenter);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    AnnulerBtn = new QPushButton(QStringLiteral("Annuler"), this);
    AnnulerBtn->setObjectName(QStringLiteral("AnnulerBtn"));
    AnnulerBtn->setAutoDefault(false);
    AnnulerBtn->hide();
    connect(AnnulerBtn, &QPushButton::clicked, this, [this] {
        annulee_ = true;
        AnnulerBtn->setEnabled(false);
        Etape->setText(QStringLiteral("Annulé : l'envoi s'arrête après le joueur en cours"));
    });
    l->addWidget(Etape);
    l->addWidget(ProgressBar);
    l->addWidget(AnnulerBtn, 0, Qt::AlignCenter);
    setFixedSize(323, 94);
}

void TEvalForm::Demarrer(const std::string& texte, int min, int max, int pas) {
    setWindowTitle(QString());
    Etape->setText(Q(texte));
    ProgressBar->setRange(min, max);
    pas_ = pas;
    ProgressBar->setValue(min);
    // The window is centered only when it is not already shown, so a window the master moved keeps
    // its place on a later Demarrer.
    if (!isVisible()) CentrerSurEcran(this);
    show();
    raise();
    // The run that follows holds the event loop: the window must be on the screen
    // before it starts, or it would stay blank (or unseen) until the run ends. Only
    // the window system's events are handled meanwhile, never the master's input.
    QElapsedTimer attente;
    attente.start();
    // The wait is at most 2 seconds, sleeping 5 ms between rounds while the window is still
    // unexposed.
    while (windowHandle() && !windowHandle()->isExposed() && attente.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!windowHandle()->isExposed()) QThread::msleep(5);
    }
    repaint();
}

void TEvalForm::AfficherEtape(const std::string& texte) {
    Etape->setText(QStringLiteral("Progression : ") + Q(texte));
    Etape->repaint();
}

void TEvalForm::Avancer() {
    int v = ProgressBar->value() + pas_;
    // The bar stops at its maximum: with a range of 0 to 10 and a step of 3, it reads 3, 6, 9,
    // then 10.
    ProgressBar->setValue(v > ProgressBar->maximum() ? ProgressBar->maximum() : v);
}

void TEvalForm::Terminer() {
    hide();
    PermettreAnnulation(false);
}

void TEvalForm::Patienter() {
    // When the window is modal, all events pass so that the Annuler click can arrive. Otherwise
    // the master's input is held back.
    QCoreApplication::processEvents(isModal() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void TEvalForm::PermettreAnnulation(bool permise) {
    // Each call clears the flag and enables the button again, even when the modality does not
    // change, so every run starts uncancelled.
    annulee_ = false;
    AnnulerBtn->setEnabled(true);
    if (permise == isModal()) return;
    // The modality of a window on the screen changes when it is shown again.
    const bool visible = isVisible();
    if (visible) hide();
    setWindowModality(permise ? Qt::ApplicationModal : Qt::NonModal);
    AnnulerBtn->setVisible(permise);
    // The window grows by the button's height plus 6 pixels of spacing.
    setFixedSize(323, permise ? 94 + AnnulerBtn->sizeHint().height() + 6 : 94);
    if (visible) show();
}

void TEvalForm::reject() {
    if (AnnulerBtn->isVisible() && AnnulerBtn->isEnabled()) AnnulerBtn->click();
}

void TEvalForm::DefinirTitre(const std::string& titre) { setWindowTitle(Q(titre)); }

} // namespace qorvel
