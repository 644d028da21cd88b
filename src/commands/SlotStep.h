#pragma once

#include "common/Slots.h"

#include <QDebug>
#include <exception>

namespace Commands {

// Runs one step for one slot. Whatever goes wrong with one projector must not keep the
// projectors after it from getting their command, so a failure is logged and swallowed here.
// Returns whether the step completed.
template<typename Step>
bool slotStep(int slot, const char *what, Step &&step) noexcept
{
    try {
        step();
        return true;
    } catch (const std::exception &e) {
        qWarning("%s failed for %s: %s", what, qPrintable(Slots::code(slot)), e.what());
    } catch (...) {
        qWarning("%s failed for %s", what, qPrintable(Slots::code(slot)));
    }
    return false;
}

} // namespace Commands
