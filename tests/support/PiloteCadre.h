/*
 * Gives the test drivers of the two pointing-frame tools one shared base. PiloteCadre holds the
 * host and an instance of the tool's window F, built from that same host, and answers
 * PiloteOutil's queries by reading F's buttons, grid, model and controller directly. PiloteVideo
 * adds what the video tools share: a generated disc clip and an unreadable file as media, starting
 * automatic measurement, and the bitmap path where that measurement is written. Each query reads
 * the live window, so its result follows whatever the last action left there.
 */
#pragma once
#include "CadrePointage.h"
#include "ChampNombre.h"
#include "PiloteOutil.h"
#include "ToolHost.h"
#include "TransferButton.h"

#include <QAbstractItemModel>
#include <QToolButton>

// What the drivers of the tools on the pointing frame share: its buttons, grid, scale field and
// states. F is the tool's window.
template <class F>
class PiloteCadre : public PiloteOutil
{
public:
    // m_host is declared before f, so it is bound first; f is then constructed from the same host.
    explicit PiloteCadre(ToolHost& host) : m_host(host), f(host) {}

    QWidget* fenetre() override { return &f; }
    QAbstractButton* boutonMesures() override { return f.MesureBtn; }
    QAbstractButton* boutonTransfert() override { return f.TabuloBtn; }
    QAbstractButton* boutonOrigineTemps() override { return f.OrigineTempsBtn; }
    int lignes() const override { return f.modele.Nmes; }
    // Reads the text in column 0 of row i of the grid's model.
    QString tempsGrille(int i) const override { return f.Grid->model()->index(i, 0).data().toString(); }
    bool mesureEnCours() const override { return f.MesureBtn->isChecked(); }
    double longueurEchelle() const override { return f.modele.LongueurEchelle; }
    QLineEdit* champEchelle() override { return f.EchelleEdit; }
    bool enParcours() const override { return f.controleur.enParcours(); }

protected:
    ToolHost& m_host;
    F f;
};

// The two video tools: their chronophotograph and automatic measurement.
template <class F>
class PiloteVideo : public PiloteCadre<F>
{
public:
    using PiloteCadre<F>::PiloteCadre;

    QString media(const QString& dossier) override { return clipDisque(dossier); }
    QString mediaIllisible(const QString& dossier) override { return fauxClip(dossier); }
    void lanceMesureAuto() override
    {
        // The automatic option is ticked before Mesure is pressed; measurement then starts from a
        // click on the disc in the frame currently shown.
        this->f.MesureAutoCB->setChecked(true);
        this->f.MesureBtn->click();
        this->clique(PiloteOutil::chemin(this->imageMontree()));
    }
    QString fichierMesureAuto() const override { return this->m_host.appDataDir() + QStringLiteral("kinexo.bmp"); }
    QList<QAbstractButton*> basculesParcours() override { return {this->f.ChronoPhotoBtn, this->f.MesureBtn}; }
};
