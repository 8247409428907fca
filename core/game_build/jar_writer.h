#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// A JAR is a ZIP archive. The kit writes its own: entries in the order given, each deflated,
// every time 1980-01-01 00:00 (the archive's earliest), no extra fields, so the same entries
// always give the same bytes.
struct JarEntry
{
    QString name; // path inside the archive, '/' between folders, no leading '/'
    QByteArray data;
};

QByteArray jarBytes(const std::vector<JarEntry>& entries);

// The entries of a JAR the kit wrote (or any ZIP whose entries are stored or deflated, without
// data descriptors), in archive order. Raises KitError for anything else.
std::vector<JarEntry> readJarEntries(const QByteArray& jar);
