#pragma once

#include <QString>

// `brelvant new PROJECT_DIR`: a project folder made ready for the author, with the three folders
// a project has (res, bmp, src) and nothing else.

// Why the folder cannot become a new project whatever the file system allows: it exists and is
// not a folder, or it is a folder that holds something. Empty when it may.
QString newProjectMisuse(const QString& folder);

// Makes the folder (its parent must exist; an empty folder that exists is taken as it is) and
// res, bmp and src in it. A failure raises a KitError naming the folder and the cause, after
// removing what this call made, so that nothing is left of a refused project.
void createProjectFolder(const QString& folder);

// What the author does next with the project made in the folder, in Russian, line by line.
QString newProjectNextSteps(const QString& folder);
