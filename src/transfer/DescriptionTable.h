#pragma once
#include <QString>
#include <QVariant>
#include <QVector>

// What a tool knows of where its table comes from: the sheet "Informations" of a workbook.
// Every part is optional; a tool gives what it has.
struct DescriptionTable
{
    struct Ligne
    {
        QString nom;
        QVariant valeur;   // a double is written as a number, a QDateTime as a date, else text
        QString unite;
    };

    // The measured file or folder; its date is written beside it.
    QString media;
    // Scale, origin, uncertainty... in the order the tool gives them.
    QVector<Ligne> lignes;

    void ajoute(const QString& nom, const QVariant& valeur, const QString& unite = QString())
    {
        lignes.append(Ligne{nom, valeur, unite});
    }
    bool vide() const { return media.isEmpty() && lignes.isEmpty(); }
};
