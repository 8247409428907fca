#pragma once

#include <QString>
#include <optional>

// Root may read and write any file whatever its mode, so checks about file permissions hold
// only for an ordinary user. Call this first in such a test function. When the test process
// runs as root, it runs the current test function (and data row) again in a copy of this test
// program as the user nobody and returns what went wrong there: empty when it passed. As any
// other user it returns nothing, and the caller goes on with the check itself. Folders the
// check makes are then the unprivileged user's own.
std::optional<QString> rerunAsNobody();
