#pragma once
#include <QString>
#include <QStringList>

#include <memory>

// Plays the user in every modal window while it lives: keeps the texts of the message boxes
// and answers their questions with `oui`; accepts (or rejects) the page dialog; types
// `fichier` into a save dialog (cancels it when empty) and `longueur` into the length prompt
// (cancels it when empty); closes a picture viewer, counting those that showed a picture.
// One at a time: courant() is the live one.
class Repondeur
{
public:
    explicit Repondeur(bool oui = true, const QString& fichier = {});
    ~Repondeur();
    static Repondeur* courant();
    QStringList textes;
    bool oui = true;
    bool accepteDialogue = true;
    QString fichier;
    QString longueur;
    int dialoguesPage = 0;
    int vues = 0;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
