#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// A small MIDlet suite for the player's tests: Java sources compiled as the kit compiles games
// (ecj -source 1.3 -target cldc1.1 against the kit's phone API classes), and a JAR whose
// manifest names the MIDlet, with the resources given.
struct ProbeMidletJar
{
    QMap<QString, QByteArray> sources; // file name → Java text (UTF-8)
    QString midletClass = QStringLiteral("T");
    QMap<QString, QByteArray> resources; // name in the JAR → bytes
    // Signature classes of an API the player lacks ("javax/microedition/media/Manager.java" →
    // text), or with more than the kit's: the sources compile against them first, and they
    // stay out of the JAR.
    QMap<QString, QByteArray> extraApi;
};

// Writes folder/suite.jar and returns its path; empty, with *failure set, when it cannot.
QString buildMidletJar(const ProbeMidletJar& suite, const QString& folder, QString* failure);

// A MIDlet class T whose startApp shows `canvas` (a class of the sources) full screen when
// fullScreen, and starts it as a thread when it is Runnable.
QByteArray midletShowing(const QString& canvas, bool fullScreen = true);
