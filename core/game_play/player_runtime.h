#pragma once

#include <QString>

// What the kit's player runs on: a Java runtime, and the player's JAR, which the program
// carries as a resource and writes out to a temporary folder of its own, so that nothing is
// installed beside the program.

// The Debian package that brings a Java runtime, named in the message when none is found.
inline constexpr char kJavaPackage[] = "default-jre-headless";

// $JAVA_HOME/bin/java when that is a program, else java on the PATH; raises KitError naming
// the package when there is none.
QString javaProgram();

// The player's JAR, written out at the first call of the run into a temporary folder that
// lives until the program ends; raises KitError when it cannot be written.
QString playerJarPath();

// The arguments of java that run the player's JAR: a bounded heap, no display, and (for
// scripted play) the clock's time zone fixed, so that every machine shows the same screens.
QStringList playerJavaArguments(bool scripted);
