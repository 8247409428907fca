/*
 * Turns a handler's exceptions into shown errors and a false result.
 */
#include "ui/guarded.h"

#include "core/kit_error.h"
#include "ui/error_display.h"

#include <exception>

bool runGuarded(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const KitError& error) {
        showError(error.text());
    } catch (const std::bad_alloc&) {
        // Caught before std::exception, its base class, which would otherwise take it and show
        // what().
        showError(QStringLiteral("Не хватает памяти: команда не выполнена"));
    } catch (const std::exception& error) {
        showError(QString::fromLocal8Bit(error.what()));
    }
    return false;
}
