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

// An entry of a JAR the kit wrote, as its header tells it: its name, and its size packed in the
// archive and unpacked.
struct JarListing
{
    QString name;
    qint64 packedSize = 0;
    qint64 size = 0;
};

// The entries of such a JAR, in archive order, without unpacking them. Raises KitError as
// readJarEntries() does for a JAR it cannot walk.
std::vector<JarListing> jarListing(const QByteArray& jar);
