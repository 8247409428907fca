#pragma once

#include "core/kit_error.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

// One writer per project. Every command that writes into a project folder (the level's
// generation, the game's build, saving the project document or a map document, the BMP copies of
// the sheets) holds the project's lock while it writes: the system's lock on the file
// .brelvant.lock in the project folder, where every command finds the same one whatever path it
// was given, and outside src, which the linker lists, and bin; the file is there only while a
// command holds it (or a command was killed holding it). A build holds it from reading src and
// the maps to its commit.
// Taking the lock first finishes what a command that died in the project left (its journal,
// recoverFileGroup in project_files.h), so every command starts from a whole state.

// The files of the kit's own in the project folder.
inline constexpr char kProjectLockName[] = ".brelvant.lock";
inline constexpr char kProjectJournalName[] = ".brelvant.journal";

// How long a command waits for another one writing into the project before it gives up: a
// window's command on the GUI thread only briefly, so that the window never freezes; the command
// line and the window's build, which waits on its worker thread under its progress box, longer.
inline constexpr std::chrono::milliseconds kWindowLockWait{1000};
inline constexpr std::chrono::milliseconds kCommandLockWait{10000};

// The refusal while another command (another run of the kit, or the build's worker thread of
// this one) holds the lock.
class ProjectBusy : public KitError
{
public:
    using KitError::KitError;
};

class ProjectLock
{
public:
    // Takes the lock of the project folder, then finishes a write that a command which died
    // there left. While another command holds the lock it tries again every tenth of a second
    // for at most `wait`, calling whileWaiting each time (which may throw to stop the wait). The
    // system lets go of the lock of a process that ends, also of one killed. Each refusal
    // starts with `refused` ("Код уровня не записан") and says why: ProjectBusy when another
    // command still writes; KitError when the project folder is missing, when no lock can be
    // made in it (a read-only folder or file system) or when the dead command's write cannot be
    // finished.
    ProjectLock(const QString& projectFolder, const QString& refused,
                std::chrono::milliseconds wait, const std::function<void()>& whileWaiting = {});
    ~ProjectLock();
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;

    // The project folder as given, and as the file system names it (links resolved).
    const QString& folder() const { return folder_; }
    const QString& canonicalFolder() const { return canonicalFolder_; }
    QString journalPath() const;

private:
    struct Held;

    QString folder_;
    QString canonicalFolder_;
    std::unique_ptr<Held> held_;
};

// Opening a project in the windows: when a command that died in the project left a write
// unfinished (its journal), finishes it under the lock, taken briefly, and removes a lock file a
// killed command left; a project that another command is writing into is left to that command,
// and a project with nothing left is not touched (a read-only project opens as ever). Raises
// KitError, starting with `refused`, when an unfinished write cannot be finished.
void finishDeadProjectWrite(const QString& projectFolder, const QString& refused);
